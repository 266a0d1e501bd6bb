/*
 * Turns the pixels of an uncompressed picture block into opaque 32-bit colours. DibToRgb32 first
 * asks DibDrawable, whose checks its row arithmetic relies on, then builds one DibColorLookup
 * table per call. Pixels of 1, 4 and 8 bits index that table, while 24-bit pixels carry their own
 * colour and bypass it. Nothing is kept between calls.
 */
#include "view/dib_pixels.h"

#include "image/dib.h"

namespace {

constexpr std::size_t kCompressionOffset = 16;  // of the 40-byte header; 0 = uncompressed rows
constexpr std::uint32_t kOpaque = 0xFF000000u;

constexpr std::uint32_t Rgb32(BYTE r, BYTE g, BYTE b) {
  return kOpaque | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

}  // namespace

std::array<std::uint32_t, 256> DibColorLookup(const GlobalBlock& dib) {
  std::array<std::uint32_t, 256> lookup;
  lookup.fill(Rgb32(0, 0, 0));
  if (!dib) return lookup;
  // The table follows the header's fixed part, as the palette reads it.
  const bool info = IsInfoHeader(dib);
  const std::size_t first = info ? kInfoHeaderSize : kCoreHeaderSize;
  const std::size_t entrySize = info ? 4 : 3;
  // Must come before the subtraction below, which is unsigned and would wrap to a huge count.
  if (dib.size() < first) return lookup;
  std::size_t entries = ColorCount(dib);
  if (entries > lookup.size()) entries = lookup.size();
  // Whole entries only: 10 bytes left after a core header hold 3 entries of 3 bytes.
  const std::size_t fit = (dib.size() - first) / entrySize;
  if (entries > fit) entries = fit;
  const BYTE* entry = dib.data() + first;
  // Entries are stored blue, green, red; the fourth byte of an info entry is skipped.
  for (std::size_t i = 0; i < entries; ++i, entry += entrySize) lookup[i] = Rgb32(entry[2], entry[1], entry[0]);
  return lookup;
}

bool DibDrawable(const GlobalBlock& dib) {
  if (!dib || !DibFitsBlock(dib)) return false;
  const WORD bits = BitCount(dib);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
  // Only the info header has this field, so the header kind is tested first.
  if (IsInfoHeader(dib) && DibDword(dib, kCompressionOffset) != 0) return false;
  return PixelData(dib) != nullptr;
}

bool DibToRgb32(const GlobalBlock& dib, int left, int top, int width, int height, std::uint32_t* out,
                std::size_t stride) {
  if (!DibDrawable(dib) || out == nullptr) return false;
  const LONG pictureWidth = ImageWidth(dib);
  const LONG pictureHeight = ImageHeight(dib);
  // Comparing with pictureWidth - width avoids overflow in left + width. An empty area passes and
  // writes nothing.
  if (left < 0 || top < 0 || width < 0 || height < 0 || left > pictureWidth - width || top > pictureHeight - height ||
      stride < static_cast<std::size_t>(width)) {
    return false;
  }
  const WORD bits = BitCount(dib);
  const std::size_t rowBytes = static_cast<std::size_t>(DibRowBytes(pictureWidth, bits));
  const BYTE* const rows = PixelData(dib);
  const std::array<std::uint32_t, 256> lookup = DibColorLookup(dib);

  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom row first.
    const std::size_t stored = static_cast<std::size_t>(pictureHeight - 1 - (top + y));
    const BYTE* row = rows + stored * rowBytes;
    std::uint32_t* line = out + static_cast<std::size_t>(y) * stride;
    switch (bits) {
      case 8:
        for (int x = 0; x < width; ++x) line[x] = lookup[row[left + x]];
        break;
      case 4:
        for (int x = 0; x < width; ++x) {
          const int col = left + x;
          const BYTE b = row[col / 2];
          // The left pixel of a pair is the high half: column 5 is the low half of byte 2.
          line[x] = lookup[(col % 2 == 0) ? (b >> 4) : (b & 0x0F)];
        }
        break;
      case 1:
        for (int x = 0; x < width; ++x) {
          const int col = left + x;
          // The leftmost pixel is the top bit: column 10 is byte 1 shifted right by 5.
          line[x] = lookup[(row[col / 8] >> (7 - col % 8)) & 1];
        }
        break;
      default: {  // 24 bits: blue, green, red
        const BYTE* p = row + static_cast<std::size_t>(left) * 3;
        for (int x = 0; x < width; ++x, p += 3) line[x] = Rgb32(p[2], p[1], p[0]);
        break;
      }
    }
  }
  return true;
}
