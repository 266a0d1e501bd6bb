#include "document/export.h"

#include <cmath>
#include <optional>
#include <string>

#include "document/calibration_file.h"
#include "document/json_text.h"
#include "document/lumbra_doc.h"
#include "platform/framework/number_text.h"

namespace {

std::string Number(double value, ExportNumbers numbers) {
  return numbers == ExportNumbers::kGeneral ? FormatNumber(value) : FormatShortest(value);
}

std::string JsonNumber(double value, ExportNumbers numbers) {
  return std::isfinite(value) ? Number(value, numbers) : "null";
}

// A TSV field has no quoting: a tab or line break in a column name becomes a blank.
std::string TsvField(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

std::string Delimited(const CLumbraDoc& doc, const ExportOptions& options) {
  const bool csv = options.format == ExportFormat::kCsv;
  const std::string end = options.crlf ? "\r\n" : "\n";
  const char separator = csv ? ',' : '\t';
  std::string out = csv ? CsvField(options.xName) : TsvField(options.xName);
  out += separator;
  out += csv ? CsvField(options.yName) : TsvField(options.yName);
  out += end;
  for (int i = 0; i < doc.GetPointCount(); ++i) {
    out += Number(doc.m_xValues.GetValue(i), options.numbers);
    out += separator;
    out += Number(doc.m_yValues.GetValue(i), options.numbers);
    out += end;
  }
  return out;
}

std::string Json(const CLumbraDoc& doc, const ExportOptions& options) {
  const std::string end = options.crlf ? "\r\n" : "\n";
  std::string out = "{" + end;
  out += "  \"scrivel\": \"export\"," + end;
  out += "  \"version\": " + std::to_string(kExportVersion) + "," + end;
  out += "  \"columns\": [" + JsonQuote(options.xName) + ", " + JsonQuote(options.yName) + "]," + end;
  out += "  \"calibration\": " + CalibrationJson(CalibrationOf(doc), 2, end) + "," + end;
  out += "  \"points\": [";
  for (int i = 0; i < doc.GetPointCount(); ++i) {
    const CPoint p = doc.GetPointPixel(i);
    out += i == 0 ? end : "," + end;
    out += "    {\"pixel\": [" + std::to_string(p.x) + ", " + std::to_string(p.y) +
           "], \"x\": " + JsonNumber(doc.m_xValues.GetValue(i), options.numbers) +
           ", \"y\": " + JsonNumber(doc.m_yValues.GetValue(i), options.numbers) + "}";
  }
  out += doc.GetPointCount() == 0 ? "]" : end + "  ]";
  // How the last Follow Curve trace ended, while its points are the table's last batch: a reader
  // learns that a curve stopped short, and where.
  if (const std::optional<CLumbraDoc::FollowEnds> ends = doc.LastFollowEnds()) {
    const auto endJson = [](const FollowEnd& e) {
      return "{\"stop\": " + JsonQuote(FollowStopName(e.stop)) + ", \"pixel\": [" +
             std::to_string(std::lround(e.at.x)) + ", " + std::to_string(std::lround(e.at.y)) +
             "], \"why\": " + JsonQuote(FollowStopReason(e)) + "}";
    };
    out += "," + end + "  \"followCurve\": {\"first\": " + endJson(ends->first) + ", \"last\": " + endJson(ends->last) +
           "}";
  }
  out += end + "}" + end;
  return out;
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string ExportTable(const CLumbraDoc& doc, const ExportOptions& options) {
  return options.format == ExportFormat::kJson ? Json(doc, options) : Delimited(doc, options);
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
  return ".csv";
}
