/*
 * Checks marker and cursor shapes pixel by pixel. The marker functions give runs of pixels, which
 * are expanded into sets of coordinates, so a pixel covered by two runs counts once and the order
 * of the runs does not matter. Cursor shapes are read directly, one pixel at a time, as black,
 * white or transparent.
 */
#include "view/markers.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "view/cursor_shapes.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// A vertical run grows from (x, y) towards larger y, a horizontal one towards larger x; a run of
// length 0 adds nothing.
PixelSet Pixels(const std::vector<PixelRun>& runs) {
  PixelSet pixels;
  for (const PixelRun& r : runs)
    for (int i = 0; i < r.length; ++i) pixels.insert(r.vertical ? std::pair{r.x, r.y + i} : std::pair{r.x + i, r.y});
  return pixels;
}

TEST(PointMarker, IsAPlusOfSeventeenPixelsCentredOnThePoint) {
  const PixelSet p = Pixels(PointMarkerRuns(CPoint(100, 50)));
  EXPECT_EQ(p.size(), 33u);  // 17 + 17, the centre shared
  for (int d = -8; d <= 8; ++d) {
    EXPECT_TRUE(p.count({100 + d, 50})) << d;
    EXPECT_TRUE(p.count({100, 50 + d})) << d;
  }
  // The arms end 8 pixels from the centre: x 108 is drawn and x 109 is not.
  EXPECT_FALSE(p.count({109, 50}));
  EXPECT_FALSE(p.count({100, 59}));
}

TEST(CalibrationMarker, CrossLeavesOutItsEndPointsAndCircleStaysInItsBox) {
  const CPoint at(40, 30);
  const PixelSet p = Pixels(CalibrationMarkerRuns(at));
  EXPECT_TRUE(p.count({30, 30}));
  EXPECT_TRUE(p.count({49, 30}));
  EXPECT_FALSE(p.count({50, 30}));  // (x+10, y) is the line's end point
  EXPECT_TRUE(p.count({40, 20}));
  EXPECT_FALSE(p.count({40, 40}));
  // The box reaches 8 pixels either side of (40, 30). Its right and bottom edges are exclusive, so
  // the outline may use x 47 and y 37 but not 48 or 38.
  const PixelSet circle = Pixels(EllipseOutlineRuns(32, 22, 48, 38));
  // The loop below would pass on an empty set, so emptiness has to be ruled out first.
  ASSERT_FALSE(circle.empty());
  for (const auto& [x, y] : circle) {
    EXPECT_GE(x, 32);
    EXPECT_LT(x, 48);
    EXPECT_GE(y, 22);
    EXPECT_LT(y, 38);
  }
  // It touches all four sides of its box and is hollow.
  EXPECT_TRUE(circle.count({32, 29}) || circle.count({32, 30}));
  // A side of 16 pixels has no middle pixel, so either of the two nearest the middle may touch it.
  EXPECT_TRUE(circle.count({47, 29}) || circle.count({47, 30}));
  EXPECT_TRUE(circle.count({39, 22}) || circle.count({40, 22}));
  EXPECT_TRUE(circle.count({39, 37}) || circle.count({40, 37}));
  EXPECT_FALSE(circle.count({36, 30}));
}

TEST(CursorShapes, CentroidHasSquareAndFullCrossHairAtTheHotSpot) {
  const CursorShape c = CentroidCursorShape();
  for (int i = 0; i <= 30; ++i) {
    EXPECT_EQ(c.At(i, 0), CursorPixel::Black);
    EXPECT_EQ(c.At(30, i), CursorPixel::Black);
    EXPECT_EQ(c.At(i, 15), CursorPixel::Black);
    EXPECT_EQ(c.At(15, i), CursorPixel::Black);
  }
  EXPECT_EQ(c.At(5, 14), CursorPixel::White);  // the cross-hair's white edge
  EXPECT_EQ(c.At(31, 31), CursorPixel::Transparent);
  EXPECT_EQ(c.At(5, 5), CursorPixel::Transparent);
}

TEST(CursorShapes, AutoLineHasShortCrossHairAndACurve) {
  const CursorShape c = AutoLineCursorShape();
  EXPECT_EQ(c.At(9, 15), CursorPixel::Black);
  EXPECT_EQ(c.At(21, 15), CursorPixel::Black);
  EXPECT_NE(c.At(5, 15), CursorPixel::Black);
  int curve = 0;
  // Row 15 and column 15 belong to the cross-hair and are left out, as is the border, so that what
  // is counted is the curve.
  for (int y = 1; y < 30; ++y)
    for (int x = 1; x < 30; ++x)
      if (c.At(x, y) == CursorPixel::Black && x != 15 && y != 15) ++curve;
  EXPECT_GT(curve, 28);
}

}  // namespace

namespace {

TEST(Markers, AnotherCurvesCrossNeverCoversThePlusArmsOfTheCurrentCurve) {
  std::set<std::pair<int, int>> cross;
  for (const PixelRun& run : OtherCurveMarkerRuns(CPoint(40, 30))) {
    // The loop below expands along x alone, so a vertical run would be entered wrongly.
    ASSERT_FALSE(run.vertical);
    for (int i = 0; i < run.length; ++i) cross.insert({run.x + i, run.y});
  }
  // Both diagonals, two pixels thick, through the centre; 13 rows from y-6 to y+6.
  for (int d = -6; d <= 6; ++d) {
    // In row 30 + d one diagonal covers x 40 + d and 41 + d, the other 39 - d and 40 - d. At d =
    // -6 that is 34, 35 and 45, 46; at d = 0 they merge into 39 to 41.
    EXPECT_TRUE(cross.count({40 + d, 30 + d}) && cross.count({41 + d, 30 + d})) << d;
    EXPECT_TRUE(cross.count({39 - d, 30 + d}) && cross.count({40 - d, 30 + d})) << d;
  }
  EXPECT_FALSE(cross.count({40, 37}) || cross.count({40, 23}));
  // Off the plus's arms beyond the centre, so the two shapes tell curves apart in any colour.
  for (int a = 2; a <= 8; ++a) {
    // The distance starts at 2 because the thick centre row also covers (41, 30).
    EXPECT_FALSE(cross.count({40 + a, 30})) << a;
    EXPECT_FALSE(cross.count({40, 30 + a})) << a;
  }
}

}  // namespace
