// The colour map's passes over the picture's rows, at every depth and both header kinds, and the
// background they find.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "tests/support/doc_fixtures.h"
#include "tests/support/pattern_canvas.h"
#include "tests/support/test_pictures.h"

namespace {

// The DIB's row `rowFromTop`, for writing bytes by hand.
BYTE* DibRow(GlobalBlock& dib, int rowFromTop) {
  // The stride includes the padding to 4 bytes. A 1-bit picture of 10 by 2 has a stride of 4, and
  // its top row starts at (2 - 1 - 0) * 4 = 4, behind the bottom row.
  const auto stride = static_cast<std::size_t>(DibRowBytes(ImageWidth(dib), BitCount(dib)));
  return PixelData(dib) + static_cast<std::size_t>(ImageHeight(dib) - 1 - rowFromTop) * stride;
}

// Needs a finished map, since the pointer is not checked; call it after EnsureColorMap has
// succeeded. The result is a copy cut to the document's width.
std::vector<BYTE> MapRow(const CLumbraDoc& doc, int row) {
  return std::vector<BYTE>(doc.m_pColorMap->Row(row), doc.m_pColorMap->Row(row) + doc.m_sizeDib.cx);
}

// ---- The passes: every depth, widths that end inside a byte, both header kinds ----

struct PassCase {
  // Becomes the suffix of the test's name, so it must be unique in its table and hold only
  // letters, digits and underscores.
  const char* name;
  unsigned bits;
  int width;
  int height;
  // The core header also shortens the colour entries from 4 bytes to 3, which moves the pixels: at
  // 8 bits they start at 12 + 768 = 780 and not at 40 + 1024 = 1064.
  bool coreHeader;
};

// The widths are chosen for their row ends: 5 pixels at 8 bits leave 3 bytes of padding, 13 at 1
// bit use 5 bits of the second byte, and 33 at 1 bit need a fifth byte, so the stride grows to 8.
const PassCase kPassCases[] = {
    {"depth8_padded_width", 8, 5, 4, false},
    {"depth8_single_pixel", 8, 1, 1, false},
    {"depth8_core_header", 8, 6, 3, true},
    {"depth4_odd_width", 4, 7, 5, false},
    {"depth4_width_one", 4, 1, 3, false},
    {"depth4_even_width", 4, 10, 2, false},
    {"depth1_width_inside_second_byte", 1, 13, 4, false},
    {"depth1_width_one", 1, 1, 2, false},
    {"depth1_past_four_bytes", 1, 33, 3, false},
    {"depth1_core_header", 1, 9, 11, true},
    // Over 8 MiB: the map's rows share one block, each row at its own offset.
    {"depth8_large_map", 8, 4099, 2050, false},
    {"depth1_large_map", 1, 4099, 2050, false},
};

// googletest finds this overload through the argument's namespace and prints the case's name where
// it would otherwise dump the struct's bytes.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class ColorMapPassTest : public testing::TestWithParam<PassCase> {};

TEST_P(ColorMapPassTest, EveryPixelHoldsItsIndexWithTheTopRowFirst) {
  const PassCase& c = GetParam();
  const Canvas canvas = PatternCanvas(c.width, c.height);
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(canvas, c.bits, c.coreHeader));

  ASSERT_TRUE(doc.EnsureColorMap());
  // MakeDib keeps only the low bits of each canvas value, so the expectation has to be cut the
  // same way: the pattern gives 29 at (2, 1), stored as 13 at 4 bits and as 1 at 1 bit.
  const unsigned mask = c.bits == 8 ? 0xFFu : (1u << c.bits) - 1;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // ASSERT ends the test at the first wrong pixel; a broken pass over the large pictures would
      // otherwise report millions of failures.
      ASSERT_EQ(doc.m_pColorMap->Row(y)[x], canvas.At(x, y) & mask) << "at (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ColorMapPassTest, testing::ValuesIn(kPassCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ColorMapPasses, OneBitPixelsAreReadFromTheHighBitDownAndRestartEveryRow) {
  CLumbraDoc doc;
  GlobalBlock dib = MakeDib(Canvas(10, 2), 1);
  DibRow(dib, 0)[0] = 0xA5;  // 1010 0101
  DibRow(dib, 0)[1] = 0x7F;  // only the top bit of the second byte is used: 0
  DibRow(dib, 1)[0] = 0x01;
  DibRow(dib, 1)[1] = 0xC0;
  // The bytes must be written before this move, which hands the block over to the document.
  InstallPicture(doc, std::move(dib));
  ASSERT_TRUE(doc.EnsureColorMap());
  // Ten columns take all of 0xA5 and the top two bits of 0x7F, which are 0 and 1.
  EXPECT_EQ(MapRow(doc, 0), (std::vector<BYTE>{1, 0, 1, 0, 0, 1, 0, 1, 0, 1}));
  // 0x01 puts its single one in column 7 and 0xC0 fills columns 8 and 9. A bit position carried
  // over from row 0 would shift all of them.
  EXPECT_EQ(MapRow(doc, 1), (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
}

TEST(ColorMapPasses, FourBitHighNibbleIsTheLeftPixelAndAnOddLastColumnTakesTheHighNibble) {
  CLumbraDoc doc;
  GlobalBlock dib = MakeDib(Canvas(3, 1), 4);
  DibRow(dib, 0)[0] = 0x1E;
  DibRow(dib, 0)[1] = 0xB7;  // the low nibble 7 lies beyond the picture's width
  InstallPicture(doc, std::move(dib));
  ASSERT_TRUE(doc.EnsureColorMap());
  EXPECT_EQ(MapRow(doc, 0), (std::vector<BYTE>{0x1, 0xE, 0xB}));
}

// ---- The background: the most frequent value of rows 0, 10, 20, ..., ties to the smaller ----

struct BackgroundCase {
  const char* name;
  unsigned bits;
  // A function, so the canvas is drawn when its test runs and not while the table is initialised.
  std::function<Canvas()> draw;
  BYTE background;
};

const BackgroundCase kBackgroundCases[] = {
    {"only_every_tenth_row_counts", 1,
     [] {
       // Ones fill rows 0, 10, 20 only: zeros are the majority of the picture, ones of the sample.
       Canvas c(8, 21, 0);
       // 24 of the 168 pixels become ones, yet they are all 24 of the sampled ones.
       for (int y = 0; y < 21; y += 10) c.FillRect(0, y, 7, y, 1);
       return c;
     },
     1},
    {"tie_goes_to_the_smaller_value", 1,
     [] {
       // One pixel of each value, with the 1 placed first, so taking the first value met would
       // give the wrong answer.
       Canvas c(2, 1, 0);
       c.Set(0, 0, 1);
       return c;
     },
     0},
    {"palette_index_255", 8, [] { return Canvas(5, 5, 255); }, 255},
    {"ten_rows_sample_only_the_top", 8,
     [] {
       // Only row 0 is sampled: four 7s count, and the 36 pixels of value 3 do not.
       Canvas c(4, 10, 3);
       c.FillRect(0, 0, 3, 0, 7);
       return c;
     },
     7},
    {"eleventh_row_is_sampled", 8,
     [] {
       Canvas c(4, 11, 3);
       c.FillRect(0, 0, 3, 0, 7);
       c.FillRect(0, 10, 3, 10, 9);
       c.Set(0, 10, 7);  // 7 five times against 9 three times
       return c;
     },
     7},
    {"four_bit_majority", 4,
     [] {
       // Five 12s against four 2s. Losing the odd last column would make it 4 to 4, and the tie
       // would go to 2.
       Canvas c(9, 1, 12);
       c.FillRect(0, 0, 3, 0, 2);
       return c;
     },
     12},
};

void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class BackgroundTest : public testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundTest, IsTheMostFrequentSampledValue) {
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(GetParam().draw(), GetParam().bits));
  // No case expects 42, so a background that was left untouched cannot pass.
  doc.m_byBackground = 42;
  ASSERT_TRUE(doc.EnsureColorMap());
  EXPECT_EQ(doc.m_byBackground, GetParam().background);
}

INSTANTIATE_TEST_SUITE_P(Samples, BackgroundTest, testing::ValuesIn(kBackgroundCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
