#include "analysis/follow_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "tests/support/drawn_canvas.h"
#include "tests/support/follow_measure.h"
#include "tests/support/plot_cases.h"

namespace {

FollowCurveResult TraceWhole(const PlotCase& c, const FollowCurveSettings& settings = {}) {
  const std::vector<const BYTE*> rows = c.Rows();
  return FollowCurveWhole(c.View(rows), c.palette, c.click, c.frame, settings,
                          [&](PixelPosition p) { return c.PixelToPlot(p).x; });
}

std::vector<PixelPosition> Trace(const PlotCase& c, const FollowCurveSettings& settings = {}) {
  return TraceWhole(c, settings).points;
}

// An end in the table: why the trace stopped there.
const char* StopName(FollowStop stop) {
  static const char* const kNames[kFollowStopCount] = {"-",      "frame", "end",    "gap",       "covered",
                                                       "2 ways", "lost",  "closed", "own trace", "step limit"};
  return kNames[static_cast<int>(stop)];
}

// The drawn cases whose ends misread today (follow_measure.h says what a false alarm and a silent
// stop are), with how many and why; a case reading better fails until its row is lowered.
struct EndMisreadings {
  int falseAlarms = 0;
  int silentStops = 0;
  const char* why = "";
};
const std::map<std::string, EndMisreadings>& KnownEndMisreadings() {
  static const std::map<std::string, EndMisreadings> table = {};
  return table;
}

class FollowCurveCaseTest : public testing::TestWithParam<std::string> {
 public:
  static void SetUpTestSuite() {
    std::printf("%-22s %7s %10s %10s %9s %9s  %-10s %-10s %6s %6s\n", "case", "points", "<=2px", "median", "max px",
                "coverage", "first end", "last end", "alarms", "silent");
  }
};

// The goals, with the default settings and one click per curve: at least 95 % of the points
// within 2 pixels of the true curve, none farther than the largest gap (so none beyond the
// curve's ends by more), a median error of at most 0.1 % of the axis ranges, and at least 95 % of
// the curve's X range covered (of its length, for a closed curve), in the curve's own order.
TEST_P(FollowCurveCaseTest, MeetsTheGoals) {
  const PlotCase& c = PlotCaseNamed(GetParam());
  const FollowCurveSettings defaults;
  const FollowCurveResult result = TraceWhole(c);
  const std::vector<PixelPosition>& traced = result.points;
  const Figures f = Measure(c, traced);
  const EndReadings ends = ReadEnds(c, result);
  std::printf("%-22s %7zu %9.1f%% %9.3f%% %9.2f %8.1f%%  %-10s %-10s %6d %6d\n", c.name.c_str(), f.points,
              100.0 * f.within2px, f.medianPercent, f.maxPixels, 100.0 * f.coverage, StopName(result.first.stop),
              StopName(result.last.stop), ends.falseAlarms, ends.silentStops);
  const auto misread = KnownEndMisreadings().find(c.name);
  const EndMisreadings pinned = misread == KnownEndMisreadings().end() ? EndMisreadings{} : misread->second;
  EXPECT_EQ(ends.falseAlarms, pinned.falseAlarms) << "false alarms at its ends (" << pinned.why << ")";
  EXPECT_EQ(ends.silentStops, pinned.silentStops) << "silent stops at its ends (" << pinned.why << ")";
  ASSERT_GE(f.points, 2u);
  EXPECT_GE(f.within2px, 0.95);
  EXPECT_LE(f.maxPixels, defaults.largestGap);
  EXPECT_LE(f.medianPercent, 0.1);
  EXPECT_GE(f.coverage, 0.95);
  EXPECT_TRUE(f.ordered);
  if (c.markers) {
    EXPECT_EQ(f.points, c.truth.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowCurveCaseTest, testing::ValuesIn(PlotCaseNames()),
                         [](const testing::TestParamInfo<std::string>& row) { return row.param; });

TEST(FollowCurveTest, ClickFarFromInkGivesNothing) {
  PlotCase c = PlotCaseNamed("linear");
  c.click = CPoint(300, 60);  // empty plot area, more than 10 pixels from any ink
  EXPECT_TRUE(Trace(c).empty());
}

TEST(FollowCurveTest, PointsAreSpacedEvenlyAlongTheCurve) {
  FollowCurveSettings settings;
  settings.spacingPixels = 7;
  const std::vector<PixelPosition> traced = Trace(PlotCaseNamed("aa_sine"), settings);
  ASSERT_GE(traced.size(), 10u);
  // Every step but the last (the far end) is one spacing, measured along the centre line: the
  // chord is a little shorter where the curve bends.
  for (std::size_t i = 1; i + 1 < traced.size(); ++i) {
    const double chord = std::hypot(traced[i].x - traced[i - 1].x, traced[i].y - traced[i - 1].y);
    EXPECT_LE(chord, 7.0 + 1e-9);
    EXPECT_GE(chord, 6.0);
  }
}

TEST(FollowCurveTest, SpacingByXGivesEveryMultipleOfTheStep) {
  const PlotCase& c = PlotCaseNamed("linear");
  FollowCurveSettings settings;
  settings.spacingByX = true;
  settings.xStep = 0.5;
  const std::vector<PixelPosition> traced = Trace(c, settings);
  // The curve spans x = 0..10; the frame ends the trace within a pixel or two of each end.
  ASSERT_GE(traced.size(), 19u);
  ASSERT_LE(traced.size(), 21u);
  for (std::size_t i = 0; i < traced.size(); ++i) {
    const PixelPosition plot = c.PixelToPlot(traced[i]);
    EXPECT_NEAR(plot.x / 0.5, std::round(plot.x / 0.5), 1e-9);
    if (i > 0) {
      EXPECT_NEAR(plot.x - c.PixelToPlot(traced[i - 1]).x, 0.5, 1e-9);
    }
    EXPECT_NEAR(plot.y, 50.0 + 30.0 * std::sin(0.6 * plot.x) + 2.0 * plot.x, 0.5);
  }
}

// An X step is either handed back whole or refused with how many points it would give: never cut
// short at the most one trace holds (0.0001 gave the first 32767 points) and never silently
// empty (0.00000001 gave none, as did every step finer than a millionth of a segment's X span).
TEST(FollowCurveTest, AnXStepGivesTheWholeCurveOrIsRefusedWithTheCount) {
  const PlotCase& c = PlotCaseNamed("linear");
  const std::vector<const BYTE*> rows = c.Rows();
  const auto plotX = [&](PixelPosition p) { return c.PixelToPlot(p).x; };
  const auto byX = [](double step) {
    FollowCurveSettings settings;
    settings.spacingByX = true;
    settings.xStep = step;
    return settings;
  };
  const auto trace = [&](double step) {
    return FollowCurveWhole(c.View(rows), c.palette, c.click, c.frame, byX(step), plotX);
  };
  // The X span the trace covers, from a coarse step: the counts below are that span over the step.
  const FollowCurveResult coarse = trace(0.5);
  ASSERT_GE(coarse.points.size(), 2u);
  const double span = c.PixelToPlot(coarse.points.back()).x - c.PixelToPlot(coarse.points.front()).x;

  struct Row {
    double step;
    bool whole;
  };
  for (const Row row : {Row{0.001, true}, Row{1e-4, false}, Row{1e-8, false}, Row{1e-300, false}}) {
    SCOPED_TRACE(row.step);
    const FollowCurveResult result = trace(row.step);
    // Within the half step at each end that the coarse span may miss.
    EXPECT_GE(result.wanted, span / row.step);
    EXPECT_LE(result.wanted, (span + 1.0) / row.step + 2.0);
    EXPECT_EQ(result.Refused(), !row.whole);
    if (row.whole) {
      EXPECT_EQ(static_cast<double>(result.points.size()), result.wanted);
      EXPECT_LE(result.points.size(), kFollowMaxPoints);
    } else {
      EXPECT_TRUE(result.points.empty());
      EXPECT_TRUE(FollowCurve(c.View(rows), c.palette, c.click, c.frame, byX(row.step), plotX).empty());
    }
  }
}

// The resamplers stop one point past their limit, however many points the line would give, and
// the counts say how many that would be.
TEST(FollowCurveTest, ResamplersStopAtTheirLimitAndCountTheRest) {
  const std::vector<PixelPosition> line = {{0, 0}, {50000, 0}, {100000, 0}};
  const auto x = [](PixelPosition p) { return p.x; };
  struct Row {
    const char* name;
    double step;
    double count;  // 0..100000 every step, both ends
  };
  for (const Row row : {Row{"a point a pixel", 1.0, 100001.0}, Row{"ten a pixel", 0.1, 1000001.0},
                        Row{"beyond a double's whole numbers", 1e-12, 1e17 + 1.0}}) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(follow_curve_detail::ResampleByX(line, row.step, x, 40000).size(), 40000u);
    EXPECT_NEAR(follow_curve_detail::CountByX(line, row.step, x), row.count, row.count * 1e-9 + 2.0);
  }
  EXPECT_EQ(follow_curve_detail::ResampleByLength(line, 1.0, 40000).size(), 40000u);
  EXPECT_NEAR(follow_curve_detail::CountByLength(line, 1.0), 100001.0, 1.0);
  EXPECT_GT(follow_curve_detail::CountByX(line, 1e-320, x), 1e300);
}

TEST(FollowCurveTest, AnotherColourIsNotInk) {
  // With no tolerance at all only the clicked colour is ink; the blue curve still traces whole
  // over the red one, which it never follows.
  FollowCurveSettings settings;
  settings.colorTolerance = 1;
  const PlotCase& c = PlotCaseNamed("crossing_under");
  const Figures f = Measure(c, Trace(c, settings));
  EXPECT_GE(f.within2px, 0.95);
  EXPECT_GE(f.coverage, 0.95);
}

TEST(FollowCurveTest, WithoutGapBridgingADashedLineEndsAtItsDash) {
  FollowCurveSettings settings;
  settings.largestGap = 0;
  const PlotCase& c = PlotCaseNamed("dashed");
  const std::vector<PixelPosition> traced = Trace(c, settings);
  ASSERT_FALSE(traced.empty());
  double length = 0.0;
  for (std::size_t i = 1; i < traced.size(); ++i)
    length += std::hypot(traced[i].x - traced[i - 1].x, traced[i].y - traced[i - 1].y);
  EXPECT_LE(length, 10.0);
}

TEST(FollowCurveTest, SettingsAreKeptInsideTheirBounds) {
  FollowCurveSettings wild;
  wild.colorTolerance = -5;
  wild.largestGap = 100000;
  wild.spacingPixels = 0;
  wild.xStep = -1.0;
  const FollowCurveSettings s = ClampFollowSettings(wild);
  EXPECT_EQ(s.colorTolerance, kFollowToleranceMin);
  EXPECT_EQ(s.largestGap, kFollowGapMax);
  EXPECT_EQ(s.spacingPixels, kFollowSpacingMin);
  EXPECT_EQ(s.xStep, 1.0);
  wild.xStep = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ClampFollowSettings(wild).xStep, 1.0);
}

TEST(FollowCurveTest, ResampleByLengthKeepsBothEnds) {
  const std::vector<PixelPosition> line = {{0, 0}, {4, 0}, {10, 0}};
  const std::vector<PixelPosition> out = follow_curve_detail::ResampleByLength(line, 3.0);
  std::vector<double> xs;
  for (PixelPosition p : out) xs.push_back(p.x);
  EXPECT_EQ(xs, (std::vector<double>{0, 3, 6, 9, 10}));
}

TEST(FollowCurveTest, ResampleByXGivesAMultipleOnATurnOnce) {
  // Up to x = 2 and back: 0, 1, 2 on the way up, 1, 0 on the way down.
  const std::vector<PixelPosition> line = {{0, 0}, {2, 1}, {0, 2}};
  const std::vector<PixelPosition> out =
      follow_curve_detail::ResampleByX(line, 1.0, [](PixelPosition p) { return p.x; });
  std::vector<double> xs;
  for (PixelPosition p : out) xs.push_back(p.x);
  EXPECT_EQ(xs, (std::vector<double>{0, 1, 2, 1, 0}));
}

// A spike of measured data whose sides lie within a stroke of each other for much of its height,
// clicked on either flank and near the tip, where both sides are one stroke: the trace goes round
// the tip and on to both ends, in the curve's order. (Near the tip the turn search's path round
// it passes the click, which is no stroke's end.)
TEST(FollowCurveTest, ANarrowSpikeIsFollowedRoundItsTip) {
  struct Row {
    const char* name;
    std::vector<PixelPosition> line;
    CPoint click;
  };
  const std::vector<Row> rows = {
      {"a needle, clicked on its way up", {{40, 160}, {150, 160}, {158, 30}, {166, 160}, {280, 160}}, CPoint(152, 130)},
      {"a needle, clicked on its way down",
       {{40, 160}, {150, 160}, {158, 30}, {166, 160}, {280, 160}},
       CPoint(164, 130)},
      {"a needle, clicked near its tip", {{40, 160}, {150, 160}, {158, 30}, {166, 160}, {280, 160}}, CPoint(158, 40)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DrawnCanvas canvas;
    canvas.Line(row.line, 2.0);
    PlotCase c;
    c.width = canvas.width;
    c.height = canvas.height;
    c.palette = canvas.palette;
    c.values = canvas.values;
    c.frame = {{20, 180}, {300, 180}, {20, 20}};
    c.x0 = 0.0;
    c.x1 = 280.0;
    c.y0 = 0.0;
    c.y1 = 160.0;
    c.click = row.click;
    c.truth = row.line;
    const Figures f = Measure(c, Trace(c));
    EXPECT_GE(f.within2px, 0.95);
    EXPECT_GE(f.coverage, 0.95);
    EXPECT_TRUE(f.ordered);
  }
}

}  // namespace
