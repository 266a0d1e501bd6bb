// Rows brought into the form the program keeps: top-down rows flipped, 16-bit fields widened to
// the full 8-bit range.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "image/bmp_reader.h"
#include "image/byte_order.h"
#include "image/dib.h"
#include "tests/support/reader_files.h"
#include "tests/support/reference_image.h"

namespace {

TEST(BmpEdgeTest, TopDownRowsAreFlipped) {
  // 1 x 2, 24 bits, top row red then bottom row blue, stored top-down.
  const DibResult r = DecodeBmp(MakeBmp(1, -2, 24, 0, 0, {0, 0, 255, 0, 255, 0, 0, 0}));
  ASSERT_EQ(r.fault, ReadFault::kNone);
  EXPECT_EQ(ImageHeight(r.dib), 2);
  const std::optional<RgbImage> colours = DibColors(r.dib);
  EXPECT_EQ(colours->At(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(colours->At(0, 1), (Rgb{0, 0, 255}));
}

TEST(BmpEdgeTest, SixteenBitFieldsAreScaledToFullRange) {
  // 5-6-5: 0xFFFF is white and 0x0821 the smallest step of each field.
  std::vector<BYTE> bits = {0xFF, 0xFF, 0x21, 0x08};
  std::vector<BYTE> file = MakeBmp(2, 1, 16, 3, 0, {});
  const BYTE masks[12] = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
  file.insert(file.end(), masks, masks + 12);
  file.insert(file.end(), bits.begin(), bits.end());
  StoreU32(&file[10], 14 + 40 + 12);
  const DibResult r = DecodeBmp(file);
  ASSERT_EQ(r.fault, ReadFault::kNone);
  const std::optional<RgbImage> c = DibColors(r.dib);
  EXPECT_EQ(c->At(0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(c->At(1, 0), (Rgb{8, 4, 8}));
}

}  // namespace
