#pragma once
// The table of points in the forms other programs read: CSV (RFC 4180), TSV and JSON. Beside the
// data file, which keeps its own form: these have a header, numbers always with '.', and either
// the shortest text that reads back as the same double or "%g" as the data file writes it.
//
// JSON export:
//   {
//     "scrivel": "export",
//     "version": 1,
//     "columns": ["x", "y"],
//     "calibration": { ...as in a calibration file... },
//     "points": [
//       {"pixel": [300, 200], "x": 5, "y": 50}
//     ],
//     "followCurve": {"first": {"stop": "frame", "pixel": [80, 300], "why": "the plot's frame"},
//                     "last": {"stop": "gap", "pixel": [410, 120], "why": "a gap wider than ..."}}
//   }
// "followCurve" is there only while the table's last batch is a Follow Curve trace: how each end
// of it came to lie where it does ("frame", "curveEnd", "closed" at a curve's true end; "gap",
// "covered", "twoWays", "lostWay", "ownTrace", "stepLimit" where it stopped short).
// "source" is there, beside or in place of "followCurve", only while the table's last batch is a
// Follow Curve or Centroid click on a PDF page: where its points came from, as the status bar says
// it ("exact: 412 vertices of the drawing", "exact: 9 marker centres of the drawing", "from
// pixels"); a path of the page's own drawing has no "followCurve" ends.
// A value that is not a finite number is written null.
//
// Several curves: every curve is written, in the document's order. A document of one curve writes
// the forms above byte for byte, so that what reads an export of one curve today keeps reading it
// (the curve's name is then not written); the curve's name appears from two curves on:
//   CSV and TSV: a first column "curve" with the curve's name (CSV-quoted as any field), then
//                each curve's rows in turn;
//   JSON: "version": 2 and, in place of "points", an array of curves
//     "curves": [
//       {"name": "Curve 1", "color": "#0000ff", "points": [ ...as above... ]},
//       {"name": "B, upper", "color": "#dc0000", "points": [], "followCurve": { ...as above... }}
//     ]
//   where "followCurve" belongs to the current curve, the one the digitizing clicks go to.
// ExportOptions::curve picks one curve, written as a document of that curve alone: one file per
// curve is that, once for each.

#include <string>
#include <string_view>

class CLumbraDoc;
struct CurveColor;

enum class ExportFormat { kCsv, kTsv, kJson };
enum class ExportNumbers { kShortest, kGeneral };

struct ExportOptions {
  ExportFormat format = ExportFormat::kCsv;
  ExportNumbers numbers = ExportNumbers::kShortest;
  bool crlf = false;  // CR LF line ends instead of the platform's LF
  std::string xName = "x";
  std::string yName = "y";
  int curve = -1;  // the one curve to write; -1: every curve
};

inline constexpr int kExportVersion = 1;
inline constexpr int kExportCurvesVersion = 2;
// The first column's name in an export of several curves.
inline constexpr std::string_view kCurveColumn = "curve";

// The whole file: the header line and one line per point, table order.
std::string ExportTable(const CLumbraDoc& doc, const ExportOptions& options);

// One CSV field: as it is, or in double quotes with its quotes doubled when it holds a comma, a
// double quote, a CR or an LF.
std::string CsvField(std::string_view text);

// "#rrggbb", lowercase.
std::string CurveColorText(const CurveColor& color);

// ".csv", ".tsv" or ".json".
std::string_view ExportExtension(ExportFormat format);
