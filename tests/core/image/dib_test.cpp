// The accessors of the packed block: what the header kind decides, and blocks that do not hold what
// their header says.

#include "image/dib.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "image/byte_order.h"
#include "image/dib_palette.h"
#include "tests/support/dib_blocks.h"

namespace {

TEST(DibAccessorsTest, DerivedValuesFollowTheHeaderKind) {
  struct Case {
    const char* name;
    GlobalBlock block;
    WORD colors;
    DWORD tableBytes;
    std::size_t pixelOffset;
  };
  Case cases[] = {
      {"24_bit_no_table", InfoBlock(3, 2, 24, 0, 0), 0, 0, 40},
      {"8_bit_16_used", InfoBlock(3, 2, 8, 16, 16), 16, 64, 104},
      {"8_bit_core", CoreBlock(3, 2, 8, 256), 256, 768, 780},
      {"1_bit_info", InfoBlock(3, 2, 1, 0, 2), 2, 8, 48},
      {"4_bit_info", InfoBlock(3, 2, 4, 0, 16), 16, 64, 104},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ColorCount(c.block), c.colors);
    EXPECT_EQ(ColorTableBytes(c.block), c.tableBytes);
    EXPECT_EQ(PixelDataOffset(c.block), c.pixelOffset);
    EXPECT_TRUE(DibFitsBlock(c.block));
  }
}

TEST(DibAccessorsTest, SizeFieldFortyOnlyInItsLowBitsIsACoreHeader) {
  GlobalBlock b = InfoBlock(3, 2, 8, 0, 256);
  StoreU32(b.data(), 0x00010028);
  EXPECT_FALSE(IsInfoHeader(b));
  EXPECT_EQ(ImageWidth(b), 3);   // the 16-bit width at 4
  EXPECT_EQ(ImageHeight(b), 0);  // the upper half of the 32-bit width
  EXPECT_EQ(BitCount(b), 0);     // the upper half of the 32-bit height
  EXPECT_EQ(ColorTableBytes(b), 0u);
  EXPECT_EQ(PixelDataOffset(b), 40u) << "the low 16 bits of the size field";
}

TEST(DibAccessorsTest, BlocksShorterThanTheirHeaderSaysDoNotFit) {
  struct Case {
    const char* name;
    std::size_t cut;  // bytes taken off the end
    DWORD headerSize;
  };
  const Case cases[] = {{"last_row_byte", 1, 40}, {"table_entry", 6 * 4 + 1000, 40}, {"header", 6 * 4 + 1024 + 1, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalBlock b = InfoBlock(6, 4, 8, 0, 256);
    b.Shrink(b.size() - c.cut);
    EXPECT_FALSE(DibFitsBlock(b));
  }
  // A core branch whose size field is below 12 counts rows from there, but the palette reads the
  // table after the 12-byte header: that must fit too.
  GlobalBlock tiny = GlobalBlock::Alloc(14);
  StoreU16(tiny.data() + 10, 1);
  EXPECT_FALSE(DibFitsBlock(tiny));
  EXPECT_FALSE(BuildPalette(tiny, std::make_unique<CPalette>().get()));
}

// A field that reaches past the block reads as 0, however far past, so that a header cut short
// never reads beyond it.
TEST(DibAccessorsTest, FieldsBeyondTheBlockReadAsZero) {
  GlobalBlock b = GlobalBlock::Alloc(6);
  for (std::size_t i = 0; i < b.size(); ++i) b.data()[i] = static_cast<BYTE>(0x11 * (i + 1));
  EXPECT_EQ(DibDword(b, 2), 0x66554433u);
  EXPECT_EQ(DibDword(b, 3), 0u);
  EXPECT_EQ(DibWord(b, 4), 0x6655u);
  EXPECT_EQ(DibWord(b, 5), 0u);
  EXPECT_EQ(DibWord(b, SIZE_MAX), 0u);
  EXPECT_EQ(DibDword(b, SIZE_MAX - 1), 0u);
  EXPECT_EQ(DibDword(GlobalBlock(), 0), 0u);
  // A 40-byte header cut after its width: the height and depth read as 0.
  GlobalBlock cut = InfoBlock(3, 2, 8, 0, 0);
  cut.Shrink(8);
  EXPECT_EQ(ImageWidth(cut), 3);
  EXPECT_EQ(ImageHeight(cut), 0);
  EXPECT_EQ(BitCount(cut), 0);
  EXPECT_FALSE(DibFitsBlock(cut));
}

TEST(DibAccessorsTest, RowsArePaddedToFourBytes) {
  struct Case {
    std::int64_t width;
    unsigned bits;
    std::uint64_t bytes;
  };
  const Case cases[] = {{0, 8, 0},  {1, 1, 4},   {32, 1, 4},      {33, 1, 8},  {7, 4, 4},
                        {9, 4, 8},  {5, 8, 8},   {1, 24, 4},      {4, 24, 12}, {32767, 24, 98304},
                        {3, 16, 8}, {3, 32, 12}, {32767, 1, 4096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " pixels at " + std::to_string(c.bits) + " bits");
    EXPECT_EQ(DibRowBytes(c.width, c.bits), c.bytes);
  }
}

}  // namespace
