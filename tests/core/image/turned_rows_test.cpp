// Stored rows put into a turned block: for each of the eight orientations and each depth, every
// pixel lands where the orientation's corners say, and the padding of the block's rows stays zero.

#include "image/turned_rows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "image/dib.h"
#include "image/pixel_buffer.h"

namespace {

// These are places in the shown picture. A turn is described by where three stored corners end up,
// and the fourth follows from them.
enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

struct TurnCase {
  int orientation;
  // Where the stored picture's top left, top right and bottom left corners are shown.
  Corner topLeft;
  Corner topRight;
  Corner bottomLeft;
};

// Row 6 is a quarter turn clockwise: the stored top left is shown at the top right, and the stored
// top right at the bottom right. From 5 on, the stored top edge runs down a side of the shown
// picture, so width and height swap.
const TurnCase kTurns[] = {
    {1, kTopLeft, kTopRight, kBottomLeft},     {2, kTopRight, kTopLeft, kBottomRight},
    {3, kBottomRight, kBottomLeft, kTopRight}, {4, kBottomLeft, kBottomRight, kTopLeft},
    {5, kTopLeft, kBottomLeft, kTopRight},     {6, kTopRight, kBottomRight, kTopLeft},
    {7, kBottomRight, kTopRight, kBottomLeft}, {8, kBottomLeft, kTopLeft, kBottomRight},
};

struct Point {
  int x;
  int y;
};

// Coordinates count from the shown top left, with y growing downwards. In a picture 5 wide and 11
// high, the bottom right is (4, 10).
Point At(Corner c, int width, int height) {
  return {c == kTopRight || c == kBottomRight ? width - 1 : 0, c == kBottomLeft || c == kBottomRight ? height - 1 : 0};
}

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// A distinct value for every stored pixel and byte (one bit of it at 1 bit a pixel).
unsigned StoredValue(int x, int y, int k) { return static_cast<unsigned>(x * 7 + y * 13 + k * 101) % 256; }

class TurnedRowsTest : public testing::TestWithParam<TurnCase> {};

TEST_P(TurnedRowsTest, EveryPixelLandsWhereTheCornersSay) {
  const TurnCase turn = GetParam();
  // The sides differ, so swapped dimensions show up. Eleven pixels also end inside a byte at 1
  // bit, and fill 33 bytes at 24 bits, which is no multiple of four.
  const int width = 11;
  const int height = 5;
  const bool transposed = OrientationTransposes(turn.orientation);
  EXPECT_EQ(transposed, turn.orientation >= 5);
  const int tw = transposed ? height : width;
  const int th = transposed ? width : height;
  const Point origin = At(turn.topLeft, tw, th);
  const Point right = At(turn.topRight, tw, th);
  const Point down = At(turn.bottomLeft, tw, th);
  // The steps turn the corners into a walk over the shown picture. For orientation 6 the origin is
  // (4, 0), step is (0, 1) and rowStep is (-1, 0), so stored pixel (2, 3) must be shown at (4 - 3,
  // 0 + 2) = (1, 2).
  const Point step{Sign(right.x - origin.x), Sign(right.y - origin.y)};
  const Point rowStep{Sign(down.x - origin.x), Sign(down.y - origin.y)};
  for (const unsigned bits : {1u, 8u, 24u}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    DibResult picture = bits == 1   ? EmptyIndexedBlockFor(tw, th, {{0, 0, 0}, {255, 255, 255}})
                        : bits == 8 ? EmptyBlockFor(PixelFormat::kGrey8, tw, th)
                                    : EmptyBlockFor(PixelFormat::kRgb24, tw, th);
    ASSERT_TRUE(picture.dib);
    ASSERT_EQ(BitCount(picture.dib), bits);
    // The block has the shown size, while TurnedRows is told the stored one.
    TurnedRows rows(picture.dib, turn.orientation, width, height, bits);
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 7) / 8;
    for (int y = 0; y < height; ++y) {
      // Each row starts zeroed because the 1-bit branch only sets bits and never clears them.
      std::vector<BYTE> row(rowBytes);
      for (int x = 0; x < width; ++x) {
        if (bits == 1) {
          // The leftmost pixel is the highest bit, so x = 10 is 0x20 in byte 1.
          if (StoredValue(x, y, 0) % 2 != 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
        } else {
          for (unsigned k = 0; k < bits / 8; ++k)
            row[static_cast<std::size_t>(x) * bits / 8 + k] = static_cast<BYTE>(StoredValue(x, y, static_cast<int>(k)));
        }
      }
      rows.Put(y, row.data());
    }
    const std::size_t stride = DibRowBytes(tw, bits);
    const BYTE* pixels = PixelData(picture.dib);
    // There are as many stored pixels as shown ones, so if every flag is set, no two stored pixels
    // shared a place.
    std::vector<bool> reached(static_cast<std::size_t>(tw * th));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int tx = origin.x + x * step.x + y * rowStep.x;
        const int ty = origin.y + x * step.y + y * rowStep.y;
        ASSERT_TRUE(tx >= 0 && tx < tw && ty >= 0 && ty < th);
        reached[static_cast<std::size_t>(ty * tw + tx)] = true;
        // The block keeps its bottom row first: in 11 rows, shown row 0 is block row 10.
        const BYTE* out = pixels + static_cast<std::size_t>(th - 1 - ty) * stride;
        if (bits == 1) {
          const bool set = (out[tx / 8] & (0x80 >> (tx % 8))) != 0;
          EXPECT_EQ(set, StoredValue(x, y, 0) % 2 != 0) << x << "," << y;
        } else {
          for (unsigned k = 0; k < bits / 8; ++k)
            EXPECT_EQ(out[static_cast<std::size_t>(tx) * bits / 8 + k], StoredValue(x, y, static_cast<int>(k)))
                << x << "," << y;
        }
      }
    }
    for (const bool r : reached) EXPECT_TRUE(r);
    // Bits and bytes past each row's last pixel are left zero.
    const std::size_t used = static_cast<std::size_t>(tw) * bits;
    // At 24 bits and 11 pixels wide, used is 264, and bits 264 to 287 of the 36-byte row are
    // checked.
    for (int r = 0; r < th; ++r) {
      const BYTE* out = pixels + static_cast<std::size_t>(r) * stride;
      for (std::size_t bit = used; bit < 8 * stride; ++bit) EXPECT_EQ(out[bit / 8] & (0x80 >> (bit % 8)), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EightOrientations, TurnedRowsTest, testing::ValuesIn(kTurns),
                         [](const testing::TestParamInfo<TurnCase>& param) {
                           return "orientation_" + std::to_string(param.param.orientation);
                         });

}  // namespace
