/*
 * Checks the zoom arithmetic and the paints that rest on it. A zoom is a fraction num/den of
 * screen pixels to picture pixels, so 8/1 magnifies and 1/8 reduces. The first tests cover
 * conversions between window and picture, the zoom steps, fitting and the zoom's text. The paint
 * tests then build small DIBs, size the output with ZoomedLength and compare DibToRgb32Zoomed
 * pixel by pixel with slow, plain calculations, so an error in the conversions can show up there
 * too. The last tests place one rectangle beside another on a screen.
 */
#include "view/zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "image/dib.h"
#include "tests/support/test_pictures.h"
#include "view/dib_zoomed.h"
#include "view/placement.h"

namespace {

// One row: at this zoom and scroll position, the client point shows this picture pixel, and the
// pixel's centre is at this client point.
struct ConversionCase {
  const char* name;
  ViewZoom zoom;
  // Counted in zoomed pixels, not picture pixels: at 8x a scroll of 800 starts at picture pixel
  // 100.
  WindowPoint scroll;
  WindowPoint client;
  CPoint pixel;
  WindowPoint centre;  // PixelToClient(pixel)
};

// A window position w, client plus scroll, shows the picture pixel under its centre, (2w + 1) *
// den / (2 * num) rounded down. At 1/8, w = 1 gives 3 * 8 / 2 = 12. The way back swaps num and
// den: at 3/2, pixel 1 has its centre at 3 * 3 / 4, which is 2. Rounding goes down below zero as
// well, so -1 at 8x is pixel -1, not 0.
const ConversionCase kConversions[] = {
    {"actual size", {1, 1}, {0, 0}, {5, 7}, {5, 7}, {5, 7}},
    {"actual size scrolled", {1, 1}, {100, 40}, {5, 7}, {105, 47}, {5, 7}},
    {"8x first pixel's first screen pixel", {8, 1}, {0, 0}, {0, 0}, {0, 0}, {4, 4}},
    {"8x first pixel's last screen pixel", {8, 1}, {0, 0}, {7, 7}, {0, 0}, {4, 4}},
    {"8x second pixel", {8, 1}, {0, 0}, {8, 15}, {1, 1}, {12, 12}},
    {"8x scrolled", {8, 1}, {800, 1600}, {3, 5}, {100, 200}, {4, 4}},
    {"3/2: pixel 0 one screen pixel wide", {3, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {"3/2: pixel 1 two wide", {3, 2}, {0, 0}, {1, 2}, {1, 1}, {2, 2}},
    {"3/2: pixel 2", {3, 2}, {0, 0}, {3, 3}, {2, 2}, {3, 3}},
    {"16x scrolled far", {16, 1}, {150000, 0}, {10, 10}, {9375, 0}, {8, 8}},
    {"1/8: a screen pixel shows the pixel under its centre", {1, 8}, {0, 0}, {1, 0}, {12, 4}, {1, 0}},
    {"1/8 scrolled", {1, 8}, {10, 20}, {2, 3}, {100, 188}, {2, 3}},
    {"fit 1000 of 14000", {1, 14}, {0, 0}, {10, 10}, {147, 147}, {10, 10}},
    {"8x: last column and row of a 240 x 180 picture", {8, 1}, {0, 0}, {1919, 1439}, {239, 179}, {1916, 1436}},
    {"8x: just beyond the last column and row", {8, 1}, {0, 0}, {1920, 1440}, {240, 180}, {1924, 1444}},
    {"1/8: last column of a 10000-wide picture", {1, 8}, {0, 0}, {1249, 0}, {9996, 4}, {1249, 0}},
    {"actual size: left of and above the window", {1, 1}, {0, 0}, {-1, -3}, {-1, -3}, {-1, -3}},
    {"8x: left of and above the window", {8, 1}, {0, 0}, {-1, -9}, {-1, -2}, {-4, -12}},
    {"1/8: left of the window", {1, 8}, {0, 0}, {-1, 0}, {-4, 4}, {-1, 0}},
};

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, ClientPointToPixelAndPixelToItsCentre) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(ClientToPixel(c.client, c.scroll, c.zoom), c.pixel);
  EXPECT_EQ(PixelToClient(c.pixel, c.scroll, c.zoom), c.centre);
  // The centre shows the pixel again when the zoom magnifies (or keeps) it.
  if (!c.zoom.Reduces()) {
    // A reducing zoom cannot promise this, since pixels share a screen pixel: at 1/8, pixels 8 to
    // 15 have their centre at 1, which shows pixel 12.
    EXPECT_EQ(ClientToPixel(c.centre, c.scroll, c.zoom), c.pixel);
  }
}

template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& row) {
  std::string name;
  // GoogleTest takes only letters, digits and underscores in a test name. The index added below
  // keeps names apart when different labels turn into the same text; "3/2: pixel 2" becomes
  // 3_2__pixel_2_8.
  for (const char* p = row.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name + "_" + std::to_string(row.index);
}

INSTANTIATE_TEST_SUITE_P(Table, ConversionTest, testing::ValuesIn(kConversions), CaseName<ConversionCase>);

std::vector<ViewZoom> AllZooms() {
  std::vector<ViewZoom> zooms(ZoomSteps().begin(), ZoomSteps().end());
  zooms.push_back({1, 14});
  // Not in lowest terms, so the conversions are also tried with a fraction that could be
  // shortened.
  zooms.push_back({1600, 14000});
  zooms.push_back(kSmallestFit);
  return zooms;
}

TEST(Conversion, MagnifiedEveryPixelsCentreShowsItAndReducedEveryScreenPixelsPixelLiesUnderIt) {
  for (const ViewZoom zoom : AllZooms()) {
    // Starts below zero because integer division rounds towards zero there, which would make
    // pixels 0 and -1 share a value.
    for (std::int64_t v = -50; v < 2000; ++v) {
      if (zoom.Reduces()) {
        // The round trip starts from the side with fewer pixels: the window when reducing, the
        // picture when magnifying. The other direction loses information.
        EXPECT_EQ(PictureToWindow(WindowToPicture(v, zoom), zoom), v) << zoom.num << "/" << zoom.den << " at " << v;
      } else {
        EXPECT_EQ(WindowToPicture(PictureToWindow(v, zoom), zoom), v) << zoom.num << "/" << zoom.den << " at " << v;
      }
    }
  }
}

TEST(Conversion, EachPixelsScreenPixelsStartAtItsEdgeAndNoneIsSkipped) {
  for (const ViewZoom zoom : AllZooms()) {
    for (std::int64_t w = -40; w < 1500; ++w) {
      const std::int64_t p = WindowToPicture(w, zoom);
      // Screen pixels run through the picture in order, skipping none when magnified.
      EXPECT_LE(p, WindowToPicture(w + 1, zoom));
      if (!zoom.Reduces()) {
        EXPECT_LE(WindowToPicture(w + 1, zoom) - p, 1);
      }
      // A pixel's edge is its first screen pixel. At 3/2, pixel 1 fills screen pixels 1 and 2, so
      // its edge is 1 and the next pixel's edge is 3.
      EXPECT_LE(PictureEdgeToWindow(p, zoom), w);
      EXPECT_GT(PictureEdgeToWindow(p + 1, zoom), w);
    }
  }
}

TEST(Conversion, ZoomedLengthEndsWithTheLastPixel) {
  for (const ViewZoom zoom : AllZooms()) {
    for (std::int64_t length : {1, 2, 7, 240, 10000, 14000}) {
      const std::int64_t zoomed = ZoomedLength(length, zoom);
      if (zoom.Reduces()) {
        // The last screen pixel covers some of the picture, the one after it none.
        EXPECT_GE(zoomed, 1);
        // For 10000 pixels at 1/8 the length is 1250: the last screen pixel starts at 1249 * 8 =
        // 9992, inside the picture, and the next would start at 10000.
        EXPECT_LT((zoomed - 1) * zoom.den / zoom.num, length) << zoom.num << "/" << zoom.den << " " << length;
        EXPECT_GE(zoomed * zoom.den / zoom.num, std::min<std::int64_t>(length, zoom.den / zoom.num));
        EXPECT_GE(WindowToPicture(zoomed, zoom), length);
      } else {
        EXPECT_EQ(WindowToPicture(zoomed - 1, zoom), length - 1) << zoom.num << "/" << zoom.den << " " << length;
        EXPECT_EQ(WindowToPicture(zoomed, zoom), length) << zoom.num << "/" << zoom.den << " " << length;
      }
    }
  }
  EXPECT_EQ(ZoomedLength(240, {8, 1}), 1920);
  EXPECT_EQ(ZoomedLength(240, {1, 1}), 240);
}

TEST(Conversion, ZoomingAroundAPointKeepsThePixelUnderIt) {
  const std::vector<ViewZoom> zooms(ZoomSteps().begin(), ZoomSteps().end());
  for (std::size_t i = 0; i + 1 < zooms.size(); ++i) {
    for (const std::int64_t client : {0, 17, 333, 799}) {
      const std::int64_t scroll = 1234;
      const ViewZoom from = zooms[i];
      const ViewZoom to = zooms[i + 1];
      // Scroll positions belong to their zoom, so doubling the zoom about doubles the scroll for a
      // point at client 0. Going back must return exactly 1234, or zooming in and out would make
      // the picture drift.
      const std::int64_t scrolled = ScrollKeepingPoint(client, scroll, from, to);
      const std::int64_t before = WindowToPicture(client + scroll, from);
      const std::int64_t after = WindowToPicture(client + scrolled, to);
      // Magnifying, the same pixel; reducing, one pixel of those that shared the screen pixel.
      EXPECT_LE(std::abs(after - before), from.Reduces() ? from.den / from.num : 0)
          << from.num << "/" << from.den << " -> " << to.num << "/" << to.den << " at " << client;
      // And back.
      EXPECT_EQ(ScrollKeepingPoint(client, scrolled, to, from), scroll);
    }
  }
}

TEST(Zoom, StepsRunFromAnEighthToSixteenAndZoomInOutWalkThem) {
  const std::span<const ViewZoom> steps = ZoomSteps();
  EXPECT_EQ(steps.front(), (ViewZoom{1, 8}));
  EXPECT_EQ(steps.back(), (ViewZoom{16, 1}));
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    EXPECT_EQ(ZoomIn(steps[i]), steps[i + 1]);
    EXPECT_EQ(ZoomOut(steps[i + 1]), steps[i]);
  }
  // At either end of the steps the zoom stays where it is.
  EXPECT_EQ(ZoomIn(steps.back()), steps.back());
  EXPECT_EQ(ZoomOut(steps.front()), steps.front());
  // From a fit between steps, to the neighbouring steps.
  EXPECT_EQ(ZoomIn({1, 14}), (ViewZoom{1, 8}));
  // 1/14 is already below the smallest step, so zooming out has nowhere to go and must not jump up
  // to 1/8.
  EXPECT_EQ(ZoomOut({1, 14}), (ViewZoom{1, 14}));
  // 5/7 is about 0.71, between the steps 2/3 and 1/1.
  EXPECT_EQ(ZoomIn({5, 7}), (ViewZoom{1, 1}));
  EXPECT_EQ(ZoomOut({5, 7}), (ViewZoom{2, 3}));
}

TEST(Zoom, FitInWindow) {
  struct Row {
    CSize picture;
    int width, height;
    ViewZoom fit;
  } rows[] = {
      {{10000, 14000}, 1600, 1000, {1, 14}},  // a 1200 dpi page: exact, below the smallest step
      {{8000, 8000}, 1600, 1000, {1, 8}},       {{1600, 1000}, 1600, 1000, {1, 1}},
      {{500, 300}, 1600, 1000, {3, 1}},  // magnified: the largest step that fits
      {{30000, 30000}, 100, 100, kSmallestFit}, {{0, 0}, 100, 100, kActualSize},
  };
  // The tighter side decides. 10000 x 14000 in 1600 x 1000 allows 0.16 across but 1/14 down, so
  // 1/14 it is. 500 x 300 allows 3.2 and 3.33, and a magnifying fit goes down to a step, 3/1.
  for (const Row& r : rows) {
    const ViewZoom fit = FitZoom(r.picture, r.width, r.height);
    EXPECT_EQ(fit, r.fit) << r.picture.cx << " x " << r.picture.cy;
    // kSmallestFit is a lower limit, so a picture held at it need not fit: 30000 pixels in 100
    // would take 1/300. An empty picture has no length to compare.
    if (fit != kSmallestFit && r.picture.cx > 0) {
      EXPECT_LE(ZoomedLength(r.picture.cx, fit), r.width);
      EXPECT_LE(ZoomedLength(r.picture.cy, fit), r.height);
    }
  }
}

TEST(Zoom, TextHasThreeSignificantDigits) {
  const std::pair<ViewZoom, const char*> rows[] = {
      {{1, 1}, "100%"},  {{1, 8}, "12.5%"}, {{16, 1}, "1600%"}, {{1, 14}, "7.14%"},
      {{2, 3}, "66.7%"}, {{3, 2}, "150%"},  {{1, 2}, "50%"},    {{1, 64}, "1.56%"},
  };
  // 1/14 is 7.142...% and shows as 7.14%, 2/3 rounds up to 66.7%, and trailing zeros are dropped,
  // as in 50%. Whole digits are kept even beyond three, as in 1600%.
  for (const auto& [zoom, text] : rows) EXPECT_EQ(ZoomText(zoom), text);
}

// --- What a zoomed paint shows ---

PalettePicture Checks(int width, int height) {
  PalettePicture p;
  p.width = width;
  p.height = height;
  p.bits = 8;
  p.table = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.Set(x, y, static_cast<BYTE>((x + y) % 2));
  // One red pixel in the last corner breaks the regular pattern, so a paint shifted by two pixels
  // or missing its end is noticed.
  p.Set(width - 1, height - 1, 2);
  return p;
}

TEST(ZoomedPaint, MagnifiedEveryScreenPixelIsThePixelTheClickWouldName) {
  const PalettePicture p = Checks(9, 7);
  const GlobalBlock dib = MakePaletteDib(p);
  for (const ViewZoom zoom : {ViewZoom{3, 2}, ViewZoom{8, 1}, ViewZoom{3, 1}}) {
    // At 3/2 the 9 x 7 picture becomes 13 x 10, so some of its pixels are one screen pixel wide
    // and others two.
    const int w = static_cast<int>(ZoomedLength(9, zoom));
    const int h = static_cast<int>(ZoomedLength(7, zoom));
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w * h));
    ASSERT_TRUE(DibToRgb32Zoomed(dib, zoom, 0, 0, w, h, out.data(), static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // With no scroll, client and window positions agree. Asking the click conversion for the
        // pixel ties what is painted to what a click there would pick.
        const CPoint at = ClientToPixel({x, y}, {}, zoom);
        const COLORREF c = p.table[p.At(at.x, at.y)];
        const std::uint32_t expected =
            0xFF000000u | (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
        ASSERT_EQ(out[static_cast<std::size_t>(y * w + x)], expected) << x << "," << y;
      }
    }
  }
}

TEST(ZoomedPaint, ReducedChecksBecomeGreyAndAPartAreaMatchesTheWhole) {
  // At 1/2 (every pixel sampled) and, for a 1-bit picture, at 1/4 (every pixel of four rows
  // counted): half black, half white is the middle grey, rounded.
  for (const unsigned bits : {8u, 1u}) {
    PalettePicture p = Checks(64, 48);
    p.bits = bits;
    p.table.resize(2);
    // Gives the red corner its check value back, since the shortened table no longer has entry 2.
    for (int x = 0; x < 64; ++x) p.Set(x, 47, static_cast<BYTE>((x + 47) % 2));
    const GlobalBlock dib = MakePaletteDib(p);
    const ViewZoom zoom = bits == 1 ? ViewZoom{1, 4} : ViewZoom{1, 2};
    const int w = static_cast<int>(ZoomedLength(64, zoom));
    const int h = static_cast<int>(ZoomedLength(48, zoom));
    std::vector<std::uint32_t> whole(static_cast<std::size_t>(w * h));
    ASSERT_TRUE(DibToRgb32Zoomed(dib, zoom, 0, 0, w, h, whole.data(), static_cast<std::size_t>(w)));
    // Half of 255 is 127.5, which rounds up to 128, or 0x80, in each channel.
    for (const std::uint32_t c : whole) ASSERT_EQ(c, 0xFF808080u) << bits;
    std::vector<std::uint32_t> part(5 * 3);
    ASSERT_TRUE(DibToRgb32Zoomed(dib, zoom, 7, 4, 5, 3, part.data(), 5));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(part[static_cast<std::size_t>(y * 5 + x)], whole[static_cast<std::size_t>((4 + y) * w + 7 + x)]);
  }
}

TEST(ZoomedPaint, AThinLineOfAReducedScanStaysVisible) {
  PalettePicture p;
  p.width = 80;
  p.height = 80;
  p.bits = 1;
  p.table = {RGB(255, 255, 255), RGB(0, 0, 0)};
  // Screen column 4 covers picture columns 32 to 39. Three samples across, as the deeper pictures
  // use, would fall on 33, 36 and 38 and miss column 37, so for 1-bit pictures the columns have to
  // be counted in full.
  for (int y = 0; y < 80; ++y) p.Set(37, y, 1);  // a one-pixel vertical line
  const GlobalBlock dib = MakePaletteDib(p);
  std::vector<std::uint32_t> out(10 * 10);
  ASSERT_TRUE(DibToRgb32Zoomed(dib, {1, 8}, 0, 0, 10, 10, out.data(), 10));
  // One eighth of column 4's pixels is black: 255 * 7 / 8, rounded; the other columns white.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(out[static_cast<std::size_t>(x)], x == 4 ? 0xFFDFDFDFu : 0xFFFFFFFFu) << x;
}

// A reduced 1-bit pixel worked out the plain way: the set pixels of every column it covers in up to
// 4 of its rows (spread evenly), each channel the rounded average of the two colours so weighted.
std::uint32_t PlainReduced1Bit(const PalettePicture& p, ViewZoom zoom, int wx, int wy) {
  // Gives the first picture pixel under screen pixel w and how many it covers, cut off at the
  // picture's end. At 3/8, w = 1 runs from 8 / 3 = 2 up to 16 / 3 = 5, which is pixels 2, 3 and 4.
  // The count is at least 1, so the average never divides by zero.
  const auto covered = [&](std::int64_t w, std::int64_t length) {
    const std::int64_t first = w * zoom.den / zoom.num;
    const std::int64_t end = std::min(length, (w + 1) * zoom.den / zoom.num);
    return std::pair{first, std::max<std::int64_t>(1, end - first)};
  };
  const auto [firstX, countX] = covered(wx, p.width);
  const auto [firstY, countY] = covered(wy, p.height);
  const std::int64_t rowCount = std::min<std::int64_t>(countY, 4);
  std::uint64_t ones = 0;
  for (std::int64_t r = 0; r < rowCount; ++r) {
    // Takes the middle row of each of rowCount equal parts: 8 covered rows give offsets 1, 3, 5
    // and 7, and 3 covered rows are all used.
    const auto y = static_cast<int>(firstY + (2 * r + 1) * countY / (2 * rowCount));
    for (std::int64_t x = firstX; x < firstX + countX; ++x) ones += p.At(static_cast<int>(x), y);
  }
  const std::uint64_t n = static_cast<std::uint64_t>(countX * rowCount);
  std::uint32_t colour = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    const auto channel = [&](COLORREF c) {
      return std::uint64_t{shift == 16 ? GetRValue(c) : shift == 8 ? GetGValue(c) : GetBValue(c)};
    };
    const std::uint64_t sum = channel(p.table[0]) * (n - ones) + channel(p.table[1]) * ones;
    // Adding n / 2 before dividing rounds to nearest. With 16 of 32 pixels set and reds of 250 and
    // 3, the sum is 4048 and the result 127, not 126.
    colour |= static_cast<std::uint32_t>((sum + n / 2) / n) << shift;
  }
  return colour;
}

// One reduced 1-bit paint: a picture of this size at this zoom, the area from (left, top) to the
// zoomed picture's end, or `width` x `height` of it when given.
struct Reduced1BitCase {
  const char* name;
  int pictureWidth;
  int pictureHeight;
  ViewZoom zoom;
  int left;
  int top;
  int width = 0;
  int height = 0;
};

// A size written as 8 * 8 * n fills n words of eight screen columns at 1/8. With 5 more pixels, 8
// * 8 * 3 + 5 = 197 gives 25 columns, the last covering five pixels.
const Reduced1BitCase kReduced1Bit[] = {
    // 1/8: eight columns a 64-bit word, then the columns left over.
    {"eighth, whole words of columns", 8 * 8 * 3, 61, {1, 8}, 0, 0},
    {"eighth, a column over the words", 8 * 8 * 2 + 8, 40, {1, 8}, 0, 0},
    {"eighth, last column ends inside its byte", 8 * 8 * 3 + 5, 43, {1, 8}, 0, 0},
    {"eighth, last row covers fewer rows", 200, 8 * 7 + 3, {1, 8}, 0, 0},
    {"eighth, odd scroll offset", 8 * 8 * 4 + 3, 90, {1, 8}, 3, 5},
    {"eighth, odd offset and width inside the picture", 1000, 90, {1, 8}, 7, 2, 19, 3},
    {"eighth, one column", 64, 64, {1, 8}, 5, 1, 1, 6},
    {"eighth, picture narrower than a word", 21, 30, {1, 8}, 0, 0},
    {"three sixteenths", 333, 101, {3, 16}, 1, 1},
    {"quarter", 203, 77, {1, 4}, 0, 0},
    {"three eighths", 203, 77, {3, 8}, 5, 3},
    {"half", 203, 77, {1, 2}, 9, 0},
    {"three quarters", 203, 77, {3, 4}, 0, 4},
    {"fit: a fourteenth", 511, 300, {1, 14}, 2, 2},
    {"sixteenth: two bytes a column", 8 * 16 * 9 + 11, 99, {1, 16}, 0, 0},
    {"smallest fit", 1000, 300, {1, 64}, 1, 0},
    {"below the smallest fit: beyond the shade tables", 1500, 300, {1, 100}, 0, 0},
};

class Reduced1BitTest : public testing::TestWithParam<Reduced1BitCase> {};

TEST_P(Reduced1BitTest, EveryScreenPixelIsThePlainAverage) {
  const Reduced1BitCase& c = GetParam();
  PalettePicture p;
  p.width = c.pictureWidth;
  p.height = c.pictureHeight;
  p.bits = 1;
  // Two colours unlike in every channel, so that each channel's average is checked.
  p.table = {RGB(250, 12, 101), RGB(3, 230, 160)};
  // Random pixels on the left, all set in the middle (the largest counts), sparse rows on the right.
  std::mt19937 random(17);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      // Comparing 3 * x avoids rounding the thirds. At width 333, columns 0 to 110 are random, 111
      // to 221 are set, and the rest are set in rows 0, 5, 10 and so on.
      const bool set = 3 * x < p.width ? random() % 2 == 1 : 3 * x < 2 * p.width || y % 5 == 0;
      p.Set(x, y, static_cast<BYTE>(set ? 1 : 0));
    }
  }
  const GlobalBlock dib = MakePaletteDib(p);
  // The zoomed length counts from the picture's edge, so the scrolled-off part is taken away.
  const int w = c.width > 0 ? c.width : static_cast<int>(ZoomedLength(p.width, c.zoom)) - c.left;
  const int h = c.height > 0 ? c.height : static_cast<int>(ZoomedLength(p.height, c.zoom)) - c.top;
  // A wider stride than the area, its extra values left alone.
  const std::size_t stride = static_cast<std::size_t>(w) + 3;
  std::vector<std::uint32_t> out(stride * static_cast<std::size_t>(h), 0x12345678u);
  ASSERT_TRUE(DibToRgb32Zoomed(dib, c.zoom, c.left, c.top, w, h, out.data(), stride));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(out[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)],
                PlainReduced1Bit(p, c.zoom, c.left + x, c.top + y))
          << "window pixel " << c.left + x << "," << c.top + y;
    }
    for (std::size_t x = static_cast<std::size_t>(w); x < stride; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y) * stride + x], 0x12345678u);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Reduced1BitTest, testing::ValuesIn(kReduced1Bit), CaseName<Reduced1BitCase>);

// A picture of 4, 8 or 24 bits whose every pixel has a colour of its own making (for the palette
// depths through a table of unlike colours), and that colour as 0xRRGGBB.
struct SampledPicture {
  GlobalBlock dib;
  // Recorded while the DIB is filled, so the expected values do not depend on reading the DIB
  // back.
  std::vector<std::uint32_t> colours;  // top row first
  int width;
  std::uint32_t At(std::int64_t x, std::int64_t y) const { return colours[static_cast<std::size_t>(y * width + x)]; }
};

SampledPicture MakeSampledPicture(unsigned bits, int width, int height) {
  std::mt19937 random(bits * 1000u + static_cast<unsigned>(width));
  PalettePicture p;
  p.width = width;
  p.height = height;
  // A 24-bit picture starts out as an 8-bit one, which PackDib converts below; its pixels are then
  // overwritten in place.
  p.bits = bits == 24 ? 8 : bits;
  const std::size_t entries = std::size_t{1} << p.bits;
  // Entry 0 white: the right third of the picture, where every sum is the largest.
  p.table.push_back(RGB(255, 255, 255));
  for (std::size_t i = 1; i < entries; ++i) p.table.push_back(RGB(random() % 256, random() % 256, random() % 256));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.Set(x, y, static_cast<BYTE>(3 * x >= 2 * width ? 0 : random() % entries));
  SampledPicture out{bits == 24 ? PackDib(p, DibFormat{24, false, {}}) : MakePaletteDib(p), {}, width};
  // Needed to step between rows of the 24-bit DIB, whose rows are padded to 4 bytes: 203 pixels
  // take 609 bytes, stored as 612.
  const std::size_t rowBytes = static_cast<std::size_t>(DibRowBytes(width, 24));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Final for 4 and 8 bits. At 24 bits it survives in the right third alone, where entry 0
      // keeps the pixels white.
      COLORREF c = p.table[p.At(x, y)];
      if (bits == 24) {
        // Written over the grey the packer left: blue, green, red, bottom row first.
        if (3 * x < 2 * width) c = RGB(random() % 256, random() % 256, random() % 256);
        BYTE* pixel =
            PixelData(out.dib) + static_cast<std::size_t>(height - 1 - y) * rowBytes + 3 * static_cast<std::size_t>(x);
        pixel[0] = GetBValue(c);
        pixel[1] = GetGValue(c);
        pixel[2] = GetRValue(c);
      }
      // The loops run from the top row, left to right, which is the order At relies on.
      out.colours.push_back((std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c));
    }
  }
  return out;
}

// A reduced pixel of a picture of 4 bits or more worked out the plain way: up to 3 x 3 samples at
// the centres of equal parts of the pixels it covers, each channel their rounded average.
std::uint32_t PlainReducedSampled(const SampledPicture& p, std::int64_t pictureHeight, ViewZoom zoom, int wx, int wy) {
  const auto samples = [&](std::int64_t w, std::int64_t length) {
    const std::int64_t first = w * zoom.den / zoom.num;
    const std::int64_t count = std::max<std::int64_t>(1, std::min(length, (w + 1) * zoom.den / zoom.num) - first);
    const std::int64_t n = std::min<std::int64_t>(count, 3);
    std::vector<std::int64_t> at;
    // Takes the middle of each of n equal parts. Eight covered pixels give offsets 1, 4 and 6, and
    // two give 0 and 1.
    for (std::int64_t i = 0; i < n; ++i) at.push_back(first + (2 * i + 1) * count / (2 * n));
    return at;
  };
  const std::vector<std::int64_t> xs = samples(wx, p.width);
  const std::vector<std::int64_t> ys = samples(wy, pictureHeight);
  const std::uint32_t n = static_cast<std::uint32_t>(xs.size() * ys.size());
  std::uint32_t colour = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    std::uint32_t sum = 0;
    for (const std::int64_t y : ys)
      for (const std::int64_t x : xs) sum += (p.At(x, y) >> shift) & 0xFF;
    // Rounds to nearest, and white stays white: nine samples of 255 add up to 2295, and (2295 + 4)
    // / 9 is 255.
    colour |= ((sum + n / 2) / n) << shift;
  }
  return colour;
}

// One reduced paint of a 4-, 8- or 24-bit picture, the area from (left, top) to the zoomed
// picture's end.
struct ReducedSampledCase {
  const char* name;
  unsigned bits;
  int pictureWidth;
  int pictureHeight;
  ViewZoom zoom;
  int left;
  int top;
};

// Sizes that do not divide evenly leave a shortened last pixel: 77 rows at 1/8 give ten screen
// rows, the last covering rows 72 to 76.
const ReducedSampledCase kReducedSampled[] = {
    {"8 bits at an eighth, last column and row cut short", 8, 203, 77, {1, 8}, 0, 0},
    {"8 bits at an eighth, odd offset", 8, 203, 77, {1, 8}, 3, 5},
    {"8 bits at half: two samples each way", 8, 51, 33, {1, 2}, 1, 0},
    {"8 bits at three quarters", 8, 51, 33, {3, 4}, 0, 2},
    {"8 bits at three sixteenths", 8, 131, 67, {3, 16}, 2, 1},
    {"8 bits fitted: a fourteenth", 8, 301, 150, {1, 14}, 1, 1},
    {"4 bits at an eighth, odd offset", 4, 203, 77, {1, 8}, 7, 3},
    {"4 bits at half", 4, 51, 33, {1, 2}, 0, 0},
    {"24 bits at an eighth", 24, 203, 77, {1, 8}, 0, 0},
    {"24 bits at three eighths, odd offset", 24, 99, 61, {3, 8}, 5, 4},
    {"24 bits at the smallest fit", 24, 700, 200, {1, 64}, 0, 0},
};

class ReducedSampledTest : public testing::TestWithParam<ReducedSampledCase> {};

TEST_P(ReducedSampledTest, EveryScreenPixelIsThePlainAverageOfItsSamples) {
  const ReducedSampledCase& c = GetParam();
  const SampledPicture p = MakeSampledPicture(c.bits, c.pictureWidth, c.pictureHeight);
  const int w = static_cast<int>(ZoomedLength(c.pictureWidth, c.zoom)) - c.left;
  const int h = static_cast<int>(ZoomedLength(c.pictureHeight, c.zoom)) - c.top;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // The output starts at the area's corner, so the comparison below adds left and top back to name
  // the same window pixel.
  ASSERT_TRUE(DibToRgb32Zoomed(p.dib, c.zoom, c.left, c.top, w, h, out.data(), static_cast<std::size_t>(w)));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)],
                PlainReducedSampled(p, c.pictureHeight, c.zoom, c.left + x, c.top + y))
          << "window pixel " << c.left + x << "," << c.top + y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ReducedSampledTest, testing::ValuesIn(kReducedSampled), CaseName<ReducedSampledCase>);

TEST(ZoomedPaint, RefusesAnAreaBeyondTheZoomedPicture) {
  const GlobalBlock dib = MakePaletteDib(Checks(10, 10));
  std::vector<std::uint32_t> out(100 * 100);
  // Ten pixels at 8x are exactly 80, so this area just fits; moved right by one, it ends at 81 and
  // is refused.
  EXPECT_TRUE(DibToRgb32Zoomed(dib, {8, 1}, 0, 0, 80, 80, out.data(), 100));
  EXPECT_FALSE(DibToRgb32Zoomed(dib, {8, 1}, 1, 0, 80, 80, out.data(), 100));
  // Ten pixels at 1/8 reach no further than two screen pixels, so a width of three is too much.
  EXPECT_FALSE(DibToRgb32Zoomed(dib, {1, 8}, 0, 0, 3, 1, out.data(), 100));
  EXPECT_FALSE(DibToRgb32Zoomed(dib, {8, 1}, -1, 0, 10, 10, out.data(), 100));
}

// --- Placing a window beside a point ---

TEST(Placement, BesideThePointNeverOverItFlippingAtTheScreensEdges) {
  // Rectangles are given as left, top, width and height.
  const ScreenRect screen{0, 0, 1600, 1000};
  struct Row {
    const char* name;
    ScreenRect avoid;
    int expectLeft;  // where the window goes
    int expectTop;
  } rows[] = {
      {"right of it, centred", {400, 400, 32, 32}, 440, 366},
      {"left of it near the right edge", {1500, 400, 32, 32}, 1292, 366},
      {"centred and kept inside near the top", {400, 0, 32, 32}, 440, 0},
      {"kept inside near the bottom", {400, 980, 20, 20}, 428, 900},
      {"below when neither side has room", {50, 100, 1500, 32}, 700, 140},
      {"above when nothing else has", {50, 900, 1500, 32}, 700, 792},
  };
  for (const Row& r : rows) {
    // The window is 200 x 100 with a gap of 8, tried right, left, below, then above. Right of the
    // first row's rectangle is 400 + 32 + 8 = 440, centred at 400 + 16 - 50 = 366. In the second
    // row the right side would end at 1740, so it goes left, to 1500 - 8 - 200 = 1292. Near the
    // bottom the centred top of 940 is pulled up to 900.
    const ScreenRect placed = PlaceBeside(r.avoid, 200, 100, screen, 8);
    EXPECT_EQ(placed.left, r.expectLeft) << r.name;
    EXPECT_EQ(placed.top, r.expectTop) << r.name;
    EXPECT_TRUE(screen.Contains(placed)) << r.name;
    EXPECT_FALSE(placed.Intersects(r.avoid)) << r.name;
  }
}

TEST(Placement, KeepInsideMovesTheLeastDistance) {
  const ScreenRect screen{0, 0, 800, 600};
  // The right edge would be at 900, so the left moves back to 600, and the top moves from -20 to
  // 0. The size is kept, and a rectangle already inside does not move.
  EXPECT_EQ(KeepInside({700, -20, 200, 50}, screen), (ScreenRect{600, 0, 200, 50}));
  EXPECT_EQ(KeepInside({10, 10, 200, 50}, screen), (ScreenRect{10, 10, 200, 50}));
}

}  // namespace
