// Follow Curve on plots drawn by gnuplot, R and matplotlib (tests/realplots): each picture read
// by the program's own loader, its colour map built by the document, one click, the default
// settings, and the trace measured against the truth from the plotting program's own mapping. The
// goals are those of the drawn cases (follow_curve_test.cpp); the cases that miss them today are
// listed with the cause seen, and one that starts meeting them fails until it leaves the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "analysis/follow_curve.h"
#include "analysis/legend_entry.h"
#include "analysis/ocr/text_reader.h"
#include "document/calibration_file.h"
#include "document/lumbra_doc.h"
#include "image/qt/picture_decoder.h"
#include "tests/support/follow_measure.h"
#include "tests/support/real_plots.h"
#include "tests/support/scripted_prompt.h"

namespace {

const std::string kFolder = SCRIVEL_REALPLOTS_DIR;

// The cases that miss the goals today, with what the trace does there.
const std::map<std::string, std::string>& KnownShortfalls() {
  static const std::map<std::string, std::string> table = {
      {"gp_cairo_airpassengers_jpeg90", "stops at a sharp peak or trough of the data"},
      {"gp_cairo_linespoints_grid", "strays over the point symbols: points out of the curve's order"},
      {"gp_gd_lynx", "stops at a sharp peak or trough of the data (a one-pixel line without antialiasing)"},
      {"mpl_classic_dashed_sunspots", "stops at a sharp peak or trough of the data, a few dashes from the click"},
      {"mpl_default_lynx_jpeg50",
       "stops at a peak where JPEG noise breaks the stroke: the noise lies beyond the tolerance learnt near the click"},
      {"mpl_logy_stocks", "stops at a sharp peak or trough of the data (the deep dip of 1997)"},
      {"mpl_open_markers_legend", "takes the legend's sample marker (a legend without a box)"},
      {"mpl_pdf_lakehuron",
       "crosses from a narrow peak to the next over their touching fringes: points out of the curve's order"},
      {"r_dotted_lynx", "stops at a sharp peak or trough of the data"},
      {"r_thick_grid_airquality", "stops at a sharp peak or trough of the data (a 5-pixel line)"},
      {"scan_gp_cairo_airpassengers",
       "stops at a sharp peak or trough of the data; the noise pulls points off the line"},
      {"scan_r_filled_markers_legend", "misses blurred markers that touch others"},
  };
  return table;
}

// The cases whose ends misread today, with how many: a false alarm (an end saying the trace stopped
// short where it reaches the curve's end) and a silent stop (an end saying the curve ends where
// more than 5 % of it is missing), and why. A case reading better fails until its row is lowered.
struct EndMisreadings {
  int falseAlarms = 0;
  int silentStops = 0;
  const char* why = "";
};
const std::map<std::string, EndMisreadings>& KnownEndMisreadings() {
  static const std::map<std::string, EndMisreadings> table = {
      {"mpl_classic_dashed_sunspots", {0, 1, "a trough's tip between two dashes reads as the curve's end"}},
      {"r_dotted_lynx",
       {0, 1, "at a needle's tip the far side's dots lie beside the near side: reads as the curve's end"}},
  };
  return table;
}

struct Traced {
  Figures figures;
  EndReadings ends;
  std::size_t markersFound = 0;  // true markers with a traced point within 2 pixels
  std::size_t inLegend = 0;      // traced points inside the legend's box
  FollowEnd first, last;
  std::optional<LegendEntry> legendEntry;  // the clicked curve's entry in the legend
};

// An end in the table: why the trace stopped there, and where.
std::string EndText(const FollowEnd& end) {
  static const char* const kNames[kFollowStopCount] = {"-",      "frame", "end",    "gap",       "covered",
                                                       "2 ways", "lost",  "closed", "own trace", "step limit"};
  char text[64];
  std::snprintf(text, sizeof text, "%s (%.0f, %.0f)", kNames[static_cast<int>(end.stop)], end.at.x, end.at.y);
  return end.stop == FollowStop::kNone ? "" : text;
}

// The calibration as a user clicks it: each point on its nearest pixel.
PixelPosition Clicked(PixelPosition p) { return {std::round(p.x), std::round(p.y)}; }

// The calibration at the frame's corners, as the truth gives them.
PlotFrame CornerCalibration(const PlotCase& c) {
  return {Clicked(c.frame.origin), Clicked(c.frame.xLimit), Clicked(c.frame.yLimit)};
}

// The calibration a user makes on labelled ticks inside the frame: at 15 % and 85 % of each axis.
PlotFrame InnerCalibration(const PlotCase& c) {
  const auto at = [&](double s, double t) {
    const PixelPosition o = c.frame.origin, x = c.frame.xLimit, y = c.frame.yLimit;
    return Clicked({o.x + s * (x.x - o.x) + t * (y.x - o.x), o.y + s * (x.y - o.y) + t * (y.y - o.y)});
  };
  return {at(0.15, 0.15), at(0.85, 0.15), at(0.15, 0.85)};
}

Traced TraceRealPlot(const RealPlot& real, bool innerTicks = false) {
  ScriptedPrompt prompt;
  prompt.context.decoder = &PreparedQtPictureDecoder();
  prompt.pdfDpi = real.pdfDpi;
  CLumbraDoc doc;
  Traced out;
  if (!doc.LoadBitmapFile(real.picturePath) || !doc.EnsureColorMap()) {
    ADD_FAILURE() << real.picturePath << " was not loaded, or has no colour map";
    return out;
  }
  // The map and palette as the document hands them to the tracer.
  std::vector<const BYTE*> rows(static_cast<std::size_t>(doc.m_pColorMap->Height()));
  for (int y = 0; y < doc.m_pColorMap->Height(); ++y) rows[static_cast<std::size_t>(y)] = doc.m_pColorMap->Row(y);
  const ColorMapView map{doc.m_pColorMap->Width(), doc.m_pColorMap->Height(), rows.data(),
                         doc.m_pColorMap->Background()};
  const std::vector<CurveRgb> palette = doc.ColorMapPalette();
  const PlotCase& c = real.plot;
  const PlotFrame frame = innerTicks ? InnerCalibration(c) : CornerCalibration(c);
  const FollowCurveResult result = FollowCurveWhole(map, palette, c.click, frame, FollowCurveSettings{},
                                                    [&](PixelPosition p) { return c.PixelToPlot(p).x; });
  const std::vector<PixelPosition>& traced = result.points;
  out.first = result.first;
  out.last = result.last;
  out.figures = Measure(c, traced);
  out.ends = ReadEnds(c, result);
  // For looking at a trace over its picture (tests/realplots/gen/overlay.py): the points, one a line.
  if (const char* folder = std::getenv("SCRIVEL_REALPLOTS_TRACES")) {
    if (std::FILE* file = std::fopen((std::string(folder) + "/" + c.name + ".csv").c_str(), "w")) {
      for (PixelPosition p : traced) std::fprintf(file, "%.3f,%.3f\n", p.x, p.y);
      std::fclose(file);
    }
  }
  if (c.markers) {
    for (PixelPosition t : c.truth)
      if (NearestPoint(t, traced) <= 2.0) ++out.markersFound;
  }
  if (real.legend) {
    for (PixelPosition p : traced)
      if (real.legend->Contains(p)) ++out.inLegend;
  }
  if (const auto ink = FollowCurveInk(map, palette, c.click, FollowCurveSettings{}))
    out.legendEntry = FindLegendEntry(map, *ink, traced, palette);
  return out;
}

// The goals of follow_curve_test.cpp's MeetsTheGoals, and for markers 95 % of them found; no
// point in the legend. The first goal missed, or empty when all are met.
std::string FirstMissedGoal(const RealPlot& real, const Traced& t) {
  const Figures& f = t.figures;
  if (f.points < 2) return "fewer than two points";
  if (f.within2px < 0.95) return "under 95 % of the points within 2 px";
  if (f.maxPixels > FollowCurveSettings{}.largestGap) return "a point farther than the largest gap";
  if (f.medianPercent > 0.1) return "median error above 0.1 %";
  if (f.coverage < 0.95) return "under 95 % covered";
  if (!f.ordered) return "points out of the curve's order";
  if (real.plot.markers && static_cast<double>(t.markersFound) < 0.95 * static_cast<double>(real.plot.truth.size()))
    return "under 95 % of the markers found";
  if (t.inLegend > 0) return "points in the legend";
  return {};
}

class FollowCurveRealPlotTest : public testing::TestWithParam<std::string> {
 public:
  static void SetUpTestSuite() {
    PreparedQtPictureDecoder();
    std::printf("| %-34s | %6s | %7s | %8s | %8s | %7s | %-22s | %-22s | %6s | %6s | %s |\n", "case", "points",
                "<=2 px", "median", "coverage", "markers", "first end", "last end", "alarms", "silent", "meets goal?");
  }
};

TEST_P(FollowCurveRealPlotTest, MeetsTheGoalsOrIsAKnownShortfall) {
  const RealPlot real = ReadRealPlot(kFolder, GetParam());
  const Traced t = TraceRealPlot(real);
  const Figures& f = t.figures;
  const std::string missed = FirstMissedGoal(real, t);
  const std::string markers =
      real.plot.markers ? std::to_string(t.markersFound) + "/" + std::to_string(real.plot.truth.size()) : "";
  const auto known = KnownShortfalls().find(GetParam());
  const std::string cause = known == KnownShortfalls().end() ? "" : " (" + known->second + ")";
  std::printf("| %-34s | %6zu | %6.1f%% | %7.3f%% | %7.1f%% | %7s | %-22s | %-22s | %6d | %6d | %s |\n",
              GetParam().c_str(), f.points, 100.0 * f.within2px, f.medianPercent, 100.0 * f.coverage, markers.c_str(),
              EndText(t.first).c_str(), EndText(t.last).c_str(), t.ends.falseAlarms, t.ends.silentStops,
              missed.empty() ? "yes" : ("no: " + missed + cause).c_str());
  if (known == KnownShortfalls().end()) {
    EXPECT_EQ(missed, "") << GetParam() << " misses a goal";
  } else {
    EXPECT_NE(missed, "") << GetParam() << " now meets the goal: move it to the passing list";
  }
  const auto misread = KnownEndMisreadings().find(GetParam());
  const EndMisreadings pinned = misread == KnownEndMisreadings().end() ? EndMisreadings{} : misread->second;
  EXPECT_EQ(t.ends.falseAlarms, pinned.falseAlarms)
      << GetParam() << ": false alarms at its ends (" << pinned.why << "); fewer: lower its row";
  EXPECT_EQ(t.ends.silentStops, pinned.silentStops)
      << GetParam() << ": silent stops at its ends (" << pinned.why << "); fewer: lower its row";
}

// Users calibrate on labelled ticks, often inside the frame: the curves go on past them to the
// frame, and the trace with them, as far as with a calibration on the frame's corners.
TEST_P(FollowCurveRealPlotTest, ACalibrationOnInnerTicksTracesAsFarAsOneOnTheCorners) {
  const RealPlot real = ReadRealPlot(kFolder, GetParam());
  const Figures corners = TraceRealPlot(real).figures;
  const Figures inner = TraceRealPlot(real, true).figures;
  EXPECT_GE(inner.coverage, corners.coverage - 0.02) << GetParam();
  EXPECT_GE(inner.within2px, corners.within2px - 0.02) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowCurveRealPlotTest, testing::ValuesIn(RealPlotNames(kFolder)),
                         [](const testing::TestParamInfo<std::string>& row) { return row.param; });

// A followed curve's legend entry: its sample and its label inside the legend's box that the
// plotting program drew, on one row, the label beside the sample.
TEST(FollowCurveRealPlotSetTest, TheClickedCurvesLegendEntryIsFoundWhereTheLegendIs) {
  int cases = 0;
  int found = 0;
  for (const std::string& name : RealPlotNames(kFolder)) {
    const RealPlot real = ReadRealPlot(kFolder, name);
    if (!real.legend) continue;
    ++cases;
    SCOPED_TRACE(name);
    const Traced t = TraceRealPlot(real);
    // A trace that took the legend's sample itself leaves no entry apart from the curve (a known
    // shortfall of its own).
    if (t.inLegend > 0) continue;
    if (name == "scan_r_filled_markers_legend") {
      // Not found on the scan of the same plot: its blur is not yet looked into. Pinned, so that
      // finding it shows here.
      EXPECT_FALSE(t.legendEntry.has_value()) << "now found: take it off this line";
      continue;
    }
    ++found;
    ASSERT_TRUE(t.legendEntry.has_value());
    const PixelBox legend = *real.legend;
    const auto inside = [&](const InkBox& b) {
      return b.left >= legend.left - 2 && b.right <= legend.right + 2 && b.top >= legend.top - 2 &&
             b.bottom <= legend.bottom + 2;
    };
    EXPECT_TRUE(inside(t.legendEntry->sample));
    EXPECT_TRUE(inside(t.legendEntry->label));
    const InkBox& s = t.legendEntry->sample;
    const InkBox& l = t.legendEntry->label;
    EXPECT_TRUE(l.left > s.right || l.right < s.left);
    EXPECT_LE(l.top, (s.top + s.bottom) / 2);
    EXPECT_GE(l.bottom, (s.top + s.bottom) / 2);
  }
  EXPECT_GE(cases, 5);
  EXPECT_GE(found, cases - 2);
}

// A curve Follow Curve fills is named as its legend names it, read by Tesseract; a name read
// unsurely is not taken. Never a wrong name; most of the legends' names read.
TEST(FollowCurveRealPlotSetTest, AFollowedCurveIsNamedAsItsLegendSays) {
  // The clicked curve's label, as each generator (tests/realplots/gen) wrote it.
  const std::map<std::string, std::string> legends = {
      {"gp_cairo_three_crossing", "sin(x)"},
      {"mpl_filled_markers_legend", "stopping distance"},
      {"mpl_logy_stocks", "AAPL"},
      {"mpl_open_markers_legend", "weight"},
      {"mpl_three_crossing_grid", "Computer Science"},
      {"mpl_three_crossing_grid_gif", "Computer Science"},
      {"r_filled_markers_legend", "cars"},
      {"r_open_markers_legend", "women"},
      {"scan_r_filled_markers_legend", "cars"},
  };
  ASSERT_TRUE(TesseractTextReader::Shared().Available()) << "Tesseract's English data is missing (scripts/deps)";
  int named = 0;
  for (const auto& [name, legend] : legends) {
    SCOPED_TRACE(name);
    const RealPlot real = ReadRealPlot(kFolder, name);
    ScriptedPrompt prompt;
    prompt.context.decoder = &PreparedQtPictureDecoder();
    CLumbraDoc doc;
    ASSERT_TRUE(doc.LoadBitmapFile(real.picturePath) && doc.EnsureColorMap());
    const PlotCase& c = real.plot;
    const PlotFrame corners = CornerCalibration(c);
    const auto pixel = [](PixelPosition p) { return CPoint(static_cast<short>(p.x), static_cast<short>(p.y)); };
    const PixelPosition far = c.PixelToPlot(corners.xLimit), high = c.PixelToPlot(corners.yLimit);
    const PixelPosition low = c.PixelToPlot(corners.origin);
    ApplyCalibration(doc, {pixel(corners.origin), pixel(corners.xLimit), pixel(corners.yLimit), low.x, low.y, far.x,
                           high.y, c.xLog, c.yLog});
    doc.m_pLegendReader = &TesseractTextReader::Shared();
    ASSERT_TRUE(doc.FollowCurve(c.click, FollowCurveSettings{}, nullptr, true));
    const std::string taken = doc.CurveName(doc.CurrentCurve());
    EXPECT_TRUE(taken == legend || taken == "Curve 1") << taken;
    if (taken == legend) ++named;
  }
  EXPECT_GE(named, 6);
}

TEST(FollowCurveRealPlotSetTest, EveryKnownShortfallIsACaseOfTheSet) {
  const std::vector<std::string> names = RealPlotNames(kFolder);
  ASSERT_GE(names.size(), 20u) << "the set in " << kFolder << " is missing";
  for (const auto& [name, cause] : KnownShortfalls())
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name << " (" << cause << ") has no truth file";
}

}  // namespace
