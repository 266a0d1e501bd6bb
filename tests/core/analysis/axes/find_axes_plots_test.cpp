// Find Axes on the plots drawn by gnuplot, R and matplotlib (tests/axesplots/README.md): each
// proposal against the plotting program's own mapping over the whole frame.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/axes/find_axes.h"
#include "analysis/ocr/label_reader.h"
#include "image/direct_decoders.h"
#include "tests/support/reference_image.h"

namespace {

// The program's mapping of one picture: the pixels of (x0, y0), (x1, y0), (x0, y1) in pixel-centre
// coordinates and their values; or none for a picture that must be refused.
struct AxesTruth {
  bool refuse = false;
  double px[3] = {}, py[3] = {};
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool xlog = false, ylog = false;
};

AxesTruth ReadTruth(const std::string& path) {
  AxesTruth t;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string key;
    s >> key;
    if (key == "refuse") t.refuse = true;
    if (key == "origin") s >> t.px[0] >> t.py[0] >> t.x0 >> t.y0;
    if (key == "xlimit") s >> t.px[1] >> t.py[1] >> t.x1;
    if (key == "ylimit") s >> t.px[2] >> t.py[2] >> t.y1;
    if (key == "log") {
      int a = 0, b = 0;
      s >> a >> b;
      t.xlog = a != 0, t.ylog = b != 0;
    }
  }
  return t;
}

// The calibration's mapping as the document computes it: each coordinate the perpendicular
// projection onto its own axis.
struct Mapping {
  double ox, oy, xx, xy, yx, yy, a, b, c, d;
  bool xlog, ylog;
  // The plot coordinates of a pixel, a log axis's in decades.
  std::pair<double, double> At(double px, double py) const {
    const double tx = std::atan2(oy - xy, xx - ox), ty = std::atan2(oy - yy, yx - ox);
    const double cX = std::cos(tx), sX = std::sin(tx), cY = std::cos(ty), sY = std::sin(ty);
    const double dx = px - ox, dy = oy - py;
    const double lx = (xx - ox) * cX + (oy - xy) * sX, ly = (yx - ox) * cY + (oy - yy) * sY;
    const double fx = (cX * dx + sX * dy) / lx, fy = (cY * dx + sY * dy) / ly;
    return {Scale(a, xlog) + fx * (Scale(b, xlog) - Scale(a, xlog)),
            Scale(c, ylog) + fy * (Scale(d, ylog) - Scale(c, ylog))};
  }
  // Values of a log axis in decades.
  static double Scale(double v, bool log = false) { return log ? std::log10(v) : v; }
};

struct Outcome {
  std::string name;
  bool accepted = false;
  std::string reason;
  double error = 0;  // the worst over the frame, as a share of the axis's range
  bool wrongLog = false;
};

std::optional<GreyPicture> LoadGrey(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  std::optional<DibResult> r = path.ends_with(".png") ? DecodePngDirectly(bytes) : DecodeJpegDirectly(bytes);
  if (!r || r->fault != ReadFault::kNone) return std::nullopt;
  return GreyFromDib(r->dib);
}

Outcome Measure(const std::string& folder, const std::string& name, const std::string& picture) {
  Outcome o;
  o.name = name;
  const AxesTruth truth = ReadTruth(folder + "/" + name + ".truth");
  const auto grey = LoadGrey(folder + "/" + picture);
  if (!grey) {
    o.reason = "picture unreadable";
    return o;
  }
  const AxesProposal p = FindAxes(*grey, TesseractLabelReader::Shared());
  o.accepted = p.accepted;
  if (std::getenv("SCRIVEL_AXESPLOTS_DEBUG")) {
    std::cout << name << " rotation " << p.rotation << " origin " << p.origin.x << "," << p.origin.y << "=" << p.originX
              << "," << p.originY << " x " << p.xLimit.x << "," << p.xLimit.y << "=" << p.xLimitValue << " y "
              << p.yLimit.x << "," << p.yLimit.y << "=" << p.yLimitValue << " claimed " << p.accuracy << "\n";
    for (const FoundLabel& l : p.labels) {
      std::cout << "  " << (l.axis == FrameAxis::kBottom ? "X" : "Y") << " [" << l.text << "|" << l.raisedText << "] "
                << (l.value ? *l.value : -999) << " tick " << (l.tick ? *l.tick : -1) << " box " << l.box.left << ","
                << l.box.top << "-" << l.box.right << "," << l.box.bottom << "\n";
    }
  }
  if (!p.accepted) {
    o.reason = p.Reason();
    return o;
  }
  if (truth.refuse) return o;
  o.wrongLog = p.xLog != truth.xlog || p.yLog != truth.ylog;
  // Log flags must agree before values in decades compare.
  const Mapping found{double(p.origin.x), double(p.origin.y), double(p.xLimit.x), double(p.xLimit.y),
                      double(p.yLimit.x), double(p.yLimit.y), p.originX,          p.xLimitValue,
                      p.originY,          p.yLimitValue,      truth.xlog,         truth.ylog};
  const Mapping real{truth.px[0], truth.py[0], truth.px[1], truth.py[1], truth.px[2], truth.py[2],
                     truth.x0,    truth.x1,    truth.y0,    truth.y1,    truth.xlog,  truth.ylog};
  const double rangeX = std::abs(Mapping::Scale(truth.x1, truth.xlog) - Mapping::Scale(truth.x0, truth.xlog));
  const double rangeY = std::abs(Mapping::Scale(truth.y1, truth.ylog) - Mapping::Scale(truth.y0, truth.ylog));
  // Every pixel of the frame: the mappings are affine, so its corners and edges bound the error,
  // but a grid of them costs nothing.
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 20; ++j) {
      const double u = i / 20.0, v = j / 20.0;
      const double px = truth.px[0] + u * (truth.px[1] - truth.px[0]) + v * (truth.px[2] - truth.px[0]);
      const double py = truth.py[0] + u * (truth.py[1] - truth.py[0]) + v * (truth.py[2] - truth.py[0]);
      const auto [fx, fy] = found.At(px, py);
      const auto [tx, ty] = real.At(px, py);
      o.error = std::max({o.error, std::abs(fx - tx) / rangeX, std::abs(fy - ty) / rangeY});
      if (std::getenv("SCRIVEL_AXESPLOTS_DEBUG") && (i % 20 == 0) && (j % 20 == 0)) {
        std::cout << "  at " << px << "," << py << " X " << fx << " vs " << tx << " Y " << fy << " vs " << ty << "\n";
      }
    }
  }
  return o;
}

// The Find Axes set (tests/axesplots/cases) and the real plots' set (tests/realplots/cases), whose
// truth files give each program's mapping; or the one folder SCRIVEL_AXESPLOTS names.
std::vector<std::string> Folders() {
  if (const char* other = std::getenv("SCRIVEL_AXESPLOTS")) return {other};
  const std::string root = std::string(SCRIVEL_SOURCE_DIR) + "/tests/";
  return {root + "axesplots/cases", root + "realplots/cases"};
}

// The cases that miss the goal today, each with the cause seen. The one accepted beyond 0.2 % has
// ticks that matplotlib's Agg drew rounded to whole pixels, on the average half a pixel (at most
// one) past its mapping, evenly, so that the fit cannot see it.
const std::map<std::string, std::string> kKnownShortfalls = {
    {"mpl_ggplot_panel", "refused: the Y axis's claimed accuracy is just over 0.2 %"},
    {"r_las1_logy", "refused: the 1 of 10000 is lost in the engine's reading"},
    {"scan_mpl_cosine", "refused: an X label of the scan misread"},
    {"gp_gd_loglog_planck", "refused: gd's bitmap font's raised exponents are read as other characters"},
    {"mpl_default_lynx", "refused: the Y axis's claimed accuracy is just over 0.2 %"},
    {"mpl_default_lynx_jpeg50", "refused: the Y axis's claimed accuracy is just over 0.2 %"},
    {"mpl_logy_stocks", "ACCEPTED 0.23 % off: Agg draws ticks up to a pixel past the mapping, unseen by the fit"},
    {"r_logy_pressure_jpeg50", "refused: a JPEG-worn upright label misread, off the line"},
    {"scan_r_filled_markers_legend", "refused: a blurred X label of the scan misread"},
};

TEST(FindAxesPlots, MeetsTheGoalsOnThePlottingProgramsPlots) {
  // Each case as its folder, name and picture file.
  std::vector<std::array<std::string, 3>> cases;
  for (const std::string& folder : Folders()) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string file = entry.path().filename().string();
      if (!file.ends_with(".png") && !file.ends_with(".jpg")) continue;
      const std::string name = entry.path().stem().string();
      if (std::filesystem::exists(folder + "/" + name + ".truth")) cases.push_back({folder, name, file});
    }
  }
  std::sort(cases.begin(), cases.end());
  ASSERT_FALSE(cases.empty());
  int refused = 0, wrong = 0, plots = 0;
  for (const auto& [folder, name, file] : cases) {
    const Outcome o = Measure(folder, name, file);
    const AxesTruth truth = ReadTruth(folder + "/" + name + ".truth");
    std::cout << std::left << std::setw(36) << name << " ";
    if (truth.refuse) {
      std::cout << (o.accepted ? "ACCEPTED (must be refused)" : "refused: " + o.reason) << "\n";
      EXPECT_FALSE(o.accepted) << name << " must be refused";
      continue;
    }
    ++plots;
    const bool ok = o.accepted && !o.wrongLog && o.error <= 0.002;
    refused += o.accepted ? 0 : 1;
    wrong += o.accepted && !ok ? 1 : 0;
    if (o.accepted) {
      std::cout << std::fixed << std::setprecision(3) << 100 * o.error << " %" << (o.wrongLog ? " WRONG LOG FLAG" : "")
                << (ok ? "" : " WRONG") << "\n";
    } else {
      std::cout << "refused: " << o.reason << "\n";
    }
    // A wrong log flag is never a known shortfall.
    EXPECT_FALSE(o.wrongLog) << name;
    const auto known = kKnownShortfalls.find(name);
    if (known == kKnownShortfalls.end()) {
      EXPECT_TRUE(ok) << name
                      << (o.accepted ? " accepted with an error of " + std::to_string(100 * o.error) + " %"
                                     : " refused: " + o.reason);
    } else {
      EXPECT_FALSE(ok) << name << " now meets the goal: move it to the passing list (" << known->second << ")";
    }
  }
  std::cout << plots << " plots, " << refused << " refused, " << wrong << " accepted beyond 0.2 %\n";
}

}  // namespace
