// scrivel-cli digitize: a picture calibrated from the command line and digitized through the
// document's own AddPoint and TraceLine, the table written as Save writes it.

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_commands.h"
#include "document/data_file.h"
#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/framework/number_text.h"

namespace {

enum class ClickKind { kPoint, kCentroid, kTrace };

struct Click {
  ClickKind kind;
  CPoint pixel;
};

// One calibration point: where it was clicked and the value(s) typed for it.
struct AxisPoint {
  bool given = false;
  CPoint pixel;
  double values[2] = {0.0, 0.0};
};

struct DigitizeRequest {
  std::string picture;
  AxisPoint origin;  // values: X, Y
  AxisPoint xLimit;  // values: X
  AxisPoint yLimit;  // values: Y
  bool xLog = false;
  bool yLog = false;
  std::vector<Click> clicks;
  std::string output;  // empty: standard output
  PdfPageChoice pdf;
};

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// "PX,PY", two whole numbers within the 16 bits of a pixel position.
bool ParsePixel(std::string_view text, CPoint& pixel) {
  const std::vector<std::string_view> parts = Split(text, ',');
  int x = 0;
  int y = 0;
  if (parts.size() != 2 || !ParseInt16Strict(parts[0], x) || !ParseInt16Strict(parts[1], y)) return false;
  pixel = CPoint(Int16(x), Int16(y));
  return true;
}

// "PX,PY=V" or "PX,PY=V,W": the pixel and `valueCount` numbers, read as the dialogs read them.
bool ParseAxisPoint(std::string_view text, int valueCount, AxisPoint& point) {
  const std::vector<std::string_view> sides = Split(text, '=');
  if (sides.size() != 2 || !ParsePixel(sides[0], point.pixel)) return false;
  const std::vector<std::string_view> values = Split(sides[1], ',');
  if (static_cast<int>(values.size()) != valueCount) return false;
  for (int i = 0; i < valueCount; ++i) {
    if (!ParseDecimalStrict(values[static_cast<std::size_t>(i)], point.values[i])) return false;
  }
  point.given = true;
  return true;
}

// The arguments in their order, since the clicks run in the order given. Empty on success, else
// what is wrong, naming the argument.
std::string ParseDigitizeArgs(CliArgs args, DigitizeRequest& request) {
  struct AxisOption {
    std::string_view name;
    std::string_view form;
    int valueCount;
    AxisPoint DigitizeRequest::*point;
  };
  static constexpr AxisOption kAxisOptions[] = {
      {"--origin", "PX,PY=X,Y", 2, &DigitizeRequest::origin},
      {"--xlimit", "PX,PY=X", 1, &DigitizeRequest::xLimit},
      {"--ylimit", "PX,PY=Y", 1, &DigitizeRequest::yLimit},
  };
  struct ClickOption {
    std::string_view name;
    ClickKind kind;
  };
  static constexpr ClickOption kClickOptions[] = {
      {"--point", ClickKind::kPoint}, {"--centroid", ClickKind::kCentroid}, {"--trace", ClickKind::kTrace}};

  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--xlog" || arg == "--ylog") {
      (arg == "--xlog" ? request.xLog : request.yLog) = true;
      continue;
    }
    const bool known = arg == "-o" || arg == "--page" || arg == "--dpi" ||
                       std::any_of(std::begin(kAxisOptions), std::end(kAxisOptions),
                                   [&](const AxisOption& o) { return o.name == arg; }) ||
                       std::any_of(std::begin(kClickOptions), std::end(kClickOptions),
                                   [&](const ClickOption& o) { return o.name == arg; });
    if (!known) return "unknown option " + arg;
    if (i + 1 == args.size()) return "missing value after " + arg;
    const std::string& value = args[++i];

    if (arg == "--page" || arg == "--dpi") {
      if (std::string bad = ParsePdfOption(arg, value, request.pdf); !bad.empty()) return bad;
      continue;
    }
    if (arg == "-o") {
      if (!request.output.empty()) return "-o given twice";
      if (value.empty()) return "empty file name after -o";
      request.output = value;
      continue;
    }
    for (const AxisOption& o : kAxisOptions) {
      if (o.name != arg) continue;
      AxisPoint& point = request.*(o.point);
      if (point.given) return arg + " given twice";
      if (!ParseAxisPoint(value, o.valueCount, point)) {
        return "bad " + arg + " " + value + ": want " + std::string(o.form) +
               ", pixels whole numbers within -32768..32767";
      }
    }
    for (const ClickOption& o : kClickOptions) {
      if (o.name != arg) continue;
      Click click{o.kind, CPoint()};
      if (!ParsePixel(value, click.pixel)) {
        return "bad " + arg + " " + value + ": want PX,PY, whole numbers within -32768..32767";
      }
      request.clicks.push_back(click);
    }
  }

  if (positional.empty()) return "missing PICTURE";
  if (positional.size() > 1) return "more than one PICTURE: " + positional[1];
  request.picture = positional[0];
  for (const AxisOption& o : kAxisOptions) {
    if (!(request.*(o.point)).given) return "missing " + std::string(o.name) + " " + std::string(o.form);
  }
  // The rule of the Plot Axes Settings dialog: a log axis needs both of its values above 0.
  if (request.xLog && !(request.origin.values[0] > 0.0 && request.xLimit.values[0] > 0.0)) {
    return "--xlog needs the origin's X value and the X limit value greater than 0";
  }
  if (request.yLog && !(request.origin.values[1] > 0.0 && request.yLimit.values[0] > 0.0)) {
    return "--ylog needs the origin's Y value and the Y limit value greater than 0";
  }
  if (request.clicks.empty()) return "missing ACTION: --point, --centroid or --trace PX,PY";
  return {};
}

// The calibration is clicked on the picture: a pixel beyond it is a mistake, and differences of
// positions far apart (-20000 and 20000) would wrap in the 16-bit arithmetic of the axes. Empty
// when all three lie inside, else what is wrong.
std::string CalibrationOutside(const CLumbraDoc& doc, const DigitizeRequest& request) {
  const LONG width = ImageWidth(doc.m_hDib);
  const LONG height = ImageHeight(doc.m_hDib);
  const std::pair<std::string_view, const AxisPoint*> points[] = {
      {"--origin", &request.origin}, {"--xlimit", &request.xLimit}, {"--ylimit", &request.yLimit}};
  for (const auto& [name, point] : points) {
    const CPoint p = point->pixel;
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) {
      return std::string(name) + " pixel " + std::to_string(p.x) + "," + std::to_string(p.y) +
             " lies outside the picture (" + std::to_string(width) + " x " + std::to_string(height) + " pixels)";
    }
  }
  return {};
}

// What the three calibration dialogs and Plot Axes Settings leave in the document.
void Calibrate(CLumbraDoc& doc, const DigitizeRequest& request) {
  doc.m_ptOrigin = request.origin.pixel;
  doc.m_dOriginX = request.origin.values[0];
  doc.m_dOriginY = request.origin.values[1];
  doc.m_ptXLimit = request.xLimit.pixel;
  doc.m_dXLimit = request.xLimit.values[0];
  doc.m_ptYLimit = request.yLimit.pixel;
  doc.m_dYLimit = request.yLimit.values[0];
  doc.m_bXLog = request.xLog ? TRUE : FALSE;
  doc.m_bYLog = request.yLog ? TRUE : FALSE;
  doc.ComputeAxisAngles();
}

bool WriteTable(const CLumbraDoc& doc, const std::string& output) {
  if (output.empty()) {
    if (WriteDataFile(stdout, doc.m_xValues, doc.m_yValues)) return true;
    std::fprintf(stderr, "scrivel-cli: cannot write the data to standard output\n");
    return false;
  }
  const std::string text = DataFileText(doc.m_xValues, doc.m_yValues);
  return WriteFileReplacing(output, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

}  // namespace

void ReportNoColorMap(const CLumbraDoc& doc, const std::string& path) {
  const unsigned bits = BitCount(doc.m_hDib);
  const LONG width = ImageWidth(doc.m_hDib);
  const LONG height = ImageHeight(doc.m_hDib);
  if (width == 0 || height == 0) {
    std::fprintf(stderr, "scrivel-cli: %s is an empty picture (%ld x %ld pixels); it has no pixels for a colour map\n",
                 path.c_str(), static_cast<long>(width), static_cast<long>(height));
  } else if (bits != 1 && bits != 4 && bits != 8) {
    std::fprintf(stderr, "scrivel-cli: %s has %u bits per pixel; a colour map needs 1, 4 or 8\n", path.c_str(), bits);
  } else {
    std::fprintf(stderr, "scrivel-cli: not enough memory for the colour map of %s\n", path.c_str());
  }
}

int RunDigitize(CliArgs args) {
  DigitizeRequest request;
  const std::string error = ParseDigitizeArgs(args, request);
  if (!error.empty()) return UsageError("digitize", kDigitizeUsage, error);

  CLumbraDoc doc;
  if (!LoadPicture(doc, request.picture, request.pdf)) return kExitFailed;
  if (ImageWidth(doc.m_hDib) == 0 || ImageHeight(doc.m_hDib) == 0) {
    // No pixel to calibrate on, no ink to find.
    std::fprintf(stderr, "scrivel-cli: %s is an empty picture (%ld x %ld pixels); there is nothing to digitize\n",
                 request.picture.c_str(), static_cast<long>(ImageWidth(doc.m_hDib)),
                 static_cast<long>(ImageHeight(doc.m_hDib)));
    return kExitFailed;
  }
  const std::string outside = CalibrationOutside(doc, request);
  if (!outside.empty()) return UsageError("digitize", kDigitizeUsage, outside);
  Calibrate(doc, request);

  for (const Click& click : request.clicks) {
    // The colour map is built once, when the first click needs it.
    if (click.kind != ClickKind::kPoint && !doc.EnsureColorMap()) {
      ReportNoColorMap(doc, request.picture);
      return kExitFailed;
    }
    switch (click.kind) {
      case ClickKind::kPoint:
        doc.AddPoint(click.pixel, FALSE);
        break;
      case ClickKind::kCentroid:
        doc.AddPoint(click.pixel, TRUE);
        break;
      case ClickKind::kTrace:
        doc.TraceLine(click.pixel);
        break;
    }
  }
  return WriteTable(doc, request.output) ? kExitOk : kExitFailed;
}
