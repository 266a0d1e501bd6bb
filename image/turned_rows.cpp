/*
 * Maps stored rows one at a time to their turned place in a bottom-up block. The constructor fixes
 * the geometry and stride; Put then finds its target from the row number alone, so rows may arrive
 * in any order. Orientations 1 and 4 copy a row whole, the others go pixel by pixel.
 */
#include "image/turned_rows.h"

#include <cstring>

#include "image/dib.h"

bool OrientationTransposes(int orientation) { return orientation >= 5 && orientation <= 8; }

// The stride comes from the block's own width, not from `width`: under orientations 5 to 8 the two
// differ unless the picture is square.
TurnedRows::TurnedRows(GlobalBlock& dib, int orientation, int width, int height, unsigned bits)
    : orientation_(orientation),
      width_(width),
      height_(height),
      bits_(bits),
      stride_(static_cast<std::size_t>(DibRowBytes(ImageWidth(dib), bits))),
      bottom_(PixelData(dib)) {}

void TurnedRows::Put(int y, const BYTE* row) {
  const int turnedHeight = OrientationTransposes(orientation_) ? width_ : height_;
  // Where stored pixel (x, y) lies in the turned picture, counted from its top left.
  const auto place = [&](int x, int& tx, int& ty) {
    switch (orientation_) {
      case 2:
        tx = width_ - 1 - x, ty = y;
        break;
      case 3:
        tx = width_ - 1 - x, ty = height_ - 1 - y;
        break;
      case 4:
        tx = x, ty = height_ - 1 - y;
        break;
      case 5:
        tx = y, ty = x;
        break;
      case 6:
        // With a stored picture 4 wide and 3 high, pixel (0, 0) lands at (2, 0), the top right
        // corner.
        tx = height_ - 1 - y, ty = x;
        break;
      case 7:
        tx = height_ - 1 - y, ty = width_ - 1 - x;
        break;
      case 8:
        tx = y, ty = width_ - 1 - x;
        break;
      default:
        tx = x, ty = y;
        break;
    }
  };
  const auto rowOf = [&](int ty) { return bottom_ + static_cast<std::size_t>(turnedHeight - 1 - ty) * stride_; };
  if (orientation_ == 1 || orientation_ == 4) {
    int tx = 0;
    int ty = 0;
    place(0, tx, ty);
    // Rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2.
    std::memcpy(rowOf(ty), row, (static_cast<std::size_t>(width_) * bits_ + 7) / 8);
    return;
  }
  for (int x = 0; x < width_; ++x) {
    int tx = 0;
    int ty = 0;
    place(x, tx, ty);
    BYTE* out = rowOf(ty);
    const auto ux = static_cast<std::size_t>(x);
    const auto utx = static_cast<std::size_t>(tx);
    if (bits_ == 1) {
      // The block's rows start zero: only set bits are written.
      if ((row[ux / 8] & (0x80u >> (ux % 8))) != 0) out[utx / 8] |= static_cast<BYTE>(0x80u >> (utx % 8));
    } else if (bits_ == 8) {
      out[utx] = row[ux];
    } else {
      std::memcpy(out + 3 * utx, row + 3 * ux, 3);
    }
  }
}
