/*
 * Checks how a picture drawn in letters becomes a bitmap of palette indices, row by row from the
 * top. One test uses each of the sixteen known letters once and samples the palette; the other
 * covers short rows, unknown letters and a picture without rows.
 */
#include "platform/framework/resource_types.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(BitmapFromArtTest, LettersBecomeIndicesTopRowFirst) {
  constexpr std::string_view rows[] = {"kRGY", "BMC.", "drgy", "bmcw"};
  const IndexedBitmap bitmap = BitmapFromArt(rows);
  ASSERT_EQ(bitmap.width, 4);
  ASSERT_EQ(bitmap.height, 4);
  const std::vector<BYTE> expected = {0, 1, 2, 3, 4, 5, 6, kButtonFaceIndex, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(bitmap.indices, expected);
  ASSERT_EQ(bitmap.palette.size(), 16u);
  EXPECT_EQ(bitmap.palette[0], RGB(0, 0, 0));
  EXPECT_EQ(bitmap.palette[kButtonFaceIndex], RGB(192, 192, 192));
  EXPECT_EQ(bitmap.palette[9], RGB(255, 0, 0));  // lower case: the bright red
  EXPECT_EQ(bitmap.palette[1], RGB(128, 0, 0));  // upper case: the dark one
  EXPECT_EQ(bitmap.palette[15], RGB(255, 255, 255));
}

TEST(BitmapFromArtTest, ShortRowsAndUnknownLettersAreTheButtonFace) {
  constexpr std::string_view rows[] = {"wkw", "w", "?wz"};
  const IndexedBitmap bitmap = BitmapFromArt(rows);
  ASSERT_EQ(bitmap.width, 3);  // the first row's width
  // The row "w" becomes 15 followed by two button faces to fill the width of three. In "?wz" only
  // the middle letter is known, so its neighbours become button faces too.
  const std::vector<BYTE> expected = {
      15, 0, 15, 15, kButtonFaceIndex, kButtonFaceIndex, kButtonFaceIndex, 15, kButtonFaceIndex};
  EXPECT_EQ(bitmap.indices, expected);
  EXPECT_TRUE(BitmapFromArt({}).indices.empty());
}

}  // namespace
