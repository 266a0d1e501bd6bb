// The ends of a Follow Curve trace: why each lies where it does, and a second click beyond one
// adding what is missing there. Small pictures drawn in code: black strokes three pixels wide on
// white, a frame well inside the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "analysis/follow_curve.h"
#include "platform/framework/strings.h"
#include "resources/resource.h"
#include "tests/support/drawn_canvas.h"

namespace {

// The frame from (20, 180) to (300, 20).
const PlotFrame kFrame{{20, 180}, {300, 180}, {20, 20}};

FollowCurveResult Trace(DrawnCanvas& canvas, CPoint click, const PlotFrame& frame = kFrame,
                        const FollowCurveSettings& settings = {}) {
  return FollowCurveWhole(canvas.View(), canvas.palette, click, frame, settings);
}

double Distance(PixelPosition a, PixelPosition b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The stop of each end, and where it lies (within 4 pixels).
struct EndCase {
  const char* name;
  std::vector<std::vector<PixelPosition>> lines;
  CPoint click;
  FollowStop first;
  PixelPosition firstAt;
  FollowStop last;
  PixelPosition lastAt;
  std::vector<CPoint> specks = {};  // single pixels of ink
};

TEST(FollowCurveStopTest, EachEndSaysWhyItIsThere) {
  const std::vector<EndCase> cases = {
      // No frame is drawn: the curve goes on past the calibration's box to the picture's edge.
      {"a line across the calibration's box",
       {{{5, 100}, {315, 100}}},
       CPoint(150, 100),
       FollowStop::kFrame,
       {4, 100},
       FollowStop::kFrame,
       {316, 100}},
      {"a line inside the frame",
       {{{60, 100}, {200, 110}}},
       CPoint(120, 104),
       FollowStop::kCurveEnd,
       {60, 100},
       FollowStop::kCurveEnd,
       {200, 110}},
      {"a line broken by a gap of 40 pixels",
       {{{60, 100}, {140, 100}}, {{180, 100}, {280, 100}}},
       CPoint(100, 100),
       FollowStop::kCurveEnd,
       {60, 100},
       FollowStop::kGap,
       {140, 100}},
      {"a line ending in a bar across it",
       {{{60, 100}, {200, 100}}, {{200, 40}, {200, 160}}},
       CPoint(100, 100),
       FollowStop::kCurveEnd,
       {60, 100},
       FollowStop::kTwoWays,
       {198, 100}},
      {"a line with a speck of its ink beside its end, running across the way to it",
       {{{60, 100}, {150, 100}}, {{149, 112}, {151, 112}}},
       CPoint(100, 100),
       FollowStop::kCurveEnd,
       {60, 100},
       FollowStop::kLostWay,
       {150, 100}},
      {"a line with a stray pixel of its ink beside its end, as noise leaves",
       {{{60, 100}, {150, 100}}},
       CPoint(100, 100),
       FollowStop::kCurveEnd,
       {60, 100},
       FollowStop::kCurveEnd,
       {150, 100},
       {CPoint(149, 110), CPoint(152, 109)}},
      // The axis lies beyond the largest gap straight ahead of the upper end, running nearly the
      // way the line does: it is the frame, not the curve going on past a gap.
      {"a steep line ending short of an axis drawn in its colour on the frame's edge",
       {{{50, 152}, {34, 100}}, {{20, 20}, {20, 180}}},
       CPoint(42, 125),
       FollowStop::kCurveEnd,
       {34, 100},
       FollowStop::kCurveEnd,
       {50, 150}},
      // The right end lies within the search of the left side's top, which the way back walks
      // after the way forward has ended there: that side is the curve walked, not a way on.
      {"a narrow V, its sides' ends beside each other",
       {{{100, 40}, {108, 160}, {116, 40}}},
       CPoint(104, 100),
       FollowStop::kCurveEnd,
       {100, 40},
       FollowStop::kCurveEnd,
       {116, 40}},
      // At the last vertex the search across the stroke finds the peak's other side beside it,
      // walked already.
      {"a curve whose last vertex lies beside the side of the peak before it",
       {{{40, 160}, {150, 40}, {155, 160}, {158, 60}}},
       CPoint(90, 105),
       FollowStop::kCurveEnd,
       {40, 160},
       FollowStop::kCurveEnd,
       {158, 60}},
      {"a dashed line going on past a bend, its next dash within the largest gap",
       {{{60, 100}, {150, 100}}, {{158, 110}, {158, 150}}},
       CPoint(100, 100),
       FollowStop::kCurveEnd,
       {60, 100},
       FollowStop::kCurveEnd,
       {158, 150}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnCanvas canvas;
    for (const auto& line : c.lines) canvas.Line(line);
    for (const CPoint speck : c.specks) canvas.Fill(speck.x, speck.y, speck.x, speck.y);
    const FollowCurveResult result = Trace(canvas, c.click);
    ASSERT_GE(result.points.size(), 2u);
    EXPECT_FALSE(result.markers);
    EXPECT_EQ(result.first.stop, c.first);
    EXPECT_EQ(result.last.stop, c.last);
    EXPECT_LE(Distance(result.first.at, c.firstAt), 4.0) << result.first.at.x << ", " << result.first.at.y;
    EXPECT_LE(Distance(result.last.at, c.lastAt), 4.0) << result.last.at.x << ", " << result.last.at.y;
    // The ends are the trace's own first and last positions.
    EXPECT_LE(Distance(result.first.at, result.points.front()), 1.0);
    EXPECT_LE(Distance(result.last.at, result.points.back()), 1.0);
  }
}

TEST(FollowCurveStopTest, AGapSaysHowWideItIsAndTheLargestGap) {
  DrawnCanvas canvas;
  canvas.Line({{60, 100}, {140, 100}});
  canvas.Line({{180, 100}, {280, 100}});
  for (const int largest : {10, 16, 30}) {
    SCOPED_TRACE(largest);
    FollowCurveSettings settings;
    settings.largestGap = largest;
    const FollowCurveResult result = Trace(canvas, CPoint(100, 100), kFrame, settings);
    ASSERT_EQ(result.last.stop, FollowStop::kGap);
    EXPECT_EQ(result.last.largestGap, largest);
    // The strokes' pixels end at x = 141 and start again at x = 179.
    EXPECT_NEAR(result.last.gapPixels, 38.0, 2.0);
  }
  // A gap within the largest is crossed: the trace goes on to the second stroke's end.
  DrawnCanvas shorter;
  shorter.Line({{60, 100}, {140, 100}});
  shorter.Line({{180, 100}, {220, 100}});
  FollowCurveSettings wide;
  wide.largestGap = 45;
  const FollowCurveResult across = Trace(shorter, CPoint(100, 100), kFrame, wide);
  EXPECT_EQ(across.last.stop, FollowStop::kCurveEnd);
  EXPECT_NEAR(across.last.at.x, 220.0, 3.0);
}

TEST(FollowCurveStopTest, InkWiderThanTheLineCoveringItIsNoGap) {
  DrawnCanvas canvas;
  canvas.Line({{60, 100}, {280, 100}});
  canvas.Fill(150, 70, 190, 130);  // a label's block of ink over the line, 41 pixels long
  const FollowCurveResult result = Trace(canvas, CPoint(100, 100));
  EXPECT_EQ(result.last.stop, FollowStop::kCovered);
  EXPECT_LE(result.last.at.x, 150.0);
  EXPECT_GE(result.last.at.x, 140.0);
  EXPECT_EQ(result.last.largestGap, FollowCurveSettings{}.largestGap);
}

// A band of another colour over the line hides it rather than breaks it: the walk crosses up to
// a few largest gaps of it, and stops at a gap of nothing as wide; beyond that it is covered.
TEST(FollowCurveStopTest, ALineHiddenUnderAnotherColourIsCrossedFurtherThanAGap) {
  struct Row {
    const char* name;
    BYTE value;  // of the band: another colour, or the background
    int wide;    // of the band, pixels
    FollowStop last;
  };
  for (const Row row : {Row{"a red band 30 pixels wide", 2, 30, FollowStop::kCurveEnd},
                        Row{"a white band 30 pixels wide", 0, 30, FollowStop::kGap},
                        Row{"a red band 70 pixels wide", 2, 70, FollowStop::kCovered}}) {
    SCOPED_TRACE(row.name);
    DrawnCanvas canvas;
    canvas.palette.push_back({220, 0, 0});
    canvas.Line({{40, 100}, {280, 100}});
    canvas.Fill(140, 60, 140 + row.wide - 1, 140, row.value);
    const FollowCurveResult result = Trace(canvas, CPoint(80, 100));
    EXPECT_EQ(result.last.stop, row.last);
    EXPECT_NEAR(result.last.at.x, row.last == FollowStop::kCurveEnd ? 280.0 : 139.0, 3.0);
  }
}

TEST(FollowCurveStopTest, AClosedCurveEndsBothWaysAtItsStart) {
  DrawnCanvas canvas;
  std::vector<PixelPosition> circle;
  for (int i = 0; i <= 120; ++i) {
    const double a = 2.0 * 3.14159265358979 * i / 120.0;
    circle.push_back({160.0 + 50.0 * std::cos(a), 100.0 + 50.0 * std::sin(a)});
  }
  canvas.Line(circle);
  const FollowCurveResult result = Trace(canvas, CPoint(160, 50));
  ASSERT_GE(result.points.size(), 20u);
  EXPECT_EQ(result.first.stop, FollowStop::kClosed);
  EXPECT_EQ(result.last.stop, FollowStop::kClosed);
}

TEST(FollowCurveStopTest, MarkersAndNothingHaveNoEnds) {
  DrawnCanvas canvas;
  for (int x = 40; x <= 280; x += 40) canvas.Fill(x - 3, 97, x + 3, 103);
  const FollowCurveResult markers = Trace(canvas, CPoint(120, 100));
  EXPECT_TRUE(markers.markers);
  EXPECT_EQ(markers.points.size(), 7u);
  EXPECT_EQ(markers.first.stop, FollowStop::kNone);
  EXPECT_EQ(markers.last.stop, FollowStop::kNone);

  DrawnCanvas empty;
  const FollowCurveResult nothing = Trace(empty, CPoint(120, 100));
  EXPECT_TRUE(nothing.points.empty());
  EXPECT_FALSE(nothing.markers);
  EXPECT_EQ(nothing.first.stop, FollowStop::kNone);
  EXPECT_EQ(nothing.last.stop, FollowStop::kNone);
}

// Each stop has a text of its own, at its id's place, and the texts of a gap say its widths.
TEST(FollowCurveStopTest, EveryStopHasItsText) {
  std::set<std::string> texts;
  for (int v = 0; v < kFollowStopCount; ++v) {
    const std::string text(LoadStringResource(IDS_FOLLOW_STOP_FIRST + static_cast<UINT>(v)));
    EXPECT_FALSE(text.empty()) << v;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), static_cast<std::size_t>(kFollowStopCount));
  struct Pair {
    FollowStop stop;
    UINT id;
  };
  for (const Pair p :
       {Pair{FollowStop::kNone, IDS_FOLLOW_STOP_NONE}, Pair{FollowStop::kFrame, IDS_FOLLOW_STOP_FRAME},
        Pair{FollowStop::kCurveEnd, IDS_FOLLOW_STOP_CURVE_END}, Pair{FollowStop::kGap, IDS_FOLLOW_STOP_GAP},
        Pair{FollowStop::kCovered, IDS_FOLLOW_STOP_COVERED}, Pair{FollowStop::kTwoWays, IDS_FOLLOW_STOP_TWO_WAYS},
        Pair{FollowStop::kLostWay, IDS_FOLLOW_STOP_LOST_WAY}, Pair{FollowStop::kClosed, IDS_FOLLOW_STOP_CLOSED},
        Pair{FollowStop::kOwnTrace, IDS_FOLLOW_STOP_OWN_TRACE},
        Pair{FollowStop::kStepLimit, IDS_FOLLOW_STOP_STEP_LIMIT}}) {
    EXPECT_EQ(IDS_FOLLOW_STOP_FIRST + static_cast<UINT>(p.stop), p.id);
  }
  const std::string gap(LoadStringResource(IDS_FOLLOW_STOP_GAP));
  EXPECT_NE(gap.find("%1"), std::string::npos);
  EXPECT_NE(gap.find("%2"), std::string::npos);
  EXPECT_NE(std::string(LoadStringResource(IDS_FOLLOW_STOP_COVERED)).find("%1"), std::string::npos);
}

// A gentle wave from x = 40 to 280, without the stretch from 140 to 180 when `broken`.
DrawnCanvas Wave(bool broken) {
  DrawnCanvas canvas;
  std::vector<PixelPosition> left, right;
  for (int x = 40; x <= 280; x += 2) {
    const PixelPosition p{static_cast<double>(x), 100.0 + 25.0 * std::sin(x / 30.0)};
    if (!broken || x <= 140) left.push_back(p);
    if (broken && x >= 180) right.push_back(p);
  }
  canvas.Line(left);
  if (broken) canvas.Line(right);
  return canvas;
}

CPoint OnWave(int x) {
  return CPoint(static_cast<std::int16_t>(x),
                static_cast<std::int16_t>(std::lround(100.0 + 25.0 * std::sin(x / 30.0))));
}

// Whether the points run in increasing X, each within a pixel and a half of the wave.
void ExpectAlongTheWave(const std::vector<PixelPosition>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].y, 100.0 + 25.0 * std::sin(points[i].x / 30.0), 1.5) << i;
    if (i > 0) {
      EXPECT_GT(points[i].x, points[i - 1].x) << i;
    }
  }
}

// The least distance from each new point to the existing ones.
double NearestExisting(const std::vector<PixelPosition>& added, const std::vector<PixelPosition>& existing) {
  double least = std::numeric_limits<double>::infinity();
  for (PixelPosition a : added)
    for (PixelPosition e : existing) least = std::min(least, Distance(a, e));
  return least;
}

TEST(FollowCurveAppendTest, AClickBeyondAGapAddsTheOtherSideInOrder) {
  DrawnCanvas canvas = Wave(true);
  struct Row {
    const char* name;
    int first, second;  // the X of the two clicks
    bool after;         // the new part follows the existing one
  };
  for (const Row row : {Row{"left, then right", 80, 230, true}, Row{"right, then left", 230, 80, false}}) {
    SCOPED_TRACE(row.name);
    const FollowCurveResult existing = Trace(canvas, OnWave(row.first));
    ASSERT_GE(existing.points.size(), 10u);
    // Where the first trace stopped, at the gap.
    EXPECT_EQ((row.after ? existing.last : existing.first).stop, FollowStop::kGap);
    const FollowAppendResult added = FollowCurveAppend(canvas.View(), canvas.palette, OnWave(row.second), kFrame,
                                                       FollowCurveSettings{}, existing.points);
    const std::vector<PixelPosition>& part = row.after ? added.after : added.before;
    EXPECT_TRUE((row.after ? added.before : added.after).empty());
    ASSERT_GE(part.size(), 10u);
    EXPECT_EQ(added.wanted, static_cast<double>(part.size()));
    // The other piece whole: from the gap's far side to the wave's end.
    EXPECT_NEAR(row.after ? part.front().x : part.back().x, row.after ? 180.0 : 140.0, 3.0);
    EXPECT_NEAR(row.after ? part.back().x : part.front().x, row.after ? 280.0 : 40.0, 3.0);
    const std::vector<PixelPosition> whole = JoinAppended(existing.points, added);
    EXPECT_EQ(whole.size(), existing.points.size() + part.size());
    ExpectAlongTheWave(whole);
    // The new trace's own ends: the gap on the side of the existing points.
    EXPECT_EQ((row.after ? added.first : added.last).stop, FollowStop::kGap);
  }
}

TEST(FollowCurveAppendTest, WhatTheExistingTraceHoldsIsNotRepeated) {
  // The whole wave unbroken, with the first trace cut short at x = 150: a second click takes the
  // rest and none of what was taken.
  DrawnCanvas canvas = Wave(false);
  const FollowCurveResult whole = Trace(canvas, OnWave(80));
  std::vector<PixelPosition> existing;
  for (PixelPosition p : whole.points)
    if (p.x <= 150.0) existing.push_back(p);
  ASSERT_GE(existing.size(), 10u);
  const FollowAppendResult added =
      FollowCurveAppend(canvas.View(), canvas.palette, OnWave(230), kFrame, FollowCurveSettings{}, existing);
  EXPECT_TRUE(added.before.empty());
  ASSERT_GE(added.after.size(), 10u);
  EXPECT_GT(NearestExisting(added.after, existing), 1.0);
  EXPECT_GT(added.after.front().x, existing.back().x);
  // Joined without a hole: the first new point within two spacings of the last old one.
  EXPECT_LE(Distance(added.after.front(), existing.back()), 2.0 * FollowCurveSettings{}.spacingPixels);
  ExpectAlongTheWave(JoinAppended(existing, added));

  // A click on what is taken already adds nothing.
  const FollowAppendResult again =
      FollowCurveAppend(canvas.View(), canvas.palette, OnWave(230), kFrame, FollowCurveSettings{}, whole.points);
  EXPECT_TRUE(again.before.empty());
  EXPECT_TRUE(again.after.empty());
}

TEST(FollowCurveAppendTest, WithoutExistingPointsItIsTheWholeTrace) {
  DrawnCanvas canvas = Wave(true);
  const FollowCurveResult alone = Trace(canvas, OnWave(230));
  const FollowAppendResult added =
      FollowCurveAppend(canvas.View(), canvas.palette, OnWave(230), kFrame, FollowCurveSettings{}, {});
  ASSERT_EQ(added.after.size(), alone.points.size());
  for (std::size_t i = 0; i < alone.points.size(); ++i) EXPECT_EQ(Distance(added.after[i], alone.points[i]), 0.0);
  EXPECT_TRUE(added.before.empty());
  EXPECT_EQ(added.first.stop, alone.first.stop);
  EXPECT_EQ(added.last.stop, alone.last.stop);
}

}  // namespace
