#include "analysis/ink_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool operator==(CurveRgb a, CurveRgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool IsGrey(CurveRgb c) { return c.r == c.g && c.g == c.b; }

// A white page (value 0), a black curve, a pale grid grey and a blue second curve.
const std::vector<CurveRgb> kPalette = {{255, 255, 255}, {0, 0, 0}, {176, 176, 176}, {0, 0, 255}};

TEST(InkMapTest, BackgroundIsWhiteAndEveryOtherInkAVisibleGreyByItsDarkness) {
  const auto colors = InkMapColors(kPalette, 0);
  EXPECT_TRUE(colors[0] == kInkMapBackground);
  for (int v : {1, 2, 3}) {
    SCOPED_TRACE(v);
    EXPECT_TRUE(IsGrey(colors[v]));
    EXPECT_GE(colors[v].r, kInkMapGreyDarkest);
    EXPECT_LE(colors[v].r, kInkMapGreyLightest);  // never taken for the background
  }
  EXPECT_LT(colors[1].r, colors[3].r);  // black darker than blue
  EXPECT_LT(colors[3].r, colors[2].r);  // blue darker than the pale grid
  // A value the palette does not hold is ink all the same.
  EXPECT_TRUE(IsGrey(colors[200]));
  EXPECT_LT(colors[200].r, kInkMapBackground.r);
}

TEST(InkMapTest, TheCurvesInkIsRedByItsShare) {
  InkShares shares{};
  shares[1] = 1.0;  // the clicked stroke's core
  shares[2] = 0.5;  // a fringe blend
  shares[0] = 1.0;  // the background is never the curve, whatever the model says
  const auto colors = InkMapColors(kPalette, 0, shares);
  EXPECT_TRUE(colors[1] == kInkMapCurve);
  EXPECT_TRUE(colors[0] == kInkMapBackground);
  EXPECT_FALSE(IsGrey(colors[2]));
  EXPECT_GT(colors[2].r, colors[2].g);  // half way from its grey to red
  EXPECT_TRUE(IsGrey(colors[3]));       // another curve's ink stays grey
  // The background value need not be 0.
  const auto swapped = InkMapColors(kPalette, 2);
  EXPECT_TRUE(swapped[2] == kInkMapBackground);
  EXPECT_TRUE(IsGrey(swapped[0]));
}

}  // namespace
