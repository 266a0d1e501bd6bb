#include "analysis/axes/axes_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/core/analysis/axes/axes_test_plot.h"

namespace {

struct TickCase {
  const char* name;
  TestTicks ticks;
  TickMark::Kind kind;
};

const TickCase kTickCases[] = {
    {"outside_marks", TestTicks::kOutside, TickMark::Kind::kOutside},
    {"inside_marks", TestTicks::kInside, TickMark::Kind::kInside},
    {"grid_lines_where_there_are_no_marks", TestTicks::kGrid, TickMark::Kind::kGrid},
};

class FindTicksTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(FindTicksTest, FindsTheFrameAndEveryTickOfBothAxes) {
  const TestPlot plot = DrawTestPlot(GetParam().ticks);
  const auto frame = FindAxesFrame(plot.picture);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->left, 50);
  EXPECT_EQ(frame->leftInner, 51);
  EXPECT_EQ(frame->bottom, 250);
  EXPECT_EQ(frame->bottomInner, 249);
  EXPECT_EQ(frame->right, 350);
  EXPECT_EQ(frame->top, 30);
  std::vector<double> xs, ys;
  for (const TickMark& t : FindTicks(plot.picture, *frame, FrameAxis::kBottom)) {
    EXPECT_EQ(t.kind, GetParam().kind);
    xs.push_back(t.position);
  }
  for (const TickMark& t : FindTicks(plot.picture, *frame, FrameAxis::kLeft)) ys.push_back(t.position);
  // The frame's own side lines stand where the end ticks are; inside, they are taken as ticks.
  for (double x : {150.0, 250.0}) {
    EXPECT_NE(std::find_if(xs.begin(), xs.end(), [&](double v) { return std::abs(v - x) < 0.01; }), xs.end()) << x;
  }
  for (double y : {180.0, 110.0}) {
    EXPECT_NE(std::find_if(ys.begin(), ys.end(), [&](double v) { return std::abs(v - y) < 0.01; }), ys.end()) << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FindTicksTest, ::testing::ValuesIn(kTickCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FindTicksTest, AnAntialiasedTickBetweenTwoColumnsIsFoundBetweenThem) {
  TestPlot plot = DrawTestPlot(TestTicks::kOutside);
  plot.Fill(200, 251, 200, 256, 100);
  plot.Fill(201, 251, 201, 256, 100);
  const auto frame = FindAxesFrame(plot.picture);
  ASSERT_TRUE(frame);
  bool found = false;
  for (const TickMark& t : FindTicks(plot.picture, *frame, FrameAxis::kBottom))
    found |= std::abs(t.position - 200.5) < 0.01;
  EXPECT_TRUE(found);
}

TEST(FindPlotFrameTest, NoFrameOnBlankPaperOrOnLinesThatDoNotMeet) {
  TestPlot blank{{400, 300, std::vector<std::uint8_t>(400 * 300, 255)}};
  EXPECT_FALSE(FindAxesFrame(blank.picture));
  blank.Fill(50, 250, 350, 250, 0);  // a long line at the bottom
  blank.Fill(200, 20, 200, 200, 0);  // and one standing away from its end
  EXPECT_FALSE(FindAxesFrame(blank.picture));
}

TEST(FindPlotFrameTest, AGreyPanelsEdgeIsItsFrame) {
  // The panel covers more of the picture than the paper does: the paper is the edge's grey.
  TestPlot plot{{400, 300, std::vector<std::uint8_t>(400 * 300, 255)}};
  plot.Fill(50, 30, 350, 250, 229);
  const auto frame = FindAxesFrame(plot.picture);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->bottom, 250);
  EXPECT_EQ(frame->bottomInner, 250);
  EXPECT_EQ(frame->left, 50);
  EXPECT_EQ(frame->leftInner, 50);
  EXPECT_EQ(frame->panel, 229);
}

TEST(FindLabelBoxesTest, OneLabelPerTickCentredOnIt) {
  const TestPlot plot = DrawTestPlot(TestTicks::kOutside);
  const auto frame = FindAxesFrame(plot.picture);
  ASSERT_TRUE(frame);
  const auto xs = FindLabelBoxes(plot.picture, *frame, FrameAxis::kBottom, 6);
  ASSERT_EQ(xs.size(), 4u);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    EXPECT_DOUBLE_EQ(xs[i].centre, 50.0 + 100.0 * double(i));
    EXPECT_FALSE(xs[i].raised);
  }
  const auto ys = FindLabelBoxes(plot.picture, *frame, FrameAxis::kLeft, 6);
  ASSERT_EQ(ys.size(), 4u);
  EXPECT_DOUBLE_EQ(ys[0].centre, 40.0);
  EXPECT_DOUBLE_EQ(ys[3].centre, 250.0);
}

TEST(FindLabelBoxesTest, AnExponentSetAboveTheLineIsItsOwnBox) {
  TestPlot plot = DrawTestPlot(TestTicks::kOutside);
  // A small raised character after the label under x = 150: "10" and a superscript.
  plot.Fill(162, 258, 164, 262, 0);
  const auto frame = FindAxesFrame(plot.picture);
  ASSERT_TRUE(frame);
  const auto xs = FindLabelBoxes(plot.picture, *frame, FrameAxis::kBottom, 6);
  ASSERT_EQ(xs.size(), 4u);
  ASSERT_TRUE(xs[1].raised);
  EXPECT_EQ(xs[1].raised->left, 162);
  EXPECT_EQ(xs[1].main.right, 159);
  EXPECT_FALSE(xs[0].raised);
}

TEST(FindLabelBoxesTest, TheGapsAroundADecimalPointKeepALabelWhole) {
  TestPlot plot = DrawTestPlot(TestTicks::kOutside);
  // "0.8" left of the tick at y = 110: a digit, three empty columns, a point, a digit.
  plot.Fill(0, 100, 49 - 6, 120, 255);
  plot.Fill(22, 107, 27, 113, 0);
  plot.Fill(31, 112, 32, 113, 0);
  plot.Fill(36, 107, 41, 113, 0);
  const auto frame = FindAxesFrame(plot.picture);
  ASSERT_TRUE(frame);
  const auto ys = FindLabelBoxes(plot.picture, *frame, FrameAxis::kLeft, 6);
  ASSERT_EQ(ys.size(), 4u);
  EXPECT_EQ(ys[1].box.left, 22);
  EXPECT_EQ(ys[1].box.right, 41);
}

TEST(FindLabelBoxesTest, AThinStrokeStandingOffTheLineIsATickNotALabel) {
  TestPlot plot = DrawTestPlot(TestTicks::kOutside);
  // A tick drawn a pixel below the line, at x = 200, with no label of its own.
  plot.Fill(200, 252, 200, 257, 0);
  const auto frame = FindAxesFrame(plot.picture);
  ASSERT_TRUE(frame);
  EXPECT_EQ(FindLabelBoxes(plot.picture, *frame, FrameAxis::kBottom, 0).size(), 4u);
}

TEST(FindLabelBoxesTest, LabelsSetUprightAlongTheLeftAxisAreOneStackEach) {
  TestPlot plot = DrawTestPlot(TestTicks::kOutside);
  plot.Fill(0, 20, 43, 270, 255);
  // Each label three characters lying on their side (7 wide, 5 tall, 2 apart), centred on its tick.
  for (int y : {250, 180, 110, 40}) {
    for (int c = 0; c < 3; ++c) plot.Fill(30, y - 9 + 7 * c, 36, y - 9 + 7 * c + 4, 0);
  }
  const auto frame = FindAxesFrame(plot.picture);
  ASSERT_TRUE(frame);
  const auto ys = FindLabelBoxes(plot.picture, *frame, FrameAxis::kLeft, 6);
  ASSERT_EQ(ys.size(), 3u);  // the one at the origin reaches below the area and is left out
  for (const LabelBoxes& l : ys) {
    EXPECT_TRUE(l.upright);
    EXPECT_EQ(l.box.Height(), 19);
  }
  EXPECT_DOUBLE_EQ(ys[0].centre, 40);
}

TEST(FindAxesFrameTest, AFringeRowUnderTheLineDoesNotMoveItsEnds) {
  TestPlot plot = DrawTestPlot(TestTicks::kOutside);
  // A pale row under part of the bottom line, as a turned and straightened line leaves.
  plot.Fill(150, 251, 349, 251, 200);
  const auto frame = FindAxesFrame(plot.picture);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->left, 50);
  EXPECT_EQ(frame->right, 350);
}

struct RotationCase {
  const char* name;
  double degrees;
};
const RotationCase kRotations[] = {{"level", 0.0}, {"up_1_5_degrees", 1.5}, {"down_2_degrees", -2.0}};

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, EstimatesTheTurnOfTheFrameLines) {
  const TestPlot plot = DrawTestPlot(TestTicks::kOutside);
  const GreyPicture turned = RotatePicture(plot.picture, GetParam().degrees, 255);
  EXPECT_NEAR(EstimateRotation(turned), GetParam().degrees, 0.03);
  // Turned back, the frame is found where it was drawn.
  const auto frame = FindAxesFrame(RotatePicture(turned, -EstimateRotation(turned), 255));
  ASSERT_TRUE(frame);
  EXPECT_NEAR(frame->bottom, 250, 1);
  EXPECT_NEAR(frame->left, 50, 1);
}

TEST(RotationTest, ASlantedCurveOnAGreyPanelIsNoTurnOfThePicture) {
  // A panel without dark lines, and a dark straight curve rising 3 degrees across it: its ink
  // alone would call the picture turned.
  TestPlot plot{{400, 300, std::vector<std::uint8_t>(400 * 300, 255)}};
  plot.Fill(50, 30, 350, 250, 229);
  for (int x = 60; x < 340; ++x) {
    const int y = 200 - static_cast<int>(std::lround((x - 60) * std::tan(3.0 * 3.14159265 / 180)));
    plot.Fill(x, y, x, y + 1, 40);
  }
  EXPECT_EQ(EstimateRotation(plot.picture), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Turns, RotationTest, ::testing::ValuesIn(kRotations),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
