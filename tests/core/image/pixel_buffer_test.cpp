// Decoded pixels into the packed block: the depth each kind of picture gets, its colours exactly,
// and the refusals before anything is allocated.

#include "image/pixel_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/dib.h"
#include "tests/support/displayed_pixels.h"

namespace {

// Feeds small pixel buffers of each layout to BlockFromPixels and checks the block that comes
// back: its depth, its colour table and the colours it shows. Two parameterised suites carry the
// tables of cases, one for palettes that must convert and one for buffers that must be refused.
// Where a conversion is expected, the fault is asserted before the block is looked into, so a
// refusal ends the test there.
struct IndexedCase {
  std::string name;
  std::size_t paletteSize;
  int width;
  WORD bits;        // the block's depth
  WORD colorCount;  // its colour table's entries
};

class BlockFromIndexed : public testing::TestWithParam<IndexedCase> {};

// The smallest depth that holds the palette, with every colour exactly where the picture had it.
TEST_P(BlockFromIndexed, SmallestDepthAndExactColors) {
  // The cases sit on both sides of each change of depth: 2 colours fit 1 bit, 3 and 16 take 4
  // bits, 17 and 256 take 8. The table is full at 1 and 4 bits, so 3 colours get 16 entries, but
  // at 8 bits it has just the palette's length, so 17 colours get 17.
  const IndexedCase& c = GetParam();
  const int h = 3;
  std::vector<RgbColor> palette;
  // Green is 255 - i, which differs for every i up to 255, so no two entries are equal and a wrong
  // index shows as a wrong colour. Red wraps at 256: entry 37 has 259 - 256 = 3.
  for (std::size_t i = 0; i < c.paletteSize; ++i)
    palette.push_back({static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 13 % 256)});
  const std::size_t stride = static_cast<std::size_t>(c.width) + 5;  // rows padded beyond their pixels
  // The padding keeps 0xEE, so code that stepped by the width instead of the stride would pick up
  // 238 as an index.
  std::vector<BYTE> pixels(stride * h, 0xEE);
  // The pattern shifts from row to row, so swapped rows are noticed. With 16 colours, the pixel at
  // x = 4, y = 1 gets (12 + 5) % 16 = 1; with 3 colours, each row is a single index: 0, 2, then 1.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < c.width; ++x)
      pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] =
          static_cast<BYTE>((x * 3 + y * 5) % static_cast<int>(c.paletteSize));
  PixelBuffer buffer{PixelFormat::kIndexed8, c.width, h, stride, pixels, palette};
  const DibResult result = BlockFromPixels(buffer);
  ASSERT_EQ(result.fault, ReadFault::kNone);
  EXPECT_TRUE(IsInfoHeader(result.dib));
  EXPECT_EQ(BitCount(result.dib), c.bits);
  EXPECT_EQ(ColorCount(result.dib), c.colorCount);
  EXPECT_TRUE(DibFitsBlock(result.dib));
  // Colours are compared, not stored indices, top row first as in the buffer.
  const std::vector<std::uint32_t> shown = Displayed(result.dib);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < c.width; ++x)
      ASSERT_EQ(shown[static_cast<std::size_t>(y * c.width + x)],
                Argb(palette[pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)]]))
          << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Palettes, BlockFromIndexed,
                         testing::Values(IndexedCase{"two_colours_one_bit", 2, 13, 1, 2},
                                         IndexedCase{"three_colours_four_bits", 3, 9, 4, 16},
                                         IndexedCase{"sixteen_colours_four_bits", 16, 33, 4, 16},
                                         IndexedCase{"seventeen_colours_eight_bits", 17, 5, 8, 17},
                                         IndexedCase{"full_table_eight_bits", 256, 300, 8, 256}),
                         [](const auto& row) { return row.param.name; });

// The buffer brings no palette, so the table has to come from the conversion: level 128 must show
// as 0x808080 and 7 as 0x070707.
TEST(BlockFromPixels, GreyGetsAGreyTable) {
  const std::vector<BYTE> pixels = {0, 128, 255, 7};
  const DibResult result = BlockFromPixels({PixelFormat::kGrey8, 2, 2, 2, pixels, {}});
  ASSERT_EQ(result.fault, ReadFault::kNone);
  EXPECT_EQ(BitCount(result.dib), 8);
  EXPECT_EQ(ColorCount(result.dib), 256);
  EXPECT_EQ(Displayed(result.dib), (std::vector<std::uint32_t>{0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF070707}));
}

TEST(BlockFromPixels, TrueColorGetsTwentyFourBitsWithNoTable) {
  const std::vector<BYTE> pixels = {255, 0, 0,   0,  255, 0,  9, 9,  // red, green, then padding
                                    0,   0, 255, 10, 20,  30, 9, 9};
  const DibResult result = BlockFromPixels({PixelFormat::kRgb24, 2, 2, 8, pixels, {}});
  ASSERT_EQ(result.fault, ReadFault::kNone);
  EXPECT_EQ(BitCount(result.dib), 24);
  EXPECT_EQ(ColorCount(result.dib), 0);
  EXPECT_EQ(PixelDataOffset(result.dib), kInfoHeaderSize);
  // Two pixels of 3 bytes make 6, padded to a multiple of 4 gives 8 bytes a row, and there are two
  // rows. The source stride is 8 as well, but its padding bytes of 9 must not show up as pixels.
  EXPECT_EQ(result.dib.size(), kInfoHeaderSize + 2 * 8);
  EXPECT_EQ(Displayed(result.dib), (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0A141E}));
}

// The source has blue first, so 30, 20, 10 shows as 0x0A141E, and the 99 in each pixel must leave
// no trace in the 24-bit block.
TEST(BlockFromPixels, ThirtyTwoBitPixelsLoseTheirFourthByte) {
  const std::vector<BYTE> pixels = {0, 0, 255, 99, 30, 20, 10, 99, 255, 0, 0, 99};  // blue, green, red, unused
  const DibResult result = BlockFromPixels({PixelFormat::kBgrx32, 3, 1, 12, pixels, {}});
  ASSERT_EQ(result.fault, ReadFault::kNone);
  EXPECT_EQ(BitCount(result.dib), 24);
  EXPECT_EQ(Displayed(result.dib), (std::vector<std::uint32_t>{0xFFFF0000, 0xFF0A141E, 0xFF0000FF}));
}

// The palette has one colour, and index 4 lies outside it. One bit could not hold a 4, and the
// block has 4 bits here; the stray index must show as black rather than fail the picture.
TEST(BlockFromPixels, IndexBeyondThePaletteReadsAsBlack) {
  const std::vector<BYTE> pixels = {0, 4};
  const DibResult result = BlockFromPixels({PixelFormat::kIndexed8, 2, 1, 2, pixels, {{255, 255, 255}}});
  ASSERT_EQ(result.fault, ReadFault::kNone);
  EXPECT_EQ(BitCount(result.dib), 4);
  EXPECT_EQ(Displayed(result.dib), (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFF000000}));
}

struct RefusalCase {
  std::string name;
  PixelFormat format;
  int width;
  int height;
  std::size_t stride;
  // Set apart from stride and height, so that a case can claim more pixels than it brings.
  std::size_t bytes;  // how many pixel bytes the buffer holds
  std::size_t paletteSize;
  ReadFault fault;
};

class BlockFromPixelsRefuses : public testing::TestWithParam<RefusalCase> {};

// Four RGB pixels need 12 bytes a row. Two rows at stride 12 need 24, so 23 bytes are kTruncated;
// a stride of 11 is kBadHeader even with 100 bytes at hand. The cases with a side out of range
// bring no pixels at all and still expect kTooLarge, which fixes the order of the checks.
TEST_P(BlockFromPixelsRefuses, WithTheFault) {
  const RefusalCase& c = GetParam();
  const std::vector<BYTE> pixels(c.bytes, 0);
  const std::vector<RgbColor> palette(c.paletteSize);
  const DibResult result = BlockFromPixels({c.format, c.width, c.height, c.stride, pixels, palette});
  EXPECT_EQ(result.fault, c.fault);
  EXPECT_FALSE(result.dib);
}

// The sides are judged before the pixels, so that a claimed size never reaches an allocation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockFromPixelsRefuses,
    testing::Values(RefusalCase{"wider_than_32767", PixelFormat::kRgb24, 32768, 1, 98304, 0, 0, ReadFault::kTooLarge},
                    RefusalCase{"taller_than_32767", PixelFormat::kGrey8, 1, 60000, 1, 0, 0, ReadFault::kTooLarge},
                    RefusalCase{"negative_width", PixelFormat::kGrey8, -1, 1, 1, 0, 0, ReadFault::kTooLarge},
                    RefusalCase{"last_row_cut_short", PixelFormat::kRgb24, 4, 2, 12, 23, 0, ReadFault::kTruncated},
                    RefusalCase{"stride_shorter_than_a_row", PixelFormat::kRgb24, 4, 2, 11, 100, 0,
                                ReadFault::kBadHeader},
                    RefusalCase{"palette_of_257", PixelFormat::kIndexed8, 1, 1, 1, 1, 257, ReadFault::kBadHeader}),
    [](const auto& row) { return row.param.name; });

// The counterpart of the refused width of 32768: one less must pass, with exactly one row of 32767
// bytes and no padding in the source.
TEST(BlockFromPixels, LargestSideAccepted) {
  const std::vector<BYTE> pixels(32767, 0);
  const DibResult result = BlockFromPixels({PixelFormat::kGrey8, 32767, 1, 32767, pixels, {}});
  ASSERT_EQ(result.fault, ReadFault::kNone);
  EXPECT_EQ(ImageWidth(result.dib), 32767);
  EXPECT_TRUE(DibSizeAllowed(result.dib));
}

}  // namespace
