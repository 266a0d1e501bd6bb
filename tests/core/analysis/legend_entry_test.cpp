// A followed curve's legend entry: its sample apart from the curve, and the label beside it, on
// small pictures drawn in code; the real plots' legends are in follow_curve_realplots_test.cpp.

#include "analysis/legend_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "tests/support/drawn_canvas.h"

namespace {

constexpr BYTE kCurve = 1, kText = 2;

// The curve's ink: value 1 only.
std::array<double, 256> CurveInk() {
  std::array<double, 256> ink{};
  ink[kCurve] = 1.0;
  return ink;
}

// A word of `letters` glyphs, each 5 x 8 with a gap of 2, starting at x on the row around y.
void Word(DrawnCanvas& canvas, int x, int y, int letters) {
  for (int i = 0; i < letters; ++i) canvas.Fill(x + 7 * i, y - 4, x + 7 * i + 4, y + 3, kText);
}

// The curve across the picture, and its trace.
std::vector<PixelPosition> Curve(DrawnCanvas& canvas) {
  std::vector<PixelPosition> trace;
  for (int x = 10; x <= 310; x += 5) trace.push_back({static_cast<double>(x), 150.0 - x / 4.0});
  canvas.Line(trace);
  return trace;
}

TEST(LegendEntryTest, TheSampleAwayFromTheCurveAndTheLabelBesideIt) {
  struct Case {
    const char* name;
    int sampleLeft, sampleRight;  // a stroke on row 40
    bool dashed;
    int wordX, words, letters;  // the label's words, 5 pixels apart
    InkBox label;
  };
  const std::vector<Case> cases = {
      {"the label on the right", 200, 240, false, 250, 2, 3, {250, 36, 292, 43}},
      {"the label on the left, as gnuplot writes its key", 260, 300, false, 215, 1, 5, {215, 36, 247, 43}},
      {"a dashed sample", 200, 240, true, 250, 1, 4, {250, 36, 275, 43}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnCanvas canvas;
    const std::vector<PixelPosition> trace = Curve(canvas);
    if (c.dashed) {
      for (int x = c.sampleLeft; x < c.sampleRight; x += 10) canvas.Fill(x, 39, x + 5, 41, kCurve);
    } else {
      canvas.Fill(c.sampleLeft, 39, c.sampleRight, 41, kCurve);
    }
    for (int w = 0; w < c.words; ++w) Word(canvas, c.wordX + w * (7 * c.letters + 3), 40, c.letters);
    const std::optional<LegendEntry> entry = FindLegendEntry(canvas.View(), CurveInk(), trace);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->sample.left, c.sampleLeft);
    EXPECT_EQ(entry->sample.top, 39);
    EXPECT_EQ(entry->label, c.label);
  }
}

TEST(LegendEntryTest, LinesAcrossTheLabelsRowAreNotPartOfIt) {
  DrawnCanvas canvas;
  const std::vector<PixelPosition> trace = Curve(canvas);
  canvas.Fill(200, 39, 240, 41, kCurve);
  Word(canvas, 250, 40, 3);
  // A grid line below the row and the legend's border beyond the word.
  canvas.Fill(0, 50, 319, 50, kText);
  canvas.Fill(285, 20, 285, 60, kText);
  const std::optional<LegendEntry> entry = FindLegendEntry(canvas.View(), CurveInk(), trace);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->label, (InkBox{250, 36, 268, 43}));
}

TEST(LegendEntryTest, NoEntryWhereItCannotBeTold) {
  {
    SCOPED_TRACE("a sample without a label");
    DrawnCanvas canvas;
    const std::vector<PixelPosition> trace = Curve(canvas);
    canvas.Fill(200, 39, 240, 41, kCurve);
    EXPECT_FALSE(FindLegendEntry(canvas.View(), CurveInk(), trace).has_value());
  }
  {
    SCOPED_TRACE("two samples with labels");
    DrawnCanvas canvas;
    const std::vector<PixelPosition> trace = Curve(canvas);
    canvas.Fill(200, 39, 240, 41, kCurve);
    Word(canvas, 250, 40, 3);
    canvas.Fill(200, 69, 240, 71, kCurve);
    Word(canvas, 250, 70, 3);
    EXPECT_FALSE(FindLegendEntry(canvas.View(), CurveInk(), trace).has_value());
  }
  {
    SCOPED_TRACE("no trace");
    DrawnCanvas canvas;
    EXPECT_FALSE(FindLegendEntry(canvas.View(), CurveInk(), {}).has_value());
  }
}

}  // namespace

namespace {

TEST(LegendEntryTest, ALabelRunningIntoALineIsCutShortAndNotTaken) {
  {
    SCOPED_TRACE("the fourth letter runs into the legend's border: refused");
    DrawnCanvas canvas;
    const std::vector<PixelPosition> trace = Curve(canvas);
    canvas.Fill(200, 39, 240, 41, kCurve);
    Word(canvas, 250, 40, 3);
    // A short fourth letter, its last column the border's.
    canvas.Fill(271, 38, 275, 43, kText);
    canvas.Fill(275, 20, 275, 60, kText);
    EXPECT_FALSE(FindLegendEntry(canvas.View(), CurveInk(), trace).has_value());
  }
  {
    SCOPED_TRACE("the border a word's gap beyond the last letter: the label is whole");
    DrawnCanvas canvas;
    const std::vector<PixelPosition> trace = Curve(canvas);
    canvas.Fill(200, 39, 240, 41, kCurve);
    Word(canvas, 250, 40, 4);
    canvas.Fill(281, 20, 281, 60, kText);
    const std::optional<LegendEntry> entry = FindLegendEntry(canvas.View(), CurveInk(), trace);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->label, (InkBox{250, 36, 275, 43}));
  }
}

}  // namespace
