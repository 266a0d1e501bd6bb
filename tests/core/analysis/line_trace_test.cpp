// Following a line of ink from a click: the walk's steps along straight, diagonal, closed and
// turning lines, the direction rule at either end, and the list it fills.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/trace_list.h"
#include "document/calibration_file.h"
#include "document/lumbra_doc.h"
#include "tests/support/doc_fixtures.h"
#include "tests/support/line_trace_fixture.h"
#include "tests/support/test_pictures.h"

namespace {

std::vector<CPoint> TablePixels(const CLumbraDoc& doc) {
  std::vector<CPoint> pixels;
  for (int i = 0; i < doc.GetPointCount(); ++i) pixels.push_back(doc.GetPointPixel(i));
  return pixels;
}

double Distance(CPoint a, CPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(LineTraceTest, HorizontalLineGivesTheWorkedExampleInTableOrder) {
  Canvas canvas(kSide, kSide);
  canvas.Line(50, 100, 300, 100, 1);
  Load(canvas);

  ASSERT_TRUE(doc.TraceLine(CPoint(120, 103)));

  std::vector<int> expected = {50, 51, 53, 56, 62, 75};
  for (int x = 90; x <= 285; x += 15) expected.push_back(x);
  for (int x : {293, 297, 299, 300}) expected.push_back(x);
  std::vector<int> xs;
  for (CPoint p : TablePixels(doc)) {
    xs.push_back(p.x);
    EXPECT_EQ(p.y, 100);
  }
  EXPECT_EQ(xs, expected);
  // Plot values come from each traced pixel.
  for (int i = 0; i < doc.GetPointCount(); ++i) {
    EXPECT_DOUBLE_EQ(doc.m_xValues.GetValue(i), xs[static_cast<std::size_t>(i)]);
    EXPECT_DOUBLE_EQ(doc.m_yValues.GetValue(i), kSide - 1 - 100);
  }
  EXPECT_EQ(doc.m_nLastAdded, static_cast<int>(expected.size()));
}

TEST_F(LineTraceTest, DiagonalLineIsFollowedEndToEndAboutFourteenPixelsApart) {
  Canvas canvas(kSide, kSide);
  canvas.Line(50, 350, 350, 50, 1);  // 45 degrees, rising to the right
  Load(canvas);

  ASSERT_TRUE(doc.TraceLine(CPoint(200, 200)));
  const std::vector<CPoint> points = TablePixels(doc);
  ASSERT_GE(points.size(), 20u);
  // Near an end the clipped window pulls the snap back along the line, so the walks stop a few
  // pixels short of a diagonal line's end pixels.
  EXPECT_LE(Distance(points.front(), CPoint(50, 350)), 8.0);
  EXPECT_LE(Distance(points.back(), CPoint(350, 50)), 8.0);
  int fullSteps = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_LE(std::abs(points[i].x + points[i].y - 400), 1) << "point " << i << " off the line";
    if (i == 0) continue;
    EXPECT_GT(points[i].x, points[i - 1].x) << "table not in line order at " << i;
    const double step = Distance(points[i - 1], points[i]);
    EXPECT_LE(step, 15.0);
    if (std::abs(step - 14.0) <= 1.5) ++fullSteps;
  }
  EXPECT_GE(fullSteps, static_cast<int>(points.size()) - 12);  // only the short start and ends differ
}

TEST_F(LineTraceTest, BackwardWalkStartsFromTheClickNotFromItsSnappedPosition) {
  Canvas canvas(kSide, kSide);
  canvas.Line(100, 50, 130, 50, 1);
  Load(canvas);

  // The click snaps onto the end pixel 130, where the forward walk ends at once; the backward
  // start is 145 - 15 = 130, whose window still sees the end: it snaps to 123, not 115.
  ASSERT_TRUE(doc.TraceLine(CPoint(145, 50)));
  EXPECT_EQ(TablePixels(doc), (std::vector<CPoint>{CPoint(100, 50), CPoint(101, 50), CPoint(102, 50), CPoint(105, 50),
                                                   CPoint(111, 50), CPoint(123, 50), CPoint(130, 50)}));
}

TEST_F(LineTraceTest, VerticalLineAcrossTheXAxisGivesTheSnappedClickTwice) {
  Canvas canvas(kSide, kSide);
  canvas.Line(100, 20, 100, 380, 1);
  Load(canvas);

  ASSERT_TRUE(doc.TraceLine(CPoint(103, 200)));
  EXPECT_EQ(TablePixels(doc), (std::vector<CPoint>{CPoint(100, 200), CPoint(100, 200)}));
  EXPECT_EQ(doc.m_nLastAdded, 2);
}

TEST_F(LineTraceTest, VerticalLineIsFollowedWhenTheXAxisPointsUp) {
  Canvas canvas(kSide, kSide);
  canvas.Line(100, 20, 100, 380, 1);
  InstallPicture(doc, MakeDib(canvas, 1));
  ApplyCalibration(doc, {CPoint(0, 399), CPoint(0, 0), CPoint(399, 399), 0, 0, 399, 399});
  ASSERT_TRUE(doc.EnsureColorMap());

  ASSERT_TRUE(doc.TraceLine(CPoint(103, 200)));
  const std::vector<CPoint> points = TablePixels(doc);
  // Backward walk down to the bottom end first, forward walk up to the top end last.
  EXPECT_EQ(points.front(), CPoint(100, 380));
  EXPECT_EQ(points.back(), CPoint(100, 20));
  EXPECT_GE(points.size(), 24u);
  for (CPoint p : points) EXPECT_EQ(p.x, 100);
}

TEST_F(LineTraceTest, IsolatedDotGivesAFewPointsAcrossItAlongTheXAxis) {
  Canvas canvas(kSide, kSide);
  canvas.Disc(200, 200, 6, 1);
  Load(canvas);

  ASSERT_TRUE(doc.TraceLine(CPoint(201, 199)));
  const std::vector<CPoint> points = TablePixels(doc);
  ASSERT_GE(points.size(), 3u);
  EXPECT_LE(points.size(), 12u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_LE(Distance(points[i], CPoint(200, 200)), 6.0);
    EXPECT_EQ(points[i].y, 200);
    if (i > 0) {
      EXPECT_GE(points[i].x, points[i - 1].x);
    }
  }
  EXPECT_LT(points.front().x, 200);
  EXPECT_GT(points.back().x, 200);
}

TEST_F(LineTraceTest, ClosedCurveIsFollowedAllTheWayRound) {
  constexpr int kRadius = 100;
  Canvas canvas(kSide, kSide);
  canvas.Circle(200, 200, kRadius, 1);
  Load(canvas);

  ASSERT_TRUE(doc.TraceLine(CPoint(200, 200 - kRadius)));  // the top, running along the X axis
  const std::vector<CPoint> points = TablePixels(doc);
  // The walk ends only on an exact repeat of a traced position, which may take more than one
  // round; what matters is that no part of the curve is missed.
  ASSERT_GE(points.size(), 30u);
  // Steps of about 14 pixels on a radius of 100 are 8 degrees apart: every 10-degree sector of
  // the circle holds a point.
  std::vector<bool> sectorHit(36, false);
  for (CPoint p : points) {
    const double r = Distance(p, CPoint(200, 200));
    EXPECT_GE(r, kRadius - 4.0);
    EXPECT_LE(r, kRadius + 1.0);
    const double degrees = std::atan2(p.y - 200, p.x - 200) * 180.0 / std::numbers::pi + 180.0;
    sectorHit[static_cast<std::size_t>(degrees / 10.0) % 36] = true;
  }
  EXPECT_EQ(std::count(sectorHit.begin(), sectorHit.end(), false), 0);
}

// ---- Curves that turn, or run into a frame ----

CPoint Pixel(int x, int y) { return CPoint(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)); }

// Whether some traced point lies within `tolerance` pixels of each of the given positions.
std::vector<CPoint> Missed(const std::vector<CPoint>& traced, const std::vector<CPoint>& wanted, double tolerance) {
  std::vector<CPoint> missed;
  for (CPoint w : wanted) {
    const bool hit = std::any_of(traced.begin(), traced.end(), [&](CPoint t) { return Distance(t, w) <= tolerance; });
    if (!hit) missed.push_back(w);
  }
  return missed;
}

TEST_F(LineTraceTest, LShapedLineClickedOnOneArmIsTracedOnBothSidesOfTheClick) {
  Canvas canvas(kSide, kSide);
  canvas.Line(50, 300, 300, 300, 1);  // the arm that is clicked, along the X axis
  canvas.Line(300, 300, 300, 50, 1);  // the forward walk turns up here
  Load(canvas);

  // Clicked below the line: stepping from there against the upward direction the forward walk
  // ended in would find no ink at all.
  ASSERT_TRUE(doc.TraceLine(CPoint(150, 303)));
  const std::vector<CPoint> points = TablePixels(doc);
  std::vector<CPoint> wanted;
  for (int x = 50; x <= 300; x += 10) wanted.push_back(Pixel(x, 300));
  for (int y = 60; y <= 300; y += 10) wanted.push_back(Pixel(300, y));
  EXPECT_EQ(Missed(points, wanted, 12.0), std::vector<CPoint>{});
  EXPECT_LE(Distance(points.front(), CPoint(50, 300)), 3.0);
  EXPECT_LE(Distance(points.back(), CPoint(300, 50)), 8.0);
  // Table order is line order, from the left end over the corner to the top; only the step that
  // cuts the corner is longer than 15 pixels.
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LE(Distance(points[i - 1], points[i]), 21.3) << i;
}

// A plot frame with a curve across it, as scanned graphs have; the curve meets the frame at both
// sides.
struct FramedCurveCase {
  const char* name;
  int clickX;
  bool descending;  // the curve falls from left to right, else it rises
};

void PrintTo(const FramedCurveCase& c, std::ostream* os) { *os << c.name; }

class FramedCurveTrace : public LineTraceTest, public testing::WithParamInterface<FramedCurveCase> {};

int CurveY(int x, bool descending) {
  // A gentle arc from the left side of the frame to the right one, 40..340 in x.
  const double t = (x - 40) / 300.0;
  const double y = 320.0 - 240.0 * t * t;
  return static_cast<int>(std::lround(descending ? 360.0 - y : y));
}

TEST_P(FramedCurveTrace, ClickInTheMiddleTracesBothHalves) {
  const FramedCurveCase& c = GetParam();
  Canvas canvas(kSide, kSide);
  // The frame.
  canvas.Line(40, 30, 340, 30, 1);
  canvas.Line(40, 340, 340, 340, 1);
  canvas.Line(40, 30, 40, 340, 1);
  canvas.Line(340, 30, 340, 340, 1);
  for (int x = 40; x < 340; ++x) canvas.Line(x, CurveY(x, c.descending), x + 1, CurveY(x + 1, c.descending), 1);
  Load(canvas);

  ASSERT_TRUE(doc.TraceLine(Pixel(c.clickX, CurveY(c.clickX, c.descending))));
  std::vector<CPoint> wanted;
  for (int x = 50; x <= 330; x += 10) wanted.push_back(Pixel(x, CurveY(x, c.descending)));
  EXPECT_EQ(Missed(TablePixels(doc), wanted, 12.0), std::vector<CPoint>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, FramedCurveTrace,
                         testing::Values(FramedCurveCase{"RisingClickedMidway", 190, false},
                                         FramedCurveCase{"RisingClickedLeftOfMiddle", 120, false},
                                         FramedCurveCase{"FallingClickedMidway", 190, true},
                                         FramedCurveCase{"FallingClickedRightOfMiddle", 260, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- The direction rule and the list ----

CTraceList ListOf(std::initializer_list<CPoint> points) {
  CTraceList list;
  for (CPoint p : points) list.AddTail(p);
  return list;
}

TEST(TraceDirection, FollowsTheTwoNewestPointsAtEitherEnd) {
  CLumbraDoc doc;
  ApplyCalibration(doc, {CPoint(100, 100), CPoint(200, 0), CPoint(0, 0), 0, 0, 1, 1});  // X 45 degrees up
  constexpr double kPi = std::numbers::pi;

  EXPECT_DOUBLE_EQ(doc.GetXAxisAngle(), kPi / 4);
  EXPECT_DOUBLE_EQ(doc.GetTraceDirection(CTraceList(), +1), kPi / 4);
  EXPECT_DOUBLE_EQ(doc.GetTraceDirection(ListOf({CPoint(5, 5)}), -1), kPi / 4);

  const CTraceList list = ListOf({CPoint(10, 10), CPoint(20, 10), CPoint(20, 0)});
  EXPECT_DOUBLE_EQ(doc.GetTraceDirection(list, +1), kPi / 2);  // (20,10) -> (20,0): straight up
  // At the head: from (10,10) back towards (20,10), to the right; the backward step goes left.
  EXPECT_DOUBLE_EQ(doc.GetTraceDirection(list, -1), 0.0);
  // From the head (30,0) back towards (20,10): down and to the left.
  EXPECT_DOUBLE_EQ(doc.GetTraceDirection(ListOf({CPoint(30, 0), CPoint(20, 10)}), -1), -3 * kPi / 4);
  // The repeated first backward point.
  EXPECT_EQ(doc.GetTraceDirection(ListOf({CPoint(7, 7), CPoint(7, 7)}), -1), 0.0);
  EXPECT_EQ(doc.GetTraceDirection(ListOf({CPoint(7, 7), CPoint(7, 7)}), +1), 0.0);
}

TEST(TraceList, KeepsLineOrderAndAnswersMembershipOfBothCoordinates) {
  CLumbraDoc doc;
  CTraceList list;
  list.AddTail(CPoint(5, 6));
  list.AddHead(CPoint(-1, 2));
  list.AddTail(CPoint(7, -32768));
  EXPECT_EQ(std::vector<CPoint>(list.begin(), list.end()),
            (std::vector<CPoint>{CPoint(-1, 2), CPoint(5, 6), CPoint(7, -32768)}));
  EXPECT_TRUE(doc.IsInTrace(list, CPoint(-1, 2)));
  EXPECT_TRUE(doc.IsInTrace(list, CPoint(7, -32768)));
  EXPECT_FALSE(doc.IsInTrace(list, CPoint(2, -1)));
  EXPECT_FALSE(doc.IsInTrace(list, CPoint(6, 5)));
  EXPECT_FALSE(doc.IsInTrace(list, CPoint(5, 7)));
  EXPECT_FALSE(doc.IsInTrace(CTraceList(), CPoint(0, 0)));
}

}  // namespace
