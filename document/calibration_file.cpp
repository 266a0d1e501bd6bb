/*
 * Carries an axis calibration between the document, a plain value and JSON text. Reading goes from
 * bytes through the parser and the file-kind check to CalibrationFromJson, which ends with
 * CheckCalibration, so a calibration it returns has finite values and usable log axes. Writing
 * goes the other way, with CalibrationJson nested in the frame of a file. Faults travel as text,
 * and an empty string means none was found. Whether the pixels lie on a picture is a separate
 * question, because a file doesn't know the picture's size.
 */
#include "document/calibration_file.h"

#include <cmath>
#include <string>
#include <utility>

#include "document/json_text.h"
#include "document/lumbra_doc.h"

AxisCalibration CalibrationOf(const CLumbraDoc& doc) {
  AxisCalibration c;
  c.origin = doc.m_ptOrigin;
  c.xLimit = doc.m_ptXLimit;
  c.yLimit = doc.m_ptYLimit;
  c.originX = doc.m_dOriginX;
  c.originY = doc.m_dOriginY;
  c.xLimitValue = doc.m_dXLimit;
  c.yLimitValue = doc.m_dYLimit;
  // A nonzero BOOL of any value becomes true, so two calibrations with the same flags compare
  // equal.
  c.xLog = doc.m_bXLog != FALSE;
  c.yLog = doc.m_bYLog != FALSE;
  return c;
}

void ApplyCalibration(CLumbraDoc& doc, const AxisCalibration& c) {
  doc.m_ptOrigin = c.origin;
  doc.m_ptXLimit = c.xLimit;
  doc.m_ptYLimit = c.yLimit;
  doc.m_dOriginX = c.originX;
  doc.m_dOriginY = c.originY;
  doc.m_dXLimit = c.xLimitValue;
  doc.m_dYLimit = c.yLimitValue;
  doc.m_bXLog = c.xLog ? TRUE : FALSE;
  doc.m_bYLog = c.yLog ? TRUE : FALSE;
  // Must come after the positions, because the axis cosines and sines are derived from them. It
  // also moves a limit that equals the origin: with both at (80, 420), the X limit becomes (83,
  // 420), so CalibrationOf may then return something other than `c`.
  doc.ComputeAxisAngles();
}

std::string CheckCalibration(const AxisCalibration& c, const CalibrationNames& names) {
  // Finiteness is tested first because infinity would pass the "greater than 0" tests below.
  for (const double v : {c.originX, c.originY, c.xLimitValue, c.yLimitValue}) {
    if (!std::isfinite(v)) return "the calibration values must be finite numbers";
  }
  // The sign matters only on a log axis, where log10 of 0 or less gives no finite position. An
  // axis from 0 to 100 passes as linear and is refused as logarithmic.
  if (c.xLog && !(c.originX > 0.0 && c.xLimitValue > 0.0)) {
    return std::string(names.xLog) + " needs the origin's X value and the X limit value greater than 0";
  }
  if (c.yLog && !(c.originY > 0.0 && c.yLimitValue > 0.0)) {
    return std::string(names.yLog) + " needs the origin's Y value and the Y limit value greater than 0";
  }
  return {};
}

std::string CalibrationOutsidePicture(const AxisCalibration& c, long width, long height,
                                      const CalibrationNames& names) {
  // The order decides which pixel is named when several lie outside: the origin, then the X limit,
  // then the Y limit.
  const std::pair<std::string_view, CPoint> points[] = {
      {names.origin, c.origin}, {names.xLimit, c.xLimit}, {names.yLimit, c.yLimit}};
  for (const auto& [name, p] : points) {
    // Width and height are themselves outside: on a picture 640 pixels wide, x = 639 passes and x
    // = 640 does not.
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) {
      return std::string(name) + " pixel " + std::to_string(p.x) + "," + std::to_string(p.y) +
             " lies outside the picture (" + std::to_string(width) + " x " + std::to_string(height) + " pixels)";
    }
  }
  return {};
}

namespace {

std::string PixelJson(CPoint p) {
  // Appended rather than "[" + ...: GCC 12 at -O3 warns falsely on a literal before a string.
  std::string out(1, '[');
  out += std::to_string(p.x);
  out += ", ";
  out += std::to_string(p.y);
  out += ']';
  return out;
}

}  // namespace

std::string CalibrationJson(const AxisCalibration& c, int indent, std::string_view lineEnd) {
  // `indent` must not be negative, since the cast would turn it into a huge length.
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  const std::string inner = pad + "  ";
  const std::string end(lineEnd);
  // The opening brace gets no padding because it follows its key on the same line. With an indent
  // of 2 the members start at column 4 and the closing brace at column 2.
  std::string out = "{" + end;
  out += inner + "\"origin\": {\"pixel\": " + PixelJson(c.origin) + ", \"x\": " + FormatShortest(c.originX) +
         ", \"y\": " + FormatShortest(c.originY) + "}," + end;
  out += inner + "\"xLimit\": {\"pixel\": " + PixelJson(c.xLimit) + ", \"x\": " + FormatShortest(c.xLimitValue) + "}," +
         end;
  out += inner + "\"yLimit\": {\"pixel\": " + PixelJson(c.yLimit) + ", \"y\": " + FormatShortest(c.yLimitValue) + "}," +
         end;
  out += inner + "\"xLog\": " + (c.xLog ? "true" : "false") + "," + end;
  // No comma here: JSON allows none after the last member.
  out += inner + "\"yLog\": " + (c.yLog ? "true" : "false") + end;
  out += pad + "}";
  return out;
}

// Fills a local calibration and returns it only when every member has been read and checked, so a
// caller never gets a half-read one. Reading stops at the first fault.
std::optional<AxisCalibration> CalibrationFromJson(const JsonValue& value, const std::string& where,
                                                   std::string& error) {
  if (!JsonObject(&value, where, error)) return std::nullopt;
  AxisCalibration c;
  // One row per clicked pixel: member pointers tell the loop below which fields to fill.
  // valueKey[i] and values[i] belong together.
  struct PointField {
    const char* key;
    CPoint AxisCalibration::*pixel;
    const char* valueKey[2];
    double AxisCalibration::*values[2];
  };
  static const PointField kPoints[] = {
      {"origin", &AxisCalibration::origin, {"x", "y"}, {&AxisCalibration::originX, &AxisCalibration::originY}},
      {"xLimit", &AxisCalibration::xLimit, {"x", nullptr}, {&AxisCalibration::xLimitValue, nullptr}},
      {"yLimit", &AxisCalibration::yLimit, {"y", nullptr}, {&AxisCalibration::yLimitValue, nullptr}},
  };
  for (const PointField& field : kPoints) {
    // The path used in messages grows with the nesting, as in "calibration.xLimit.pixel".
    const std::string at = where + "." + field.key;
    const JsonValue* point = JsonRequire(value, field.key, where, error);
    if (point == nullptr || !JsonObject(point, at, error)) return std::nullopt;
    if (!JsonPixel(JsonRequire(*point, "pixel", at, error), at + ".pixel", c.*(field.pixel), error)) {
      return std::nullopt;
    }
    // A null key ends the row: the origin reads x and y, each limit one value. The null member
    // pointer beside it is therefore never used.
    for (int i = 0; i < 2 && field.valueKey[i] != nullptr; ++i) {
      const JsonValue* number = JsonRequire(*point, field.valueKey[i], at, error);
      if (number == nullptr || !JsonFiniteNumber(number, at + "." + field.valueKey[i], c.*(field.values[i]), error)) {
        return std::nullopt;
      }
    }
  }
  for (const auto& [key, flag] :
       {std::pair{"xLog", &AxisCalibration::xLog}, std::pair{"yLog", &AxisCalibration::yLog}}) {
    const JsonValue* member = JsonRequire(value, key, where, error);
    if (member == nullptr || !JsonBool(member, where + "." + key, c.*flag, error)) return std::nullopt;
  }
  const std::string wrong = CheckCalibration(c);
  if (!wrong.empty()) {
    error = where + ": " + wrong;
    return std::nullopt;
  }
  return c;
}

std::string WriteCalibrationFile(const AxisCalibration& c) {
  // The indent of 2 matches the depth of the "calibration" member in the outer object.
  return "{\n  \"scrivel\": \"calibration\",\n  \"version\": " + std::to_string(kCalibrationFileVersion) +
         ",\n  \"calibration\": " + CalibrationJson(c, 2) + "\n}\n";
}

CalibrationReadResult ReadCalibrationFile(std::string_view bytes) {
  CalibrationReadResult result;
  JsonParseResult parsed = ParseJson(bytes);
  if (!parsed.value) {
    result.error = parsed.error;
    return result;
  }
  // Kind and version come before the members, so a file of another kind is refused as such and not
  // for a member it lacks.
  if (!JsonCheckFileKind(*parsed.value, "calibration", kCalibrationFileVersion, result.error)) return result;
  const JsonValue* calibration = JsonRequire(*parsed.value, "calibration", "file", result.error);
  if (calibration == nullptr) return result;
  result.calibration = CalibrationFromJson(*calibration, "calibration", result.error);
  return result;
}
