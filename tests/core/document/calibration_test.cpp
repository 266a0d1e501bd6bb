#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "document/calibration_file.h"
#include "document/lumbra_doc.h"

namespace {

// Each calibration below is given to the document as the clicks and Plot Axes Settings leave it
// (ApplyCalibration: the fields, then ComputeAxisAngles).
// The standard plot: origin (100, 400) = (0, 0), X limit (500, 400) = 10, Y limit (100, 0) = 100.
const AxisCalibration kLinear{{100, 400}, {500, 400}, {100, 0}, 0, 0, 10, 100};
const AxisCalibration kLogX{{100, 400}, {500, 400}, {100, 0}, 1, 0, 1000, 100, true, false};
// 45 degrees up, with a perpendicular Y axis up-left: both limits carry the value 1.
const AxisCalibration kRotated{{100, 100}, {200, 0}, {0, 0}, 0, 0, 1, 1};
const AxisCalibration kXOnOrigin{{100, 400}, {100, 400}, {100, 0}, 0, 0, 10, 100};
const AxisCalibration kYOnOrigin{{100, 400}, {500, 400}, {100, 400}, 0, 0, 10, 100};

struct ForwardCase {
  const char* name;
  AxisCalibration calibration;
  CPoint pixel;
  double x, y;
};

void PrintTo(const ForwardCase& c, std::ostream* os) { *os << c.name; }

const ForwardCase kForwardCases[] = {
    {"linear_midpoint", kLinear, {300, 200}, 5.0, 50.0},
    {"linear_origin", kLinear, {100, 400}, 0.0, 0.0},
    {"linear_beyond_limits", kLinear, {700, -200}, 15.0, 150.0},
    {"log_x_midpoint", kLogX, {300, 200}, 31.6227766016838, 50.0},
    {"log_x_limit", kLogX, {500, 400}, 1000.0, 0.0},
    // The rotated axes: (150, 50) lies half way along X and on the X axis.
    {"rotated_half_along_x", kRotated, {150, 50}, 0.5, 0.0},
    {"rotated_on_y_limit", kRotated, {0, 0}, 0.0, 1.0},
    // X limit moved 3 pixels right of the origin: 3 pixels give the full X value.
    {"x_limit_on_origin", kXOnOrigin, {103, 400}, 10.0, 0.0},
    // Y limit moved 3 pixels below the origin: a click above the origin gives negative Y.
    {"y_limit_on_origin_up_is_negative", kYOnOrigin, {100, 397}, 0.0, -100.0},
};

class PixelToPlotTest : public testing::TestWithParam<ForwardCase> {};

TEST_P(PixelToPlotTest, ConvertsPixelToPlotCoordinates) {
  const ForwardCase& c = GetParam();
  CLumbraDoc doc;
  ApplyCalibration(doc, c.calibration);
  double x = -1, y = -1;
  doc.PixelToPlot(c.pixel, &x, &y);
  EXPECT_NEAR(x, c.x, 1e-9 * std::max(1.0, std::abs(c.x)));
  EXPECT_NEAR(y, c.y, 1e-9 * std::max(1.0, std::abs(c.y)));
}

INSTANTIATE_TEST_SUITE_P(Examples, PixelToPlotTest, testing::ValuesIn(kForwardCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ComputeAxisAngles, MeasuresEachAxisDirection) {
  CLumbraDoc doc;
  ApplyCalibration(doc, kLinear);
  EXPECT_DOUBLE_EQ(doc.m_dCosX, 1.0);
  EXPECT_DOUBLE_EQ(doc.m_dSinX, 0.0);
  EXPECT_NEAR(doc.m_dCosY, 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(doc.m_dSinY, 1.0);

  ApplyCalibration(doc, kRotated);
  EXPECT_NEAR(doc.m_dCosX, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(doc.m_dSinX, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(doc.m_dCosY, -std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(doc.m_dSinY, std::sqrt(0.5), 1e-15);
}

TEST(ComputeAxisAngles, LengthensALimitClickedOnTheOrigin) {
  CLumbraDoc doc;
  ApplyCalibration(doc, kXOnOrigin);
  EXPECT_EQ(doc.m_ptXLimit, CPoint(103, 400));
  EXPECT_DOUBLE_EQ(doc.m_dCosX, 1.0);  // theta X = 0
  EXPECT_DOUBLE_EQ(doc.m_dSinX, 0.0);

  ApplyCalibration(doc, kYOnOrigin);
  EXPECT_EQ(doc.m_ptYLimit, CPoint(100, 403));
  EXPECT_DOUBLE_EQ(std::atan2(doc.m_dSinY, doc.m_dCosY), -std::numbers::pi / 2);
}

struct InverseCase {
  const char* name;
  AxisCalibration calibration;
  double x, y;
  CPoint pixel;
};

void PrintTo(const InverseCase& c, std::ostream* os) { *os << c.name; }

// kUnit: one pixel per unit on both axes, so the quotients of the rounding rule are the values.
const AxisCalibration kUnit{{100, 400}, {110, 400}, {100, 390}, 0, 0, 10, 10};

const InverseCase kInverseCases[] = {
    {"linear_midpoint", kLinear, 5.0, 50.0, {300, 200}},
    {"log_x_midpoint", kLogX, 31.6227766016838, 50.0, {300, 200}},
    {"rotated_half_along_x", kRotated, 0.5, 0.0, {150, 50}},
    // Rounding: halves go up, but a quotient below -0.5 moves toward zero.
    {"round_2_5_up", kUnit, 2.5, 0.0, {103, 400}},
    {"round_3_5_up", kUnit, 3.5, 0.0, {104, 400}},
    {"round_minus_0_4_to_0", kUnit, -0.4, 0.0, {100, 400}},
    {"round_minus_2_4_to_minus_1", kUnit, -2.4, 0.0, {99, 400}},
    {"round_minus_2_5_to_minus_2", kUnit, -2.5, 0.0, {98, 400}},
    {"round_minus_2_7_to_minus_2", kUnit, -2.7, 0.0, {98, 400}},
    {"round_y_minus_2_7", kUnit, 0.0, -2.7, {100, 402}},
    // Far outside the plot: clamped to 16 bits instead of wrapping around.
    {"clamped_right", kUnit, 1e9, 0.0, {32767, 400}},
    {"clamped_left", kUnit, -1e9, 0.0, {-32768, 400}},
    {"clamped_below", kUnit, 0.0, -1e9, {100, 32767}},
    // A non-positive value on a log axis is infinitely far toward the origin side.
    {"log_zero_clamped_left", kLogX, 0.0, 50.0, {-32768, 200}},
    {"log_negative_clamped_left", kLogX, -5.0, 50.0, {-32768, 200}},
};

class PlotToPixelTest : public testing::TestWithParam<InverseCase> {};

TEST_P(PlotToPixelTest, PlacesTheMarker) {
  const InverseCase& c = GetParam();
  CLumbraDoc doc;
  ApplyCalibration(doc, c.calibration);
  doc.m_xValues.AddValue(c.x);
  doc.m_yValues.AddValue(c.y);
  doc.m_pixelPositions.Add(CPoint());
  EXPECT_EQ(doc.PlotToPixel(0), c.pixel);
}

INSTANTIATE_TEST_SUITE_P(Examples, PlotToPixelTest, testing::ValuesIn(kInverseCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PlotToPixel, ParallelAxesUseTheSmallDenominatorAndStayInRange) {
  CLumbraDoc doc;
  // Both axes along the screen's X direction.
  ApplyCalibration(doc, {{100, 400}, {500, 400}, {300, 400}, 0, 0, 10, 100});
  doc.m_xValues.AddValue(5);
  doc.m_yValues.AddValue(50);
  // D = 0.000001: NX is 0, NY / D is -1e11, so the marker lands at the bottom limit without wrapping.
  EXPECT_EQ(doc.PlotToPixel(0), CPoint(100, 32767));
}

TEST(Transformations, LeaveTheCalibrationBitForBitUnchanged) {
  CLumbraDoc doc;
  ApplyCalibration(doc, kLogX);
  doc.m_xValues.AddValue(31.6);
  doc.m_yValues.AddValue(50);
  doc.m_pixelPositions.Add(CPoint());
  CLumbraDoc before;
  ApplyCalibration(before, kLogX);
  double x, y;
  doc.PixelToPlot(CPoint(300, 200), &x, &y);
  doc.RebuildPixelPositions();
  const double fields[][2] = {{doc.m_dOriginX, before.m_dOriginX}, {doc.m_dXLimit, before.m_dXLimit},
                              {doc.m_dOriginY, before.m_dOriginY}, {doc.m_dYLimit, before.m_dYLimit},
                              {doc.m_dCosX, before.m_dCosX},       {doc.m_dSinY, before.m_dSinY}};
  for (const auto& f : fields) EXPECT_EQ(std::memcmp(&f[0], &f[1], sizeof(double)), 0);
  EXPECT_EQ(doc.m_ptOrigin, before.m_ptOrigin);
  EXPECT_EQ(doc.m_ptXLimit, before.m_ptXLimit);
  EXPECT_EQ(doc.m_bXLog, TRUE);
}

TEST(RebuildPixelPositions, RecomputesEveryMarkerFromTheValues) {
  CLumbraDoc doc;
  ApplyCalibration(doc, kLinear);
  const double values[][2] = {{5, 50}, {0, 0}, {10, 100}};
  for (const auto& v : values) {
    doc.m_xValues.AddValue(v[0]);
    doc.m_yValues.AddValue(v[1]);
    doc.m_pixelPositions.Add(CPoint(1, 1));
  }
  doc.RebuildPixelPositions();
  ASSERT_EQ(doc.m_pixelPositions.GetSize(), 3);
  EXPECT_EQ(doc.m_pixelPositions.GetAt(0), CPoint(300, 200));
  EXPECT_EQ(doc.m_pixelPositions.GetAt(1), CPoint(100, 400));
  EXPECT_EQ(doc.m_pixelPositions.GetAt(2), CPoint(500, 0));
}

// Axes that are not at right angles: each coordinate is the perpendicular projection of the click
// onto its own axis, not the share of that axis in a split of the click along both axes.
//
// kSkewed: X along the screen's x, 400 pixels for 0..10; Y leaning right by (70, 397), about 80
// degrees from X, for 0..100. So tX = 400 dx / 400^2 = dx / 400 and tY = (70 dx + 397 dy) / 162509.
const AxisCalibration kSkewed{{100, 400}, {500, 400}, {170, 3}, 0, 0, 10, 100};
// The same geometry mirrored: Y leaning left by (-70, 397), 100 degrees from X.
const AxisCalibration kSkewedLeft{{300, 400}, {700, 400}, {230, 3}, 0, 0, 10, 100};
// X tilted up by (397, 70), about 10 degrees; Y straight up, 80 degrees from X.
const AxisCalibration kTiltedX{{100, 400}, {497, 330}, {100, 0}, 0, 0, 10, 100};
// kSkewed with a log Y axis from 1 to 1000.
const AxisCalibration kSkewedLogY{{100, 400}, {500, 400}, {170, 3}, 0, 1, 10, 1000, false, true};

const ForwardCase kSkewedCases[] = {
    // On the Y axis: a split along both axes would give X = 0; the projection gives
    // tX = 70 / 400 = 0.175, X = 1.75.
    {"skewed_y_limit", kSkewed, {170, 3}, 1.75, 100.0},
    // On the X axis: tY = 70 * 200 / 162509, so Y = 1400000 / 162509 instead of 0.
    {"skewed_on_x_axis", kSkewed, {300, 400}, 5.0, 1400000.0 / 162509.0},
    // Straight above the origin: tX = 0 (X stays 0), tY = 397 * 397 / 162509.
    {"skewed_straight_up", kSkewed, {100, 3}, 0.0, 100.0 * 157609.0 / 162509.0},
    {"skewed_left_y_limit", kSkewedLeft, {230, 3}, -1.75, 100.0},
    {"skewed_left_on_x_axis", kSkewedLeft, {500, 400}, 5.0, -1400000.0 / 162509.0},
    // Tilted X: the Y limit (0, 400 up) lies at tX = 400 * 70 / 162509 along X.
    {"tilted_x_y_limit", kTiltedX, {100, 0}, 280000.0 / 162509.0, 100.0},
    // The X limit at tY = 70 * 400 / 160000 = 0.175 up the Y axis.
    {"tilted_x_x_limit", kTiltedX, {497, 330}, 10.0, 17.5},
    // Log Y from 1 to 1000: tY = 1 gives 1000; on the X axis tY = 14000 / 162509, Y = 10^(3 tY).
    {"skewed_log_y_limit", kSkewedLogY, {170, 3}, 1.75, 1000.0},
    {"skewed_log_y_on_x_axis", kSkewedLogY, {300, 400}, 5.0, 1.8132063213447613},
};

INSTANTIATE_TEST_SUITE_P(SkewedAxes, PixelToPlotTest, testing::ValuesIn(kSkewedCases),
                         [](const auto& row) { return std::string(row.param.name); });

// An axis's pixel vector with "up" positive, as the transformation takes its differences.
struct Vec {
  double x, y;
};
Vec AxisVector(CPoint origin, CPoint limit) { return {double(limit.x - origin.x), double(origin.y - limit.y)}; }

// Plot value at the fraction t of an axis from a (origin value) to b (limit value).
double Interpolate(double a, double b, bool log, double t) {
  return log ? std::pow(10.0, std::log10(a) + t * (std::log10(b) - std::log10(a))) : a + t * (b - a);
}

// The value of each coordinate worked out from the geometry alone: the click's offset projected
// perpendicularly onto the axis vector, as a fraction of that vector's length (dot / |v|^2).
void ExpectedPlot(const AxisCalibration& c, CPoint pixel, double* x, double* y) {
  const Vec d{double(pixel.x - c.origin.x), double(c.origin.y - pixel.y)};
  const Vec vx = AxisVector(c.origin, c.xLimit);
  const Vec vy = AxisVector(c.origin, c.yLimit);
  const double tx = (d.x * vx.x + d.y * vx.y) / (vx.x * vx.x + vx.y * vx.y);
  const double ty = (d.x * vy.x + d.y * vy.y) / (vy.x * vy.x + vy.y * vy.y);
  *x = Interpolate(c.originX, c.xLimitValue, c.xLog, tx);
  *y = Interpolate(c.originY, c.yLimitValue, c.yLog, ty);
}

struct NamedCalibration {
  const char* name;
  AxisCalibration calibration;
};

void PrintTo(const NamedCalibration& c, std::ostream* os) { *os << c.name; }

const NamedCalibration kVariedCalibrations[] = {
    {"linear", kLinear},
    {"log_x", kLogX},
    {"log_y", {{100, 400}, {500, 400}, {100, 0}, 0, 0.1, 10, 1000, false, true}},
    {"log_log", {{60, 380}, {560, 380}, {60, 30}, 1, 10, 1e5, 1e4, true, true}},
    {"rotated_45", kRotated},
    // A scan turned by about 7 degrees, axes still at right angles, log Y.
    {"rotated_scan_log_y", {{80, 420}, {477, 371}, {31, 23}, 0, 0.01, 50, 100, false, true}},
    {"skewed_80", kSkewed},
    {"skewed_100", kSkewedLeft},
    {"tilted_x_80", kTiltedX},
    {"skewed_80_log_y", kSkewedLogY},
    {"skewed_80_log_log", {{100, 400}, {500, 400}, {170, 3}, 0.5, 2, 5000, 2e6, true, true}},
    // Values falling toward the origin on both axes.
    {"reversed_values", {{100, 400}, {500, 400}, {100, 0}, 10, 100, -10, -100}},
};

// Pixels all over the picture, on both sides of the origin in x and y.
std::vector<CPoint> Pixels() {
  std::vector<CPoint> pixels;
  for (int py = -37; py <= 600; py += 53) {
    for (int px = -41; px <= 700; px += 59) pixels.push_back(CPoint::Wrap(px, py));
  }
  return pixels;
}

class TransformationTest : public testing::TestWithParam<NamedCalibration> {};

TEST_P(TransformationTest, PixelToPlotIsThePerpendicularProjectionOntoEachAxis) {
  const AxisCalibration& c = GetParam().calibration;
  CLumbraDoc doc;
  ApplyCalibration(doc, c);
  for (CPoint pixel : Pixels()) {
    double x = 0, y = 0, wantX = 0, wantY = 0;
    doc.PixelToPlot(pixel, &x, &y);
    ExpectedPlot(c, pixel, &wantX, &wantY);
    EXPECT_NEAR(x, wantX, 1e-9 * std::max(1.0, std::abs(wantX))) << pixel.x << ", " << pixel.y;
    EXPECT_NEAR(y, wantY, 1e-9 * std::max(1.0, std::abs(wantY))) << pixel.x << ", " << pixel.y;
  }
}

TEST_P(TransformationTest, PlotToPixelTakesEveryPixelBack) {
  const AxisCalibration& c = GetParam().calibration;
  CLumbraDoc doc;
  ApplyCalibration(doc, c);
  const std::vector<CPoint> pixels = Pixels();
  for (CPoint pixel : pixels) {
    double x = 0, y = 0;
    doc.PixelToPlot(pixel, &x, &y);
    doc.m_xValues.AddValue(x);
    doc.m_yValues.AddValue(y);
    doc.m_pixelPositions.Add(CPoint());
  }
  for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
    // The marker's offset from the origin is rounded by truncating offset + 0.5, so a whole
    // negative offset -n comes back as -n + 1 (one pixel toward the origin); others exactly.
    const int dx = pixels[i].x - c.origin.x;
    const int dy = c.origin.y - pixels[i].y;
    const CPoint want = CPoint::Wrap(c.origin.x + (dx >= 0 ? dx : dx + 1), c.origin.y - (dy >= 0 ? dy : dy + 1));
    EXPECT_EQ(doc.PlotToPixel(i), want) << "from " << pixels[i].x << ", " << pixels[i].y;
  }
}

INSTANTIATE_TEST_SUITE_P(Varied, TransformationTest, testing::ValuesIn(kVariedCalibrations),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
