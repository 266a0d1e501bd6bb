/*
 * Checks the conversion of a packed DIB into opaque 32-bit pixels, top row first. Pattern turns a
 * case into a PalettePicture, MakePaletteDib packs it, DibToRgb32 converts it, and Expected works
 * out each pixel from the same picture without going through the DIB. Further tests spoil a good
 * DIB or ask for an area outside it and check that the output stays untouched, and the last one
 * checks the colour lookup when the table claims more entries than the block holds.
 */
#include "view/dib_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/byte_order.h"
#include "image/dib.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

// A COLORREF keeps red in its low byte, the output keeps blue there, so the channels are placed
// one by one: RGB(1, 2, 3) becomes 0xFF010203.
std::uint32_t Rgb32(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// Distinct colours, so that a wrong index shows.
std::vector<COLORREF> Table(std::size_t n) {
  std::vector<COLORREF> t;
  for (std::size_t i = 0; i < n; ++i) {
    // Red and blue wrap around, but green is 255 - i and so differs for up to 256 entries. None of
    // these colours is black, which keeps them apart from the colour expected beyond the table.
    t.push_back(RGB(static_cast<BYTE>(i * 37 + 11), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 5 + 3)));
  }
  return t;
}

struct PictureCase {
  const char* name;
  unsigned bits;
  bool coreHeader;
  int width;
  int height;
  std::size_t tableEntries;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

PalettePicture Pattern(const PictureCase& c) {
  PalettePicture p;
  p.width = c.width;
  p.height = c.height;
  p.bits = c.bits;
  p.coreHeader = c.coreHeader;
  p.table = Table(c.tableEntries);
  // The number of values a pixel can hold: 2 at 1 bit, 16 at 4 bits, 256 at 8 bits and for the
  // grey values at 24 bits.
  const int values = c.bits >= 8 ? 256 : 1 << c.bits;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) p.Set(x, y, static_cast<BYTE>((x * 3 + y * 7) % values));
  return p;
}

// What the display must show for the pixel: its table entry, black beyond the table; a 24-bit
// value is its own colour.
std::uint32_t Expected(const PalettePicture& p, int x, int y) {
  const BYTE v = p.At(x, y);
  if (p.bits == 24) return Rgb32(RGB(v, v, v));
  return v < p.table.size() ? Rgb32(p.table[v]) : kBlack;
}

class DibToRgb32Test : public testing::TestWithParam<PictureCase> {};

TEST_P(DibToRgb32Test, EveryPixelShowsItsTableColourTopRowFirst) {
  const PalettePicture p = Pattern(GetParam());
  const GlobalBlock dib = MakePaletteDib(p);
  ASSERT_TRUE(DibDrawable(dib));
  std::vector<std::uint32_t> out(static_cast<std::size_t>(p.width * p.height), 0);
  ASSERT_TRUE(DibToRgb32(dib, 0, 0, p.width, p.height, out.data(), static_cast<std::size_t>(p.width)));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y * p.width + x)], Expected(p, x, y)) << "pixel " << x << ", " << y;
}

TEST_P(DibToRgb32Test, AnAreaIsTheSamePixelsAtItsStride) {
  const PalettePicture p = Pattern(GetParam());
  const GlobalBlock dib = MakePaletteDib(p);
  // The area stops one column short of the right edge, so a row that ran on would find a real
  // pixel to write. A 1-bit picture 13 wide starts at column 4, in the middle of a byte.
  const int left = p.width / 3, top = p.height / 2, width = p.width - left - 1, height = p.height - top;
  const std::size_t stride = static_cast<std::size_t>(width) + 5;
  // The filler's top byte is 0x12, while a converted pixel has 0xFF there, so an untouched value
  // cannot be mistaken for a pixel.
  std::vector<std::uint32_t> out(stride * static_cast<std::size_t>(height), 0x12345678u);
  ASSERT_TRUE(DibToRgb32(dib, left, top, width, height, out.data(), stride));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)],
                Expected(p, left + x, top + y));
    // Beyond the area's width the output is left alone.
    ASSERT_EQ(out[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(width)], 0x12345678u);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, DibToRgb32Test,
                         testing::Values(PictureCase{"Bits8FullTable", 8, false, 9, 4, 256},
                                         // Values 4..255 lie beyond the table: black, not whatever follows it.
                                         PictureCase{"Bits8TableOfFour", 8, false, 30, 5, 4},
                                         PictureCase{"Bits4OddWidth", 4, false, 7, 3, 16},
                                         PictureCase{"Bits4TableOfThree", 4, false, 11, 4, 3},
                                         PictureCase{"Bits1AcrossByteEdges", 1, false, 13, 3, 2},
                                         PictureCase{"Bits24RowPadding", 24, false, 5, 3, 0},
                                         PictureCase{"CoreHeaderBits8", 8, true, 6, 3, 256},
                                         PictureCase{"CoreHeaderBits1", 1, true, 10, 2, 2}),
                         [](const testing::TestParamInfo<PictureCase>& row) { return std::string(row.param.name); });

struct RefusalCase {
  const char* name;
  // Damages a good 4 x 4 picture before the call. When null, the picture stays good and the area
  // is what must be refused.
  void (*spoil)(GlobalBlock& dib);
  int left, top, width, height;
};

// In the information header, offset 14 holds the bits per pixel and offset 16 the compression.
// Shrinking by 3 leaves one byte of the last stored four-byte row.
const RefusalCase kRefusals[] = {
    {"Compressed", [](GlobalBlock& dib) { StoreU32(dib.data() + 16, 1); }, 0, 0, 4, 4},
    {"SixteenBitRows", [](GlobalBlock& dib) { StoreU16(dib.data() + 14, 16); }, 0, 0, 4, 4},
    {"RowsBeyondTheBlock", [](GlobalBlock& dib) { dib.Shrink(dib.size() - 3); }, 0, 0, 4, 4},
    {"AreaPastTheRightEdge", nullptr, 1, 0, 4, 4},
    {"AreaPastTheBottom", nullptr, 0, 1, 4, 4},
    {"NegativeLeft", nullptr, -1, 0, 2, 2},
    {"NegativeHeight", nullptr, 0, 0, 2, -1},
};

TEST(DibToRgb32Refusal, WritesNothingForWhatItCannotDraw) {
  for (const RefusalCase& c : kRefusals) {
    PalettePicture p;
    p.width = 4;
    p.height = 4;
    p.table = Table(256);
    // Built anew for each case, because spoil changes the block itself.
    GlobalBlock dib = MakePaletteDib(p);
    if (c.spoil != nullptr) c.spoil(dib);
    std::vector<std::uint32_t> out(64, 0x12345678u);
    EXPECT_FALSE(DibToRgb32(dib, c.left, c.top, c.width, c.height, out.data(), 8)) << c.name;
    for (std::uint32_t v : out) ASSERT_EQ(v, 0x12345678u) << c.name;
  }
  std::uint32_t pixel = 0;
  // An empty block is refused even for an area of no pixels.
  EXPECT_FALSE(DibToRgb32(GlobalBlock(), 0, 0, 0, 0, &pixel, 1));
}

TEST(DibColorLookup, ATableCutOffByTheBlockEndsInBlack) {
  PalettePicture p;
  p.width = 1;
  p.height = 1;
  p.table = Table(2);
  GlobalBlock dib = MakePaletteDib(p);
  // Offset 32 is the header's count of colours used.
  StoreU32(dib.data() + 32, 200);  // claims 200 entries; the block holds two and a row
  const auto lookup = DibColorLookup(dib);
  EXPECT_EQ(lookup[0], Rgb32(p.table[0]));
  EXPECT_EQ(lookup[1], Rgb32(p.table[1]));
  // The row's four bytes would pass for one more entry: only whole entries inside count.
  const std::size_t inside = (dib.size() - kInfoHeaderSize) / 4;
  // After the header come two entries of 4 bytes and a row padded to 4, 12 bytes in all, so inside
  // is 3 and the check for black starts at entry 3.
  for (std::size_t i = inside; i < lookup.size(); ++i) ASSERT_EQ(lookup[i], kBlack) << i;
}

}  // namespace
