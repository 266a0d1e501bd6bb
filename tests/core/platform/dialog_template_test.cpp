#include "platform/framework/dialog_template.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroWithoutOverflow) {
  struct Row {
    int a, b, c, result;
  };
  const Row rows[] = {
      {7, 6, 4, 11},                                     // 10.5 -> 11
      {-7, 6, 4, -11},                                   // -10.5 -> -11
      {5, 6, 4, 8},                                      // 7.5 -> 8
      {1, 1, 3, 0},                                      // 0.33 -> 0
      {2, 1, 3, 1},                                      // 0.67 -> 1
      {7, 6, -4, -11}, {100, 0, 7, 0}, {100, 7, 0, -1},  // division by zero
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MulDiv(row.a, row.b, row.c), row.result) << row.a << "*" << row.b << "/" << row.c;
  }
  // The product is formed in 64 bits: only the quotient has to fit.
  EXPECT_EQ(MulDiv(2000000000, 3, 4), 1500000000);
}

TEST(DialogUnits, BaseUnitsComeFromTheAverageLetterWidthAndHeight) {
  // A font whose 52 letters take 312 pixels averages 6 per letter; 13 pixels high.
  const DialogBaseUnits units = BaseUnitsFromFont(312, 13);
  EXPECT_EQ(units.x, 6);
  EXPECT_EQ(units.y, 13);
  // 5.5 pixels a letter rounds up, 5.4 down.
  EXPECT_EQ(BaseUnitsFromFont(286, 12).x, 6);
  EXPECT_EQ(BaseUnitsFromFont(281, 12).x, 5);
}

TEST(DialogUnits, EachEdgeIsConvertedOnItsOwn) {
  const DialogBaseUnits units{6, 13};
  // The About box's OK button: 92,107 32x14 dialog units.
  const CRect ok = MapDialogRect(92, 107, 32, 14, units);
  EXPECT_EQ(ok, (CRect{138, 174, 186, 197}));  // 107*13/8 = 173.875 -> 174; 121*13/8 = 196.6 -> 197
  // The width comes from the converted edges (1.5 -> 2 and 3), not from the converted width (1.5 -> 2).
  const CRect odd = MapDialogRect(1, 1, 1, 1, DialogBaseUnits{6, 12});
  EXPECT_EQ(odd.Width(), 1);
}

}  // namespace
