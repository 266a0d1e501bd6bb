// The frame as drawn around a calibration: each side moved out to the frame's line beyond it, kept
// on a line it lies on, or taken to the picture's edge; and Follow Curve going on to that frame
// past a calibration on inner ticks. Small pictures drawn in code (tests/support/drawn_canvas.h).

#include "analysis/drawn_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/drawn_canvas.h"

namespace {

constexpr BYTE kFrameInk = 2;

// A frame's four lines, one pixel wide, in a colour of its own.
void DrawBox(DrawnCanvas& canvas, int left, int top, int right, int bottom) {
  canvas.Fill(left, top, right, top, kFrameInk);
  canvas.Fill(left, bottom, right, bottom, kFrameInk);
  canvas.Fill(left, top, left, bottom, kFrameInk);
  canvas.Fill(right, top, right, bottom, kFrameInk);
}

// The frame's left, top, right and bottom, for an upright frame.
struct Box {
  double left, top, right, bottom;
};

Box BoxOf(const PlotFrame& f) { return {f.origin.x, f.yLimit.y, f.xLimit.x, f.origin.y}; }

TEST(DrawnFrameTest, EachSideGoesToTheFrameBeyondItOrStaysOnItsOwnLine) {
  struct Case {
    const char* name;
    Box drawn;                  // the frame drawn; none when left is negative
    std::vector<int> gridRows;  // horizontal grid lines across the frame
    PlotFrame calibration;
    Box expected;
  };
  const std::vector<Case> cases = {
      {"calibrated on inner ticks", {12, 10, 308, 190}, {}, {{40, 170}, {280, 170}, {40, 30}}, {12, 10, 308, 190}},
      {"calibrated on the frame's corners",
       {12, 10, 308, 190},
       {},
       {{12, 190}, {308, 190}, {12, 10}},
       {12, 10, 308, 190}},
      {"a grid line under the calibrated tick, the frame beyond",
       {12, 10, 308, 190},
       {30, 100},
       {{40, 170}, {280, 170}, {40, 30}},
       {12, 10, 308, 190}},
      {"no frame drawn: the picture's edge", {-1, 0, 0, 0}, {}, {{40, 170}, {280, 170}, {40, 30}}, {0, 0, 319, 199}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnCanvas canvas;
    if (c.drawn.left >= 0) {
      DrawBox(canvas, static_cast<int>(c.drawn.left), static_cast<int>(c.drawn.top), static_cast<int>(c.drawn.right),
              static_cast<int>(c.drawn.bottom));
    }
    for (const int row : c.gridRows)
      canvas.Fill(static_cast<int>(c.drawn.left), row, static_cast<int>(c.drawn.right), row, kFrameInk);
    const Box found = BoxOf(DrawnPlotFrame(canvas.View(), c.calibration));
    EXPECT_NEAR(found.left, c.expected.left, 0.5);
    EXPECT_NEAR(found.top, c.expected.top, 0.5);
    EXPECT_NEAR(found.right, c.expected.right, 0.5);
    EXPECT_NEAR(found.bottom, c.expected.bottom, 0.5);
  }
}

TEST(DrawnFrameTest, ACalibrationThatSpansNoFrameComesBackAsItIs) {
  DrawnCanvas canvas;
  DrawBox(canvas, 12, 10, 308, 190);
  const PlotFrame collinear{{40, 170}, {280, 170}, {160, 170}};
  const PlotFrame found = DrawnPlotFrame(canvas.View(), collinear);
  EXPECT_EQ(found.yLimit.x, 160.0);
  EXPECT_EQ(found.yLimit.y, 170.0);
}

TEST(DrawnFrameTest, FollowCurveGoesOnPastInnerTicksToTheDrawnFrame) {
  DrawnCanvas canvas;
  DrawBox(canvas, 12, 10, 308, 190);
  canvas.Line({{20, 100}, {300, 60}});
  // Calibrated on ticks at x = 60 and 260: the line runs on to the frame's sides either way.
  const PlotFrame ticks{{60, 170}, {260, 170}, {60, 30}};
  const FollowCurveResult result = FollowCurveWhole(canvas.View(), canvas.palette, CPoint(160, 80), ticks, {});
  ASSERT_GE(result.points.size(), 2u);
  EXPECT_LE(result.points.front().x, 24.0);
  EXPECT_GE(result.points.back().x, 296.0);
}

}  // namespace
