// The conversion of another program's picture into the 8-bit block: the header it writes, the
// palette it takes (its own, or the 20 default colours), the nearest colour of every pixel, rows
// bottom-up, and the pictures it refuses before allocating anything.

#include "image/device_bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/byte_order.h"
#include "image/dib.h"

namespace {

// Packs the colour as 0xAARRGGBB with full alpha: Rgb(255, 0, 0) is 0xFFFF0000. The parts are not
// masked, so each must lie in 0 to 255 or it spills into its neighbour.
constexpr std::uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
         static_cast<std::uint32_t>(b);
}

// Pixels given top row first, `width` per row, with a stride one wider so the stride is honoured.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> values;

  // Fills the storage with a filler colour first and then copies the rows over it, which leaves
  // one filler pixel at the end of each row. For 3 x 2 the stride is 4, so rows[3] lands in
  // values[4] and values[3] stays filler. `rows` must hold at least w * h values; this is not
  // checked.
  Pixels(int w, int h, std::vector<std::uint32_t> rows) : width(w), height(h) {
    const auto stride = static_cast<std::size_t>(w) + 1;
    values.assign(stride * static_cast<std::size_t>(h), Rgb(1, 2, 3));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        values[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] =
            rows[static_cast<std::size_t>(y * w + x)];
  }
  // The result points into `values` and owns nothing, so the Pixels object must outlive it. The
  // tests therefore keep it in a named variable.
  DeviceBitmap Bitmap() const {
    return DeviceBitmap{width, height, values.data(), static_cast<std::size_t>(width) + 1};
  }
};

// The pixel value at (x, y), y counted from the top.
BYTE IndexAt(const GlobalBlock& dib, int x, int y) {
  // Stored rows are padded to a multiple of 4 bytes, so a picture 3 wide steps by 4. The block
  // must be an 8-bit one, and x and y must lie inside it.
  const auto stride = static_cast<std::size_t>(DibRowBytes(ImageWidth(dib), 8));
  // Turns y over, because the bottom row is stored first: with 2 rows, y = 0 is stored row 1.
  const std::size_t row = static_cast<std::size_t>(ImageHeight(dib) - 1 - y);
  return PixelData(dib)[row * stride + static_cast<std::size_t>(x)];
}

// Table entries are stored blue, green, red and a zero byte, so the order is reversed for
// PALETTEENTRY. The zero byte is checked with EXPECT because ASSERT cannot be used in a function
// that returns a value.
PALETTEENTRY TableEntry(const GlobalBlock& dib, std::size_t i) {
  const BYTE* e = dib.data() + kInfoHeaderSize + 4 * i;
  EXPECT_EQ(e[3], 0) << "entry " << i;
  return PALETTEENTRY{e[2], e[1], e[0], 0};
}

TEST(DeviceBitmapToDibTest, WritesAnEightBitInformationHeaderWithColoursUsedN) {
  // Three pixels per row leave one padding byte, and a white picture gives index 19 everywhere,
  // which tells pixels from the zero padding.
  const Pixels p(3, 2, std::vector<std::uint32_t>(6, Rgb(255, 255, 255)));
  const DeviceBitmap bitmap = p.Bitmap();
  const DibResult r = DeviceBitmapToDib(&bitmap, nullptr);
  ASSERT_EQ(r.fault, ReadFault::kNone);
  const GlobalBlock& d = r.dib;
  EXPECT_EQ(LoadU32(d.data()), 40u);
  EXPECT_EQ(LoadU32(d.data() + 4), 3u);
  EXPECT_EQ(LoadU32(d.data() + 8), 2u);
  EXPECT_EQ(LoadU16(d.data() + 12), 1u);
  EXPECT_EQ(LoadU16(d.data() + 14), 8u);
  EXPECT_EQ(LoadU32(d.data() + 16), 0u);
  EXPECT_EQ(LoadU32(d.data() + 20), 8u);  // two rows of 3 pixels, each padded to 4 bytes
  EXPECT_EQ(LoadU32(d.data() + 24), 0u);
  EXPECT_EQ(LoadU32(d.data() + 28), 0u);
  // The number of colours used is written out as 20. With 0 there, an 8-bit picture would mean a
  // table of 256 entries.
  EXPECT_EQ(LoadU32(d.data() + 32), 20u);
  EXPECT_EQ(LoadU32(d.data() + 36), 0u);
  // Header, table and rows: 40 + 80 + 8 = 128 bytes, with nothing after the last row.
  EXPECT_EQ(d.size(), 40u + 4 * 20 + 8);
  EXPECT_EQ(ColorCount(d), 20);
  EXPECT_EQ(PixelDataOffset(d), 40u + 80);
  EXPECT_TRUE(DibFitsBlock(d));
  // The padding byte of each row stays 0; white is the last default entry.
  EXPECT_EQ(PixelData(d)[3], 0);
  EXPECT_EQ(PixelData(d)[7], 0);
  EXPECT_EQ(IndexAt(d, 0, 0), 19);
}

TEST(DeviceBitmapToDibTest, WithoutPaletteTheTableIsTheTwentyDefaultColours) {
  // One black pixel, and still 20 entries are expected: the table does not depend on which colours
  // the picture uses.
  const Pixels p(1, 1, {Rgb(0, 0, 0)});
  const DeviceBitmap bitmap = p.Bitmap();
  const DibResult r = DeviceBitmapToDib(&bitmap, nullptr);
  ASSERT_TRUE(r.dib);
  const auto& defaults = DefaultPaletteEntries();
  for (std::size_t i = 0; i < defaults.size(); ++i) EXPECT_EQ(TableEntry(r.dib, i), defaults[i]) << i;
  // The reserved colours: black first, white last, the four pastels in the middle.
  EXPECT_EQ(defaults[0], (PALETTEENTRY{0, 0, 0, 0}));
  EXPECT_EQ(defaults[8], (PALETTEENTRY{192, 220, 192, 0}));
  EXPECT_EQ(defaults[9], (PALETTEENTRY{166, 202, 240, 0}));
  EXPECT_EQ(defaults[10], (PALETTEENTRY{255, 251, 240, 0}));
  EXPECT_EQ(defaults[11], (PALETTEENTRY{160, 160, 164, 0}));
  EXPECT_EQ(defaults[19], (PALETTEENTRY{255, 255, 255, 0}));
}

struct NearestCase {
  const char* name;
  std::uint32_t colour;
  BYTE index;  // in the default palette
};

void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

// The nearest entry is the one with the smallest sum of squared differences in red, green and
// blue. For cream_not_white, (255, 250, 238) is 0 + 1 + 4 = 5 away from entry 10 and 0 + 25 + 289
// = 314 away from white. For mid_grey_to_128, 110 is 3 * 18 * 18 = 972 away from the 128 grey.
const NearestCase kNearestCases[] = {
    {"exact_red", Rgb(255, 0, 0), 13},
    {"almost_red", Rgb(250, 6, 3), 13},
    {"dark_red", Rgb(120, 10, 0), 1},
    {"mid_grey_to_128", Rgb(110, 110, 110), 12},
    {"light_grey_to_192", Rgb(190, 190, 190), 7},
    {"medium_grey_160_160_164", Rgb(161, 160, 165), 11},
    {"money_green", Rgb(190, 222, 190), 8},
    {"sky_blue", Rgb(160, 200, 250), 9},
    {"cream_not_white", Rgb(255, 250, 238), 10},
    {"white", Rgb(255, 255, 255), 19},
    {"near_black", Rgb(20, 20, 20), 0},
    {"alpha_byte_ignored", 0x00FFFF00u, 15},
};

class NearestDefaultColourTest : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestDefaultColourTest, EveryPixelTakesItsNearestDefaultColour) {
  const NearestCase& c = GetParam();
  // The black second pixel shows that a match is not carried over to the next pixel: it must give
  // 0 whatever the first one gave.
  const Pixels p(2, 1, {c.colour, Rgb(0, 0, 0)});
  const DeviceBitmap bitmap = p.Bitmap();
  const DibResult r = DeviceBitmapToDib(&bitmap, nullptr);
  ASSERT_TRUE(r.dib);
  EXPECT_EQ(IndexAt(r.dib, 0, 0), c.index);
  EXPECT_EQ(IndexAt(r.dib, 1, 0), 0);
}

// GoogleTest accepts letters, digits and underscores in these names and needs them to be unique,
// which the `name` fields must keep to.
INSTANTIATE_TEST_SUITE_P(Colours, NearestDefaultColourTest, testing::ValuesIn(kNearestCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DeviceBitmapToDibTest, RowsAreStoredBottomUp) {
  // Top row red, bottom row blue, over three rows.
  const Pixels p(2, 3, {Rgb(255, 0, 0), Rgb(255, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 255), Rgb(0, 0, 255)});
  const DeviceBitmap bitmap = p.Bitmap();
  const DibResult r = DeviceBitmapToDib(&bitmap, nullptr);
  ASSERT_TRUE(r.dib);
  // The raw bytes are read because IndexAt turns the rows over itself. Two pixels are padded to 4
  // bytes, so the stored rows start at 0, 4 and 8.
  const BYTE* rows = PixelData(r.dib);
  EXPECT_EQ(rows[0], 16);  // first stored row: the bottom one, blue
  EXPECT_EQ(rows[4], 0);
  EXPECT_EQ(rows[8], 13);  // last stored row: the top one, red
}

TEST(DeviceBitmapToDibTest, AnOwnPaletteBecomesTheColourTableAndKeepsEveryColour) {
  LOGPALETTE palette;
  // Red equals the index, so the 256 entries are all different and a palette colour has exactly
  // one entry at distance 0. Blue wraps: entry 77 gets 539 & 0xFF = 27.
  for (int i = 0; i < 256; ++i) {
    palette.palPalEntry.push_back(
        PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>((i * 7) & 0xFF), 0});
  }
  std::vector<std::uint32_t> colours;
  // Takes both ends of the palette and values from 128 up, which would turn negative if an index
  // passed through a signed byte.
  for (int i : {0, 1, 77, 128, 254, 255}) {
    const PALETTEENTRY& e = palette.palPalEntry[static_cast<std::size_t>(i)];
    colours.push_back(Rgb(e.peRed, e.peGreen, e.peBlue));
  }
  const Pixels p(3, 2, colours);
  const DeviceBitmap bitmap = p.Bitmap();
  const DibResult r = DeviceBitmapToDib(&bitmap, &palette);
  ASSERT_TRUE(r.dib);
  EXPECT_EQ(LoadU32(r.dib.data() + 32), 256u);
  EXPECT_EQ(ColorCount(r.dib), 256);
  // ASSERT stops at the first wrong entry, where EXPECT could report up to 256 of them.
  for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(TableEntry(r.dib, i), palette.palPalEntry[i]) << i;
  const BYTE expected[] = {0, 1, 77, 128, 254, 255};
  // Goes through the picture in reading order: i = 4 is x = 1, y = 1, and must hold 254.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(IndexAt(r.dib, i % 3, i / 3), expected[i]) << i;
}

TEST(DeviceBitmapToDibTest, AColourNotInTheOwnPaletteTakesTheNearestEntry) {
  LOGPALETTE palette;
  // Entries 1 and 3 are equal on purpose, so that the last pixel has two exact matches and the
  // lower index must win. The first pixel, (180, 30, 20), is 400 + 900 + 400 = 1700 away from
  // entry 1; the second is 100 + 100 + 1600 = 1800 away from entry 2.
  palette.palPalEntry = {{255, 255, 255, 0}, {200, 0, 0, 0}, {0, 0, 200, 0}, {200, 0, 0, 0}};
  const Pixels p(3, 1, {Rgb(180, 30, 20), Rgb(10, 10, 240), Rgb(200, 0, 0)});
  const DeviceBitmap bitmap = p.Bitmap();
  const DibResult r = DeviceBitmapToDib(&bitmap, &palette);
  ASSERT_TRUE(r.dib);
  EXPECT_EQ(ColorCount(r.dib), 4);
  EXPECT_EQ(IndexAt(r.dib, 0, 0), 1);
  EXPECT_EQ(IndexAt(r.dib, 1, 0), 2);
  EXPECT_EQ(IndexAt(r.dib, 2, 0), 1);  // of two equal entries, the first
}

TEST(DeviceBitmapToDibTest, APaletteBeyond256EntriesIsCutAndAnEmptyOneIsTheDefault) {
  LOGPALETTE big;
  big.palPalEntry.assign(300, PALETTEENTRY{9, 9, 9, 0});
  // The exact match for the red pixel is put beyond the cut. Its index, 299, would not fit in a
  // byte, so the pixel has to settle for an entry among the first 256.
  big.palPalEntry[299] = PALETTEENTRY{255, 0, 0, 0};
  const Pixels p(1, 1, {Rgb(255, 0, 0)});
  const DeviceBitmap bitmap = p.Bitmap();
  const DibResult cut = DeviceBitmapToDib(&bitmap, &big);
  ASSERT_TRUE(cut.dib);
  EXPECT_EQ(ColorCount(cut.dib), 256);
  EXPECT_LT(IndexAt(cut.dib, 0, 0), 256);

  const LOGPALETTE empty;
  // An empty palette must act like a null one: 20 colours, with red at index 13.
  const DibResult standard = DeviceBitmapToDib(&bitmap, &empty);
  ASSERT_TRUE(standard.dib);
  EXPECT_EQ(ColorCount(standard.dib), 20);
  EXPECT_EQ(IndexAt(standard.dib, 0, 0), 13);
}

TEST(DeviceBitmapToDibTest, ManyDistinctColoursAllMatchTheirNearestEntry) {
  // More colours than are remembered: each is still matched to its own nearest entry.
  const int width = 300;
  // 300 x 256 is 76800 pixels but 65536 different colours: columns x and x + 256 are equal,
  // because red wraps and 3 * 256 adds nothing to the low byte of blue. The last 44 columns thus
  // repeat colours from the start of their row.
  const int height = 256;
  std::vector<std::uint32_t> colours;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) colours.push_back(Rgb(x & 0xFF, y, (x * 3 + y) & 0xFF));
  const Pixels p(width, height, colours);
  const DeviceBitmap bitmap = p.Bitmap();
  const DibResult r = DeviceBitmapToDib(&bitmap, nullptr);
  ASSERT_TRUE(r.dib);
  const auto& defaults = DefaultPaletteEntries();
  // Checks a sample of 16 rows by 24 columns, 384 pixels, instead of searching the palette for
  // each of the 76800.
  for (int y = 0; y < height; y += 17) {
    for (int x = 0; x < width; x += 13) {
      const std::uint32_t c = colours[static_cast<std::size_t>(y * width + x)];
      const int red = static_cast<int>((c >> 16) & 0xFF), green = static_cast<int>((c >> 8) & 0xFF),
                blue = static_cast<int>(c & 0xFF);
      // Larger than any possible distance, which is at most 3 * 255 * 255 = 195075.
      int best = 1 << 30;
      for (const PALETTEENTRY& e : defaults) {
        const int d = (red - e.peRed) * (red - e.peRed) + (green - e.peGreen) * (green - e.peGreen) +
                      (blue - e.peBlue) * (blue - e.peBlue);
        best = std::min(best, d);
      }
      const PALETTEENTRY& got = defaults[IndexAt(r.dib, x, y)];
      const int d = (red - got.peRed) * (red - got.peRed) + (green - got.peGreen) * (green - got.peGreen) +
                    (blue - got.peBlue) * (blue - got.peBlue);
      // Compares distances and not indices, so when two entries are equally near, either is
      // accepted.
      EXPECT_EQ(d, best) << x << "," << y;
    }
  }
}

struct RefusalCase {
  const char* name;
  int width;
  int height;
  // False passes a null pixel pointer.
  bool pixels;
  ReadFault fault;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Sides of zero or less and missing pixels are a bad header, while a side above 32767 is too
// large. 32768 is the first height refused, and the other side is kept small so that one side
// alone causes the refusal.
const RefusalCase kRefusals[] = {
    {"no_pixels", 2, 2, false, ReadFault::kBadHeader},      {"zero_width", 0, 2, true, ReadFault::kBadHeader},
    {"zero_height", 2, 0, true, ReadFault::kBadHeader},     {"negative_height", 2, -2, true, ReadFault::kBadHeader},
    {"width_40000", 40000, 10, true, ReadFault::kTooLarge}, {"height_32768", 1, 32768, true, ReadFault::kTooLarge},
};

class DeviceBitmapRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(DeviceBitmapRefusalTest, IsRefusedBeforeAnythingIsRead) {
  const RefusalCase& c = GetParam();
  // One pixel of storage: a conversion that read any of the declared pixels would be caught by
  // the sanitizers.
  const std::uint32_t one = Rgb(0, 0, 0);
  // The stride follows the declared width, so it gives no reason of its own for a refusal. The
  // guard keeps a negative width from becoming a huge unsigned stride.
  DeviceBitmap bitmap{c.width, c.height, c.pixels ? &one : nullptr,
                      c.width > 0 ? static_cast<std::size_t>(c.width) : 0};
  const DibResult r = DeviceBitmapToDib(&bitmap, nullptr);
  EXPECT_FALSE(r.dib);
  EXPECT_EQ(r.fault, c.fault);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DeviceBitmapRefusalTest, testing::ValuesIn(kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DeviceBitmapToDibTest, NoBitmapIsRefused) {
  EXPECT_EQ(DeviceBitmapToDib(nullptr, nullptr).fault, ReadFault::kBadHeader);
}

TEST(DeviceBitmapToDibTest, TheWidestPictureTheDocumentHoldsIsConverted) {
  // 32767 is the largest side allowed, and its row is padded to 32768 bytes. The blue pixels must
  // give index 16 up to the last one, at x = 32766.
  const std::vector<std::uint32_t> row(32767, Rgb(0, 0, 255));
  const DeviceBitmap bitmap{32767, 1, row.data(), row.size()};
  const DibResult r = DeviceBitmapToDib(&bitmap, nullptr);
  ASSERT_TRUE(r.dib);
  EXPECT_TRUE(DibSizeAllowed(r.dib));
  EXPECT_EQ(IndexAt(r.dib, 32766, 0), 16);
}

}  // namespace
