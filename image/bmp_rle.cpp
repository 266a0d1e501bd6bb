// RLE8 and RLE4 decompression. Every code is checked against the picture: a run or an absolute
// block that would reach past the end of its row, or a pixel below the last row, refuses the
// picture, so nothing is ever written outside the rows.

#include <algorithm>
#include <cstddef>

#include "image/bmp_layout.h"

namespace {

class RleWriter {
 public:
  RleWriter(BYTE* rows, std::size_t rowBytes, bool nibbles) : rows_(rows), rowBytes_(rowBytes), nibbles_(nibbles) {}

  void Put(std::size_t x, std::size_t y, BYTE value) {
    BYTE* row = rows_ + y * rowBytes_;
    if (!nibbles_) {
      row[x] = value;
      return;
    }
    BYTE& b = row[x >> 1];
    b = (x & 1) != 0 ? static_cast<BYTE>((b & 0xF0) | (value & 0x0F)) : static_cast<BYTE>((b & 0x0F) | (value << 4));
  }

 private:
  BYTE* rows_;
  std::size_t rowBytes_;
  bool nibbles_;
};

}  // namespace

ReadFault DecodeBmpRle(std::span<const BYTE> dib, const BmpLayout& l, BYTE* rows, std::size_t outRowBytes) {
  const bool nibbles = l.coding == BmpCoding::kRle4;
  const std::size_t width = static_cast<std::size_t>(l.width);
  const std::size_t height = static_cast<std::size_t>(l.height);
  RleWriter out(rows, outRowBytes, nibbles);

  const BYTE* p = dib.data() + l.bitsOffset;
  const BYTE* const end = dib.data() + dib.size();
  std::size_t x = 0;
  std::size_t y = 0;  // from the bottom row, as the rows are stored
  while (true) {
    if (end - p < 2) {
      // No end-of-bitmap code: acceptable only once every row has been ended.
      return y >= height ? ReadFault::kNone : ReadFault::kTruncated;
    }
    const std::size_t count = p[0];
    const BYTE code = p[1];
    p += 2;
    if (count != 0) {
      if (y >= height || count > width - x) return ReadFault::kBadRle;
      for (std::size_t i = 0; i < count; ++i) {
        const BYTE value = !nibbles       ? code
                           : (i & 1) == 0 ? static_cast<BYTE>(code >> 4)
                                          : static_cast<BYTE>(code & 0x0F);
        out.Put(x + i, y, value);
      }
      x += count;
      continue;
    }
    switch (code) {
      case 0:  // end of line
        x = 0;
        ++y;
        break;
      case 1:  // end of bitmap
        return ReadFault::kNone;
      case 2: {  // delta: move right and up without writing
        if (end - p < 2) return ReadFault::kTruncated;
        const std::size_t dx = p[0];
        const std::size_t dy = p[1];
        p += 2;
        if (dx > width - x || y + dy >= height) return ReadFault::kBadRle;
        x += dx;
        y += dy;
        break;
      }
      default: {  // absolute block of `code` pixels, padded to a 16-bit boundary
        const std::size_t pixels = code;
        const std::size_t bytes = nibbles ? (pixels + 1) / 2 : pixels;
        if (static_cast<std::size_t>(end - p) < bytes) return ReadFault::kTruncated;
        if (y >= height || pixels > width - x) return ReadFault::kBadRle;
        for (std::size_t i = 0; i < pixels; ++i) {
          const BYTE value = !nibbles       ? p[i]
                             : (i & 1) == 0 ? static_cast<BYTE>(p[i >> 1] >> 4)
                                            : static_cast<BYTE>(p[i >> 1] & 0x0F);
          out.Put(x + i, y, value);
        }
        x += pixels;
        const std::size_t padded = bytes + (bytes & 1);
        p += std::min(padded, static_cast<std::size_t>(end - p));
        break;
      }
    }
  }
}
