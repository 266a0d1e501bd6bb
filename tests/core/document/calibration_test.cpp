#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <ostream>
#include <string>

#include "document/lumbra_doc.h"

namespace {

struct Calibration {
  CPoint origin, xLimit, yLimit;
  double originX, originY, xLimitValue, yLimitValue;
  BOOL xLog = FALSE;
  BOOL yLog = FALSE;
};

void Apply(CLumbraDoc& doc, const Calibration& c) {
  doc.m_ptOrigin = c.origin;
  doc.m_ptXLimit = c.xLimit;
  doc.m_ptYLimit = c.yLimit;
  doc.m_dOriginX = c.originX;
  doc.m_dOriginY = c.originY;
  doc.m_dXLimit = c.xLimitValue;
  doc.m_dYLimit = c.yLimitValue;
  doc.m_bXLog = c.xLog;
  doc.m_bYLog = c.yLog;
  doc.ComputeAxisAngles();
}

// The standard plot: origin (100, 400) = (0, 0), X limit (500, 400) = 10, Y limit (100, 0) = 100.
const Calibration kLinear{{100, 400}, {500, 400}, {100, 0}, 0, 0, 10, 100};
const Calibration kLogX{{100, 400}, {500, 400}, {100, 0}, 1, 0, 1000, 100, TRUE, FALSE};
// 45 degrees up, with a perpendicular Y axis up-left: both limits carry the value 1.
const Calibration kRotated{{100, 100}, {200, 0}, {0, 0}, 0, 0, 1, 1};
const Calibration kXOnOrigin{{100, 400}, {100, 400}, {100, 0}, 0, 0, 10, 100};
const Calibration kYOnOrigin{{100, 400}, {500, 400}, {100, 400}, 0, 0, 10, 100};

struct ForwardCase {
  const char* name;
  Calibration calibration;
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
  Apply(doc, c.calibration);
  double x = -1, y = -1;
  doc.PixelToPlot(c.pixel, &x, &y);
  EXPECT_NEAR(x, c.x, 1e-9 * std::max(1.0, std::abs(c.x)));
  EXPECT_NEAR(y, c.y, 1e-9 * std::max(1.0, std::abs(c.y)));
}

INSTANTIATE_TEST_SUITE_P(Examples, PixelToPlotTest, testing::ValuesIn(kForwardCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ComputeAxisAngles, MeasuresEachAxisDirection) {
  CLumbraDoc doc;
  Apply(doc, kLinear);
  EXPECT_DOUBLE_EQ(doc.m_dCosX, 1.0);
  EXPECT_DOUBLE_EQ(doc.m_dSinX, 0.0);
  EXPECT_NEAR(doc.m_dCosY, 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(doc.m_dSinY, 1.0);

  Apply(doc, kRotated);
  EXPECT_NEAR(doc.m_dCosX, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(doc.m_dSinX, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(doc.m_dCosY, -std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(doc.m_dSinY, std::sqrt(0.5), 1e-15);
}

TEST(ComputeAxisAngles, LengthensALimitClickedOnTheOrigin) {
  CLumbraDoc doc;
  Apply(doc, kXOnOrigin);
  EXPECT_EQ(doc.m_ptXLimit, CPoint(103, 400));
  EXPECT_DOUBLE_EQ(doc.m_dCosX, 1.0);  // theta X = 0
  EXPECT_DOUBLE_EQ(doc.m_dSinX, 0.0);

  Apply(doc, kYOnOrigin);
  EXPECT_EQ(doc.m_ptYLimit, CPoint(100, 403));
  EXPECT_DOUBLE_EQ(std::atan2(doc.m_dSinY, doc.m_dCosY), -std::numbers::pi / 2);
}

struct InverseCase {
  const char* name;
  Calibration calibration;
  double x, y;
  CPoint pixel;
};

void PrintTo(const InverseCase& c, std::ostream* os) { *os << c.name; }

// kUnit: one pixel per unit on both axes, so the quotients of the rounding rule are the values.
const Calibration kUnit{{100, 400}, {110, 400}, {100, 390}, 0, 0, 10, 10};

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
  Apply(doc, c.calibration);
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
  Apply(doc, {{100, 400}, {500, 400}, {300, 400}, 0, 0, 10, 100});
  doc.m_xValues.AddValue(5);
  doc.m_yValues.AddValue(50);
  // D = 0.000001: NX is 0, NY / D is -1e11, so the marker lands at the bottom limit without wrapping.
  EXPECT_EQ(doc.PlotToPixel(0), CPoint(100, 32767));
}

TEST(Transformations, LeaveTheCalibrationBitForBitUnchanged) {
  CLumbraDoc doc;
  Apply(doc, kLogX);
  doc.m_xValues.AddValue(31.6);
  doc.m_yValues.AddValue(50);
  doc.m_pixelPositions.Add(CPoint());
  CLumbraDoc before;
  Apply(before, kLogX);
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
  Apply(doc, kLinear);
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

}  // namespace
