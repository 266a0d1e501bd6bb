#include "analysis/exact_follow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

DrawingPath Stroke(std::vector<DrawingPoint> points, BYTE red = 0, BYTE blue = 0, double width = 1.0) {
  DrawingPath p;
  p.paint = PaintKind::kStroke;
  p.subpaths.push_back({std::move(points), false});
  p.red = red;
  p.blue = blue;
  p.width = width;
  p.clip = {0.0, 0.0, 400.0, 300.0};
  // The page's own coordinates start at its corner.
  p.originX = -0.5;
  p.originY = 299.5;
  return p;
}

// A closed shape about (cx, cy), moved there, as a program that draws each marker alike does.
DrawingPath Marker(double cx, double cy, const std::vector<DrawingPoint>& shape, PaintKind paint = PaintKind::kFill,
                   BYTE red = 200) {
  DrawingPath p;
  p.paint = paint;
  DrawingSubpath s;
  for (const DrawingPoint& q : shape) s.points.push_back({cx + q.x, cy + q.y, q.control});
  s.points.push_back(s.points.front());
  s.closed = true;
  p.subpaths.push_back(std::move(s));
  p.red = red;
  p.width = 1.0;
  p.clip = {0.0, 0.0, 400.0, 300.0};
  p.originX = cx;
  p.originY = cy;
  return p;
}

const std::vector<DrawingPoint> kSquare = {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}};
// A triangle whose box centre is not its centroid: the centroid lies a third of the way up.
const std::vector<DrawingPoint> kTriangle = {{0, -6}, {6, 3}, {-6, 3}};

PageDrawing Page(std::vector<DrawingPath> paths, std::vector<DrawingWord> words = {}) {
  PageDrawing d;
  d.width = 400;
  d.height = 300;
  d.paths = std::move(paths);
  d.words = std::move(words);
  return d;
}

std::vector<std::pair<double, double>> Pairs(const std::vector<PixelPosition>& points) {
  std::vector<std::pair<double, double>> out;
  for (const PixelPosition& p : points) out.emplace_back(p.x, p.y);
  return out;
}

using Points = std::vector<std::pair<double, double>>;

TEST(ExactFollowCurveTest, TheClickedStrokeGivesItsOwnVerticesInOrder) {
  const PageDrawing d = Page({Stroke({{10, 100}, {50, 80.25}, {90, 120.5}, {130, 60}})});
  const ExactFollowResult r = ExactFollowCurve(d, {70, 100.5}, nullptr);
  EXPECT_EQ(r.kind, ExactKind::kLine);
  EXPECT_EQ(Pairs(r.points), (Points{{10, 100}, {50, 80.25}, {90, 120.5}, {130, 60}}));
}

TEST(ExactFollowCurveTest, ControlPointsAndVerticesOutsideTheClipBoxAreLeftOut) {
  DrawingPath p = Stroke({{-20, 100}, {10, 100}, {20, 90, true}, {30, 90, true}, {40, 100}, {60, 100}, {450, 100}});
  p.clip = {0, 0, 100, 200};
  const ExactFollowResult r = ExactFollowCurve(Page({p}), {50, 101}, nullptr);
  EXPECT_EQ(Pairs(r.points), (Points{{10, 100}, {40, 100}, {60, 100}}));
}

TEST(ExactFollowCurveTest, SubpathsFollowEachOtherAndAPathInPiecesIsJoinedWhereItsPiecesMeet) {
  DrawingPath twoParts = Stroke({{10, 50}, {20, 50}});
  twoParts.subpaths.push_back({{{40, 50}, {50, 50}}, false});
  const PageDrawing pieces =
      Page({Stroke({{100, 10}, {110, 20}}), Stroke({{110, 20}, {120, 10}}), Stroke({{90, 20}, {100, 10}}), twoParts});
  EXPECT_EQ(Pairs(ExactFollowCurve(pieces, {115, 15}, nullptr).points),
            (Points{{90, 20}, {100, 10}, {110, 20}, {120, 10}}));
  EXPECT_EQ(Pairs(ExactFollowCurve(pieces, {45, 50}, nullptr).points),
            (Points{{10, 50}, {20, 50}, {40, 50}, {50, 50}}));
}

TEST(ExactFollowCurveTest, NothingIsFoundAwayFromEveryPathOrWhereThePixelsShowAnotherColour) {
  // A large fill (the plot's background) is under every click: never the curve.
  DrawingPath background =
      Marker(200, 150, {{-190, -140}, {190, -140}, {190, 140}, {-190, 140}}, PaintKind::kFill, 255);
  const PageDrawing d = Page({background, Stroke({{10, 100}, {130, 100}})});
  EXPECT_EQ(ExactFollowCurve(d, {70, 110}, nullptr).kind, ExactKind::kNone);
  EXPECT_EQ(ExactFollowCurve(d, {70, 101}, nullptr).kind, ExactKind::kLine);
  // Something painted over the stroke (a picture in the page) shows white there.
  const DrawnColorAt white = [](int, int) { return std::optional<CurveRgb>(CurveRgb{255, 255, 255}); };
  EXPECT_EQ(ExactFollowCurve(d, {70, 101}, white).kind, ExactKind::kNone);
  const DrawnColorAt black = [](int, int) { return std::optional<CurveRgb>(CurveRgb{20, 20, 20}); };
  EXPECT_EQ(ExactFollowCurve(d, {70, 101}, black).kind, ExactKind::kLine);
}

TEST(ExactFollowCurveTest, OfTwoStrokesTheNearerOneIsTaken) {
  const PageDrawing d = Page({Stroke({{10, 100}, {130, 100}}, 0, 200), Stroke({{10, 103}, {130, 103}}, 200, 0)});
  EXPECT_EQ(ExactFollowCurve(d, {70, 102.8}, nullptr).points.front().y, 103);
  EXPECT_EQ(ExactFollowCurve(d, {70, 100.4}, nullptr).points.front().y, 100);
}

TEST(ExactFollowCurveTest, AMarkerGivesEveryMarkerOfItsShapeAndColourButTheLegendsSample) {
  std::vector<DrawingPath> paths = {Marker(50, 50, kSquare), Marker(100, 60, kSquare), Marker(150, 70, kSquare),
                                    // Another colour, and another shape: other series.
                                    Marker(200, 80, kSquare, PaintKind::kFill, 10), Marker(250, 90, kTriangle),
                                    // The legend's sample, with its label after it.
                                    Marker(320, 20, kSquare)};
  const std::vector<DrawingWord> words = {{"series", {335, 12, 380, 28}, 12, 24},
                                          // A tick label beside a marker is no legend.
                                          {"0.5", {30, 42, 44, 58}, 12, 54}};
  const ExactFollowResult r = ExactFollowCurve(Page(paths, words), {101, 61}, nullptr);
  EXPECT_EQ(r.kind, ExactKind::kMarkers);
  EXPECT_EQ(Pairs(r.points), (Points{{50, 50}, {100, 60}, {150, 70}}));
}

TEST(ShapeCentroidTest, IsTheCentreOfTheAreaNotOfTheBox) {
  DrawingPath triangle = Marker(100, 100, kTriangle);
  const PixelPosition c = ShapeCentroid(triangle);
  EXPECT_NEAR(c.x, 100.0, 1e-12);
  EXPECT_NEAR(c.y, 100.0, 1e-12);  // the box's centre is at 98.5
  // Drawn in the page's own coordinates, the marker's point is its centroid.
  triangle.originX = -0.5;
  triangle.originY = 299.5;
  EXPECT_NEAR(MarkerPoint(triangle).y, 100.0, 1e-12);
  // Drawn about its point, whatever the shape, the point is where it was moved.
  DrawingPath moved = Marker(100, 100, kTriangle);
  moved.originY = 98.5;
  EXPECT_EQ(MarkerPoint(moved).y, 98.5);
}

TEST(ShapeCentroidTest, ACircleOfBezierArcsHasItsCentre) {
  // Four arcs of radius 5 about (40.25, 60.75), as PDF writers draw circles.
  constexpr double k = 0.5523 * 5;
  const double cx = 40.25, cy = 60.75;
  DrawingPath circle = Marker(cx, cy,
                              {{5, 0},
                               {5, k, true},
                               {k, 5, true},
                               {0, 5},
                               {-k, 5, true},
                               {-5, k, true},
                               {-5, 0},
                               {-5, -k, true},
                               {-k, -5, true},
                               {0, -5},
                               {k, -5, true},
                               {5, -k, true}},
                              PaintKind::kStroke);
  circle.originX = 0;
  circle.originY = 0;
  const PixelPosition c = ShapeCentroid(circle);
  EXPECT_NEAR(c.x, cx, 1e-9);
  EXPECT_NEAR(c.y, cy, 1e-9);
  // A click inside the open circle takes it as a marker.
  const std::optional<PixelPosition> centre = ExactMarkerCentre(Page({circle}), {cx + 1, cy}, nullptr);
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(centre->x, cx, 1e-9);
}

TEST(ExactMarkerCentreTest, NoneOnALineOrAwayFromEveryMarker) {
  const PageDrawing d = Page({Stroke({{10, 100}, {130, 100}}), Marker(200, 200, kSquare)});
  EXPECT_FALSE(ExactMarkerCentre(d, {70, 100}, nullptr).has_value());
  EXPECT_FALSE(ExactMarkerCentre(d, {250, 250}, nullptr).has_value());
  const std::optional<PixelPosition> c = ExactMarkerCentre(d, {202, 199}, nullptr);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->x, 200);
  EXPECT_EQ(c->y, 200);
}

}  // namespace
