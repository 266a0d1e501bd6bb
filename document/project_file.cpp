/*
 * Converts a digitizing session between three forms: the live document, the plain ProjectData
 * structure and JSON text. Going out, the document's tables are copied into ProjectData and
 * printed as JSON. Coming in, the text is checked member by member and a ProjectData is handed
 * back only when it passed, after which the Restore functions copy it into the document. In both
 * directions the current curve's points travel in ProjectData::points while its own entry in the
 * curve list stays empty. The picture is recorded by path, size and checksum, and the last
 * functions work those out and list the places to look for it.
 */
#include "document/project_file.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "document/export.h"
#include "document/json_text.h"
#include "document/lumbra_doc.h"

namespace fs = std::filesystem;

std::vector<ProjectPoint> ProjectPointsOf(const CLumbraDoc& doc) {
  std::vector<ProjectPoint> points;
  points.reserve(static_cast<std::size_t>(doc.GetPointCount()));
  for (int i = 0; i < doc.GetPointCount(); ++i) {
    points.push_back({doc.GetPointPixel(i), doc.m_xValues.GetValue(i), doc.m_yValues.GetValue(i)});
  }
  return points;
}

// Pixel positions, x values and y values are parallel lists, row i of each describing the same
// point, so they are emptied and refilled together. The plot values go in directly rather than
// through AppendPoint, which would work them out again from the pixel and so replace the saved
// ones.
void RestoreProjectPoints(CLumbraDoc& doc, const std::vector<ProjectPoint>& points) {
  doc.m_xValues.DeleteAll();
  doc.m_yValues.DeleteAll();
  doc.m_pixelPositions.RemoveAll();
  for (const ProjectPoint& p : points) {
    doc.m_pixelPositions.Add(p.pixel);
    doc.m_xValues.AddValue(p.x);
    doc.m_yValues.AddValue(p.y);
  }
  // The saved points are not the last action of this session: nothing to undo.
  doc.m_nLastAdded = 0;
}

namespace {

// The row copy of ProjectPointsOf for a given curve's table; ProjectCurvesOf uses it for the
// curves that are not current.
std::vector<ProjectPoint> PointsOfTable(const CurveTableRef& table) {
  std::vector<ProjectPoint> points;
  points.reserve(static_cast<std::size_t>(table.GetPointCount()));
  for (int i = 0; i < table.GetPointCount(); ++i) {
    points.push_back({table.pixelPositions.GetAt(i), table.xValues.GetValue(i), table.yValues.GetValue(i)});
  }
  return points;
}

// "#rrggbb", lowercase as written.
bool ParseCurveColor(std::string_view text, CurveColor& color) {
  if (text.size() != 7 || text[0] != '#') return false;
  std::uint8_t channels[3] = {};
  for (std::size_t i = 0; i < 6; ++i) {
    const char c = text[1 + i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return false;
    // Two digits make one channel, the high one first: for "#dc0000" the first channel becomes 13,
    // then 13 * 16 + 12 = 220.
    channels[i / 2] = static_cast<std::uint8_t>(channels[i / 2] * 16 + digit);
  }
  // Written only once all six digits have passed, so a refused text leaves the caller's colour as
  // it was.
  color = {channels[0], channels[1], channels[2]};
  return true;
}

}  // namespace

void ProjectCurvesOf(const CLumbraDoc& doc, std::vector<ProjectCurve>& curves, int& currentCurve) {
  curves.clear();
  currentCurve = 0;
  // The empty list returned here is what makes WriteProjectFile choose the one-curve form.
  if (doc.HasOnlyFirstCurve()) return;
  for (int i = 0; i < doc.CurveCount(); ++i) {
    ProjectCurve curve{doc.CurveName(i), CurveColorText(doc.CurveColorOf(i)), {}};
    // The current curve is listed with its name and colour but without rows; its points have to
    // come from ProjectPointsOf into ProjectData::points.
    if (i != doc.CurrentCurve()) curve.points = PointsOfTable(doc.CurveTable(i));
    curves.push_back(std::move(curve));
  }
  currentCurve = doc.CurrentCurve();
}

void RestoreProjectCurves(CLumbraDoc& doc, const ProjectData& project) {
  // Done for both file versions: a project without a curve list keeps the curves as this call
  // leaves them and only has its points filled in below.
  doc.ResetCurves();
  if (!project.curves.empty()) {
    doc.m_curves.clear();
    for (const ProjectCurve& saved : project.curves) {
      DocumentCurve curve(saved.name, kCurveColors[0]);
      ParseCurveColor(saved.color, curve.color);  // checked when read
      for (const ProjectPoint& p : saved.points) {
        curve.pixelPositions.Add(p.pixel);
        curve.xValues.AddValue(p.x);
        curve.yValues.AddValue(p.y);
      }
      doc.m_curves.push_back(std::move(curve));
    }
    // ReadCurves has already held this index to the range of the curve list, so it is taken over
    // unchecked.
    doc.m_nCurrentCurve = project.currentCurve;
  }
  // The current curve's rows belong in the document's own lists, not in its m_curves entry, which
  // was filled from an empty list above. This call also clears the undo count.
  RestoreProjectPoints(doc, project.points);
}

std::string ProjectPointsOutsidePicture(const ProjectData& project, long width, long height) {
  if (project.curves.empty()) return PointsOutsidePicture(project.points, width, height);
  for (std::size_t c = 0; c < project.curves.size(); ++c) {
    const bool current = static_cast<int>(c) == project.currentCurve;
    // The current curve's own entry is empty, so the project's points stand in for it; otherwise
    // its stray points would go unnoticed. The prefix gives messages such as
    // "curves[1].points[2].pixel 640,10 lies outside the picture".
    std::string outside = PointsOutsidePicture(current ? project.points : project.curves[c].points, width, height,
                                               "curves[" + std::to_string(c) + "].");
    if (!outside.empty()) return outside;
  }
  return {};
}

std::string PointsOutsidePicture(const std::vector<ProjectPoint>& points, long width, long height,
                                 std::string_view where) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const CPoint p = points[i].pixel;
    // Valid pixels run from 0 to one less than the size: on a picture 640 wide, x = 639 passes and
    // x = 640 is reported. Only the first such point is named.
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) {
      return std::string(where) + "points[" + std::to_string(i) + "].pixel " + std::to_string(p.x) + "," +
             std::to_string(p.y) + " lies outside the picture (" + std::to_string(width) + " x " +
             std::to_string(height) + " pixels)";
    }
  }
  return {};
}

namespace {

// JSON has no number form for infinity or NaN, so these are written as quoted text, which
// ReadPlotValue accepts in place of a number.
std::string ValueJson(double value) {
  if (std::isfinite(value)) return FormatShortest(value);
  std::string out(1, '"');  // appended: GCC 12 at -O3 warns falsely on a literal before a string
  out += FormatShortest(value);
  out += '"';
  return out;
}

std::string Hex8(std::uint32_t value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(8, '0');
  // Fills from the last digit backwards, lowest four bits first, and always covers all eight
  // places, so 0x1c29 becomes "00001c29". ParseHex8 refuses any other length.
  for (int i = 7; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = kHex[value & 0xF];
    value >>= 4;
  }
  return out;
}

// Exactly eight digits fill 32 bits, so the running value cannot overflow. `value` is left
// untouched when the text is refused.
bool ParseHex8(std::string_view text, std::uint32_t& value) {
  if (text.size() != 8) return false;
  std::uint32_t v = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return false;
    v = v * 16 + static_cast<std::uint32_t>(digit);
  }
  value = v;
  return true;
}

// A "points" array, its rows indented by `indent` spaces and its close by two fewer.
std::string PointsJson(const std::vector<ProjectPoint>& points, std::size_t indent) {
  std::string out = "[";
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ProjectPoint& p = points[i];
    out += i == 0 ? "\n" : ",\n";
    out += std::string(indent, ' ') + "{\"pixel\": [" + std::to_string(p.pixel.x) + ", " + std::to_string(p.pixel.y) +
           "], \"x\": " + ValueJson(p.x) + ", \"y\": " + ValueJson(p.y) + "}";
  }
  // An empty table closes on the same line as "[]". `indent` must be at least 2, since the
  // subtraction is unsigned; the callers pass 4 and 8.
  out += points.empty() ? "]" : "\n" + std::string(indent - 2, ' ') + "]";
  return out;
}

// A plot value: a finite number, or the text of an infinity or NaN that digitizing far outside a
// logarithmic axis can give.
bool ReadPlotValue(const JsonValue* value, const std::string& where, double& out, std::string& error) {
  // A missing member arrives as null from JsonRequire, which was given `error` itself, so no
  // message is worded here.
  if (value == nullptr) return false;
  if (value->kind == JsonValue::Kind::kString) {
    if (value->text() == "inf")
      out = HUGE_VAL;
    else if (value->text() == "-inf")
      out = -HUGE_VAL;
    else if (value->text() == "nan")
      out = std::nan("");
    else {
      error = where + ": want a number, or \"inf\", \"-inf\" or \"nan\"";
      return false;
    }
    return true;
  }
  return JsonFiniteNumber(value, where, out, error);
}

bool ReadPicture(const JsonValue& root, ProjectPicture& picture, std::string& error) {
  const JsonValue* value = JsonRequire(root, "picture", "file", error);
  if (!JsonObject(value, "picture", error)) return false;
  if (!JsonString(JsonRequire(*value, "path", "picture", error), "picture.path", picture.path, error)) return false;
  // JSON text can carry a NUL character, but PictureChecksum opens the file through a C string,
  // which would end there and name a different file.
  if (picture.path.empty() || picture.path.find('\0') != std::string::npos) {
    error = "picture.path: want the picture's file name";
    return false;
  }
  // Optional: when it is absent the path stays empty, and PictureCandidates passes over empty
  // paths.
  if (const JsonValue* absolute = value->Find("absolutePath")) {
    if (!JsonString(absolute, "picture.absolutePath", picture.absolutePath, error)) return false;
    if (picture.absolutePath.find('\0') != std::string::npos) {
      error = "picture.absolutePath: want the picture's file name";
      return false;
    }
  }
  double bytes = 0;
  // 2^53: every whole number up to it is exact in a double.
  if (!JsonWhole(JsonRequire(*value, "bytes", "picture", error), "picture.bytes", 0, 9007199254740992.0, bytes,
                 error)) {
    return false;
  }
  // Exact, because the value is a whole number between 0 and 2^53.
  picture.bytes = static_cast<std::uint64_t>(bytes);
  std::string crc;
  if (!JsonString(JsonRequire(*value, "crc32", "picture", error), "picture.crc32", crc, error)) return false;
  if (!ParseHex8(crc, picture.crc32)) {
    error = "picture.crc32: want eight lowercase hexadecimal digits";
    return false;
  }
  return true;
}

// The "points" of `root`, which lies at `where` ("" for the file, "curves[1]").
bool ReadPoints(const JsonValue& root, std::vector<ProjectPoint>& points, std::string& error,
                const std::string& where = {}) {
  // Messages name the place as the file does: "points[3].x" at the top level,
  // "curves[1].points[3].x" inside a curve.
  const std::string prefix = where.empty() ? std::string() : where + ".";
  const JsonValue* value = JsonRequire(root, "points", where.empty() ? "file" : where, error);
  if (value == nullptr) return false;
  if (value->kind != JsonValue::Kind::kArray) {
    error = prefix + "points: want an array [ ... ]";
    return false;
  }
  // The table counts its rows in an int.
  if (value->items().size() > 10'000'000) {
    error = prefix + "points: more than 10000000 points";
    return false;
  }
  points.reserve(value->items().size());
  for (std::size_t i = 0; i < value->items().size(); ++i) {
    const JsonValue& item = value->items()[i];
    const std::string at = prefix + "points[" + std::to_string(i) + "]";
    ProjectPoint p;
    // The checks stop at the first failure, so `error` describes that one. JsonObject has to come
    // first, since the others look up members of the item.
    if (!JsonObject(&item, at, error) ||
        !JsonPixel(JsonRequire(item, "pixel", at, error), at + ".pixel", p.pixel, error) ||
        !ReadPlotValue(JsonRequire(item, "x", at, error), at + ".x", p.x, error) ||
        !ReadPlotValue(JsonRequire(item, "y", at, error), at + ".y", p.y, error)) {
      return false;
    }
    points.push_back(p);
  }
  return true;
}

// Version 2's curves; the current one's points go to `project.points`.
bool ReadCurves(const JsonValue& root, ProjectData& project, std::string& error) {
  const JsonValue* value = JsonRequire(root, "curves", "file", error);
  if (value == nullptr) return false;
  if (value->kind != JsonValue::Kind::kArray || value->items().empty()) {
    error = "curves: want an array of one curve or more";
    return false;
  }
  // The curves count in an int, as the table's rows do.
  if (value->items().size() > 1'000'000) {
    error = "curves: more than 1000000 curves";
    return false;
  }
  std::size_t total = 0;
  for (std::size_t i = 0; i < value->items().size(); ++i) {
    const JsonValue& item = value->items()[i];
    const std::string at = "curves[" + std::to_string(i) + "]";
    ProjectCurve curve;
    CurveColor color;
    if (!JsonObject(&item, at, error) ||
        !JsonString(JsonRequire(item, "name", at, error), at + ".name", curve.name, error)) {
      return false;
    }
    if (curve.name.empty()) {
      error = at + ".name: want the curve's name";
      return false;
    }
    // Names must differ exactly, letter case included; each one is compared with all the curves
    // accepted before it.
    for (const ProjectCurve& before : project.curves) {
      if (before.name == curve.name) {
        error = at + ".name: " + JsonQuote(curve.name) + " is the name of an earlier curve";
        return false;
      }
    }
    if (!JsonString(JsonRequire(item, "color", at, error), at + ".color", curve.color, error)) return false;
    // The parsed colour is used only as a check. The text is what the project keeps, and
    // RestoreProjectCurves parses it again.
    if (!ParseCurveColor(curve.color, color)) {
      error = at + ".color: want \"#rrggbb\", six lowercase hexadecimal digits";
      return false;
    }
    if (!ReadPoints(item, curve.points, error, at)) return false;
    total += curve.points.size();
    // ReadPoints limits one curve and this limits their sum: two curves of 6000000 points each
    // pass there, but the second is refused here.
    if (total > 10'000'000) {
      error = at + ".points: more than 10000000 points in all";
      return false;
    }
    project.curves.push_back(std::move(curve));
  }
  double current = 0;
  // The list was refused above when empty, so size - 1 cannot wrap; with three curves the index
  // may be 0 to 2.
  if (!JsonWhole(JsonRequire(root, "currentCurve", "file", error), "currentCurve", 0,
                 static_cast<double>(project.curves.size() - 1), current, error)) {
    return false;
  }
  project.currentCurve = static_cast<int>(current);
  project.points = std::move(project.curves[static_cast<std::size_t>(project.currentCurve)].points);
  // A vector that was moved from is valid but not promised to be empty, and the current curve's
  // entry has to be.
  project.curves[static_cast<std::size_t>(project.currentCurve)].points.clear();
  return true;
}

}  // namespace

std::string WriteProjectFile(const ProjectData& project) {
  std::string out = "{\n";
  out += "  \"scrivel\": \"project\",\n";
  // The version follows from the data: an empty curve list writes version 1 with a top-level
  // "points", any other writes version 2 with "curves" and "currentCurve".
  const bool curves = !project.curves.empty();
  out += "  \"version\": " + std::to_string(curves ? kProjectFileVersion : kProjectFileOneCurveVersion) + ",\n";
  out += "  \"picture\": {\"path\": " + JsonQuote(project.picture.path) +
         ", \"absolutePath\": " + JsonQuote(project.picture.absolutePath) +
         ", \"bytes\": " + std::to_string(project.picture.bytes) + ", \"crc32\": \"" + Hex8(project.picture.crc32) +
         "\"},\n";
  out += "  \"calibration\": " + (project.calibration ? CalibrationJson(*project.calibration, 2) : "null") + ",\n";
  out += std::string("  \"modes\": {\"centroid\": ") + (project.centroidMode ? "true" : "false") +
         ", \"autoLine\": " + (project.autoLineMode ? "true" : "false") +
         (project.followCurveMode ? ", \"followCurve\": true" : "") + "},\n";
  if (!curves) {
    out += "  \"points\": " + PointsJson(project.points, 4) + "\n";
    out += "}\n";
    return out;
  }
  out += "  \"curves\": [";
  for (std::size_t c = 0; c < project.curves.size(); ++c) {
    const ProjectCurve& curve = project.curves[c];
    const bool current = static_cast<int>(c) == project.currentCurve;
    out += c == 0 ? "\n" : ",\n";
    // The current curve's rows are put back in their place in the list, so the file shows every
    // curve alike; ReadCurves takes them out again.
    out += "    {\"name\": " + JsonQuote(curve.name) + ", \"color\": " + JsonQuote(curve.color) +
           ", \"points\": " + PointsJson(current ? project.points : curve.points, 8) + "}";
  }
  out += "\n  ],\n";
  out += "  \"currentCurve\": " + std::to_string(project.currentCurve) + "\n";
  out += "}\n";
  return out;
}

ProjectReadResult ReadProjectFile(std::string_view bytes) {
  ProjectReadResult result;
  JsonParseResult parsed = ParseJson(bytes);
  if (!parsed.value) {
    result.error = parsed.error;
    return result;
  }
  const JsonValue& root = *parsed.value;
  if (!JsonCheckFileKind(root, "project", kProjectFileVersion, result.error)) return result;
  // Filled step by step and moved into the result only at the very end, so each early return
  // leaves result.project empty beside its error.
  ProjectData project;
  if (!ReadPicture(root, project.picture, result.error)) return result;

  const JsonValue* calibration = JsonRequire(root, "calibration", "file", result.error);
  if (calibration == nullptr) return result;
  // The member must be present, but null is a valid value and leaves the calibration unset.
  if (calibration->kind != JsonValue::Kind::kNull) {
    project.calibration = CalibrationFromJson(*calibration, "calibration", result.error);
    if (!project.calibration) return result;
  }

  const JsonValue* modes = JsonRequire(root, "modes", "file", result.error);
  // JsonObject comes first because the operands after it dereference `modes`.
  if (!JsonObject(modes, "modes", result.error) ||
      !JsonBool(JsonRequire(*modes, "centroid", "modes", result.error), "modes.centroid", project.centroidMode,
                result.error) ||
      !JsonBool(JsonRequire(*modes, "autoLine", "modes", result.error), "modes.autoLine", project.autoLineMode,
                result.error)) {
    return result;
  }
  if (const JsonValue* follow = modes->Find("followCurve");
      follow != nullptr && !JsonBool(follow, "modes.followCurve", project.followCurveMode, result.error)) {
    return result;
  }

  // Points without a calibration are rows typed into the table before the axes were calibrated.
  const JsonValue* version = root.Find("version");
  // The version is dereferenced on the strength of JsonCheckFileKind having accepted the file.
  // Version 1 leaves the curve list empty, so such a project is also written back as version 1.
  if (version->number >= kProjectFileVersion) {
    if (!ReadCurves(root, project, result.error)) return result;
  } else if (!ReadPoints(root, project.points, result.error)) {
    return result;
  }
  result.project = std::move(project);
  return result;
}

std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous) {
  // Built once, on the first call. Each entry is the effect of one byte value after eight shifts,
  // with the CRC-32 polynomial in bit-reversed form because bits are taken lowest first.
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  // Undoes the inversion at the end of the previous call, so Crc32(b, Crc32(a)) equals the CRC of
  // a followed by b. A `previous` of 0 starts afresh, and empty input returns `previous`
  // unchanged.
  std::uint32_t crc = previous ^ 0xFFFFFFFFu;
  for (const char byte : bytes) crc = kTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string PicturePathForProject(const std::string& picturePath, const std::string& projectFile) {
  std::error_code ec;
  // Both paths are made absolute before they are compared, since either may be relative to the
  // working directory. Normalizing works on the text alone and does not resolve symbolic links.
  const fs::path picture = fs::absolute(picturePath, ec).lexically_normal();
  if (ec) return picturePath;
  const fs::path folder = fs::absolute(projectFile, ec).lexically_normal().parent_path();
  if (ec) return picture.string();
  // For /home/me/plots/scan.bmp and a project in /home/me/work this gives ../plots/scan.bmp. The
  // result is empty when no relative path exists, as between two drives, and the absolute path is
  // stored instead.
  const fs::path relative = picture.lexically_relative(folder);
  return relative.empty() ? picture.string() : relative.string();
}

std::vector<std::string> PictureCandidates(const ProjectPicture& picture, const std::string& projectFile) {
  std::vector<std::string> candidates;
  auto add = [&candidates](const std::string& path) {
    if (path.empty()) return;
    for (const std::string& c : candidates) {
      if (c == path) return;
    }
    candidates.push_back(path);
  };
  const fs::path stored(picture.path);
  if (stored.is_absolute()) {
    add(stored.string());
  } else {
    // "scan.bmp" in a project at /home/me/plots/a.scvproj becomes /home/me/plots/scan.bmp; an
    // equal "absolutePath" then adds no second candidate. A project named without a folder leaves
    // the path relative to the working directory.
    add((fs::path(projectFile).parent_path() / stored).lexically_normal().string());
  }
  add(picture.absolutePath);
  return candidates;
}

// Sets only the size and CRC of `picture`, and only after the whole file was read; its paths are
// not touched. The file is closed on every way out by the unique_ptr.
bool PictureChecksum(const std::string& path, ProjectPicture& picture, std::string& error) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  std::uint64_t bytes = 0;
  std::uint32_t crc = 0;
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
    crc = Crc32(std::string_view(buffer.data(), n), crc);
    bytes += n;
    // A short read means the end of the file or an error, told apart after the loop. A file of
    // 307254 bytes takes four full reads of 65536 and one of 45110; an exact multiple ends with a
    // read of 0 bytes, which leaves the CRC as it is.
    if (n < buffer.size()) break;
  }
  if (std::ferror(file.get()) != 0) {
    // errno may still be 0 after a failed read, and its text would then not describe an error, so
    // EIO stands in.
    error = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  picture.bytes = bytes;
  picture.crc32 = crc;
  return true;
}
