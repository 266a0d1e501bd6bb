/*
 * Builds the text of an export in memory and returns it as one string; the document is only read.
 * ExportTable sends CSV and TSV to one writer and JSON to another, and both first turn the
 * options' curve choice into a list of indices. The length of that list, not the number of curves
 * in the document, decides whether names are written and which JSON version is used. Both writers
 * take their line ends from the crlf option and their number form from the same formatter, so the
 * formats agree on values.
 */
#include "document/export.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "document/calibration_file.h"
#include "document/json_text.h"
#include "document/lumbra_doc.h"
#include "platform/framework/number_text.h"

namespace {

std::string Number(double value, ExportNumbers numbers) {
  return numbers == ExportNumbers::kGeneral ? FormatNumber(value) : FormatShortest(value);
}

// JSON has no literal for NaN or infinity, so finiteness is tested before formatting. The
// delimited writer calls Number directly and has no such substitute.
std::string JsonNumber(double value, ExportNumbers numbers) {
  return std::isfinite(value) ? Number(value, numbers) : "null";
}

// A TSV field has no quoting: a tab or line break in a column name becomes a blank.
std::string TsvField(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Replaced one for one, so a CR LF pair becomes two blanks.
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// The curves an export writes: the one chosen, or all.
std::vector<int> CurvesToWrite(const CLumbraDoc& doc, const ExportOptions& options) {
  // Any negative index means all curves; a nonnegative one is not checked here, so it must be
  // below CurveCount().
  if (options.curve >= 0) return {options.curve};
  std::vector<int> curves;
  for (int i = 0; i < doc.CurveCount(); ++i) curves.push_back(i);
  return curves;
}

std::string Delimited(const CLumbraDoc& doc, const ExportOptions& options) {
  const bool csv = options.format == ExportFormat::kCsv;
  const std::string end = options.crlf ? "\r\n" : "\n";
  const char separator = csv ? ',' : '\t';
  const auto field = [csv](std::string_view text) { return csv ? CsvField(text) : TsvField(text); };
  const std::vector<int> curves = CurvesToWrite(doc, options);
  // Picking one curve out of five gives a list of one, so the curve column is left out just as for
  // a document with a single curve.
  const bool named = curves.size() > 1;
  std::string out;
  if (named) {
    out += kCurveColumn;
    out += separator;
  }
  out += field(options.xName);
  out += separator;
  out += field(options.yName);
  out += end;
  for (const int curve : curves) {
    const CurveTableRef table = doc.CurveTable(curve);
    // Made once per curve with its separator included, and empty when unnamed, so the row loop can
    // add it unconditionally. A curve without points writes no row, so its name does not appear in
    // the delimited forms.
    const std::string name = named ? field(doc.CurveName(curve)) + separator : std::string();
    for (int i = 0; i < table.GetPointCount(); ++i) {
      out += name;
      out += Number(table.xValues.GetValue(i), options.numbers);
      out += separator;
      out += Number(table.yValues.GetValue(i), options.numbers);
      out += end;
    }
  }
  return out;
}

// The "points" array of `table`, its rows indented by `indent` spaces and its close by two fewer.
std::string JsonPoints(const CurveTableRef& table, const ExportOptions& options, const std::string& end,
                       std::size_t indent) {
  const std::string pad(indent, ' ');
  std::string out = "[";
  for (int i = 0; i < table.GetPointCount(); ++i) {
    const CPoint p = table.pixelPositions.GetAt(i);
    // The comma goes before every row but the first, which leaves none trailing after the last.
    out += i == 0 ? end : "," + end;
    out += pad + "{\"pixel\": [" + std::to_string(p.x) + ", " + std::to_string(p.y) +
           "], \"x\": " + JsonNumber(table.xValues.GetValue(i), options.numbers) +
           ", \"y\": " + JsonNumber(table.yValues.GetValue(i), options.numbers) + "}";
  }
  // An empty table closes on the same line as "[]". The subtraction is unsigned, so indent must be
  // at least 2; the callers pass 4 and 8, closing at columns 2 and 6.
  out += table.GetPointCount() == 0 ? "]" : end + std::string(indent - 2, ' ') + "]";
  return out;
}

// How the last Follow Curve trace ended, while its points are the table's last batch: a reader
// learns that a curve stopped short, and where. "" when there is none.
std::string FollowCurveJson(const CLumbraDoc& doc) {
  // The result is a bare member list with no leading comma, so callers test it for empty before
  // they write a separator.
  std::string source = doc.LastBatchSource();
  if (!source.empty()) source = "\"source\": " + JsonQuote(source);
  const CLumbraDoc::PointSource from = doc.LastPointSource();
  // A path of the drawing is whole: it has no ends where a trace stopped.
  const bool drawn =
      from == CLumbraDoc::PointSource::kDrawingVertices || from == CLumbraDoc::PointSource::kDrawingMarkers;
  const std::optional<CLumbraDoc::FollowEnds> ends = drawn ? std::nullopt : doc.LastFollowEnds();
  if (!ends) return source;
  const auto endJson = [](const FollowEnd& e) {
    // Trace ends are sub-pixel positions and are rounded to whole pixels, so 79.6 is written as
    // 80.
    return "{\"stop\": " + JsonQuote(FollowStopName(e.stop)) + ", \"pixel\": [" + std::to_string(std::lround(e.at.x)) +
           ", " + std::to_string(std::lround(e.at.y)) + "], \"why\": " + JsonQuote(FollowStopReason(e)) + "}";
  };
  const std::string follow =
      "\"followCurve\": {\"first\": " + endJson(ends->first) + ", \"last\": " + endJson(ends->last) + "}";
  return source.empty() ? follow : follow + ", " + source;
}

std::string Json(const CLumbraDoc& doc, const ExportOptions& options) {
  const std::string end = options.crlf ? "\r\n" : "\n";
  const std::vector<int> curves = CurvesToWrite(doc, options);
  const bool named = curves.size() > 1;
  std::string out = "{" + end;
  out += "  \"scrivel\": \"export\"," + end;
  out += "  \"version\": " + std::to_string(named ? kExportCurvesVersion : kExportVersion) + "," + end;
  out += "  \"columns\": [" + JsonQuote(options.xName) + ", " + JsonQuote(options.yName) + "]," + end;
  out += "  \"calibration\": " + CalibrationJson(CalibrationOf(doc), 2, end) + "," + end;
  if (!named) {
    out += "  \"points\": " + JsonPoints(doc.CurveTable(curves[0]), options, end, 4);
    // The trace state describes the current curve's last batch, so exporting another curve by
    // itself leaves it out.
    if (const std::string follow = curves[0] == doc.CurrentCurve() ? FollowCurveJson(doc) : std::string();
        !follow.empty()) {
      out += "," + end + "  " + follow;
    }
    out += end + "}" + end;
    return out;
  }
  out += "  \"curves\": [";
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const int curve = curves[k];
    out += k == 0 ? end : "," + end;
    out += "    {\"name\": " + JsonQuote(doc.CurveName(curve)) + ", \"color\": \"" +
           CurveColorText(doc.CurveColorOf(curve)) +
           "\", \"points\": " + JsonPoints(doc.CurveTable(curve), options, end, 8);
    if (curve == doc.CurrentCurve()) {
      if (const std::string follow = FollowCurveJson(doc); !follow.empty()) out += ", " + follow;
    }
    out += "}";
  }
  out += end + "  ]" + end + "}" + end;
  return out;
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    // The extra quote goes in front of the one copied next: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string ExportTable(const CLumbraDoc& doc, const ExportOptions& options) {
  return options.format == ExportFormat::kJson ? Json(doc, options) : Delimited(doc, options);
}

std::string CurveColorText(const CurveColor& color) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "#";
  for (const std::uint8_t channel : {color.r, color.g, color.b}) {
    // High four bits first, then the low four: 220 is 13 * 16 + 12, giving "dc", so the colour
    // 220, 0, 0 becomes "#dc0000".
    out += kHex[channel >> 4];
    out += kHex[channel & 0xF];
  }
  return out;
}

std::string_view ExportExtension(ExportFormat format) {
  switch (format) {
    case ExportFormat::kCsv:
      return ".csv";
    case ExportFormat::kTsv:
      return ".tsv";
    case ExportFormat::kJson:
      return ".json";
  }
  // Reached only by a value outside the enumerators.
  return ".csv";
}
