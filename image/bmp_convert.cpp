// The normal form of every accepted BMP layout that is not already in it: headers of other versions
// rewritten as 40-byte headers, gaps before the rows closed, top-down rows flipped, 2-bit rows
// widened to 4 bits, 16- and 32-bit rows narrowed to 24 bits, run-length data decompressed.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "image/bmp_layout.h"
#include "image/byte_order.h"
#include "image/dib.h"
#include "image/picture_reader.h"

namespace {

WORD OutputBits(const BmpLayout& l) {
  switch (l.coding) {
    case BmpCoding::kRle8:
      return 8;
    case BmpCoding::kRle4:
      return 4;
    case BmpCoding::kBitfields:
      return 24;
    case BmpCoding::kRgb:
      break;
  }
  if (l.bits == 2) return 4;
  if (l.bits == 16 || l.bits == 32) return 24;
  return l.bits;
}

// One channel of a bit-field pixel, scaled to 0..255 (a 5-bit 31 is 255, not 248).
struct Channel {
  DWORD mask = 0;
  int shift = 0;
  std::uint64_t max = 0;

  explicit Channel(DWORD m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    max = static_cast<std::uint64_t>(m) >> shift;
  }
  BYTE Scale(DWORD pixel) const {
    if (max == 0) return 0;
    const std::uint64_t v = (pixel & mask) >> shift;
    return static_cast<BYTE>((v * 255 + max / 2) / max);
  }
};

void WidenTwoBitRow(const BYTE* src, BYTE* out, LONG width) {
  for (LONG x = 0; x < width; ++x) {
    const auto ux = static_cast<std::size_t>(x);
    const int index = (src[ux >> 2] >> (6 - 2 * (ux & 3))) & 3;
    out[ux >> 1] = static_cast<BYTE>(out[ux >> 1] | ((ux & 1) != 0 ? index : index << 4));
  }
}

template <int kBytes>
void NarrowRow(const BYTE* src, BYTE* out, LONG width, const Channel (&channels)[3]) {
  for (LONG x = 0; x < width; ++x) {
    const DWORD pixel = kBytes == 2 ? LoadU16(src) : LoadU32(src);
    out[0] = channels[2].Scale(pixel);
    out[1] = channels[1].Scale(pixel);
    out[2] = channels[0].Scale(pixel);
    src += kBytes;
    out += 3;
  }
}

}  // namespace

DibResult ConvertBmp(std::span<const BYTE> dib, const BmpLayout& l) {
  const WORD outBits = OutputBits(l);
  const std::size_t headerBytes = l.core ? kCoreHeaderSize : kInfoHeaderSize;
  // Entries beyond what the depth can index are never used; a core header cannot say it has fewer
  // than 2^bits, so its table is filled up with black.
  std::size_t outEntries = 0;
  if (l.bits <= 8) {
    const std::size_t reachable = std::size_t{1} << l.bits;
    outEntries = l.core ? reachable : std::min(l.tableEntries, reachable);
  } else {
    outEntries = std::min<std::size_t>(l.tableEntries, 256);
  }
  const std::size_t copiedEntries = std::min(outEntries, l.tableEntries);
  const std::size_t outRowBytes = static_cast<std::size_t>(DibRowBytes(l.width, outBits));
  const std::size_t height = static_cast<std::size_t>(l.height);
  const std::size_t rowsOffset = headerBytes + outEntries * l.entrySize;
  const std::size_t imageBytes = outRowBytes * height;

  if (const ReadFault fault = AdmitBlock(l.width, l.height, rowsOffset + imageBytes); fault != ReadFault::kNone) {
    return DibResult::Fail(fault);
  }
  // Zero-filled: run-length data may leave pixels unwritten, and they read as index 0.
  GlobalBlock block = GlobalBlock::Alloc(rowsOffset + imageBytes);
  if (!block) return DibResult::Fail(ReadFault::kNoMemory);
  BYTE* out = block.data();

  if (l.core) {
    StoreU32(out, kCoreHeaderSize);
    StoreU16(out + 4, static_cast<WORD>(l.width));
    StoreU16(out + 6, static_cast<WORD>(l.height));
    StoreU16(out + 8, 1);
    StoreU16(out + 10, outBits);
  } else {
    StoreU32(out, kInfoHeaderSize);
    StoreU32(out + 4, static_cast<DWORD>(l.width));
    StoreU32(out + 8, static_cast<DWORD>(l.height));
    StoreU16(out + 12, 1);
    StoreU16(out + 14, outBits);
    StoreU32(out + 16, 0);
    StoreU32(out + 20, static_cast<DWORD>(std::min<std::size_t>(imageBytes, 0xFFFFFFFFu)));
    StoreU32(out + 24, l.xPelsPerMeter);
    StoreU32(out + 28, l.yPelsPerMeter);
    StoreU32(out + 32, static_cast<DWORD>(outEntries));
    StoreU32(out + 36, l.colorsImportant <= outEntries ? l.colorsImportant : 0);
  }
  if (copiedEntries != 0) {
    std::memcpy(out + headerBytes, dib.data() + l.tableOffset, copiedEntries * l.entrySize);
  }

  BYTE* rows = out + rowsOffset;
  if (l.coding == BmpCoding::kRle8 || l.coding == BmpCoding::kRle4) {
    const ReadFault fault = DecodeBmpRle(dib, l, rows, outRowBytes);
    if (fault != ReadFault::kNone) return DibResult::Fail(fault);
    return DibResult{std::move(block), ReadFault::kNone};
  }

  const Channel channels[3] = {Channel(l.masks[0]), Channel(l.masks[1]), Channel(l.masks[2])};
  for (std::size_t y = 0; y < height; ++y) {
    // Output row y counts from the bottom; a top-down source stores the top row first.
    const std::size_t srcRow = l.topDown ? height - 1 - y : y;
    const BYTE* src = dib.data() + l.bitsOffset + srcRow * l.rowBytes;
    BYTE* dst = rows + y * outRowBytes;
    if (l.bits == 2) {
      WidenTwoBitRow(src, dst, l.width);
    } else if (l.bits == 16) {
      NarrowRow<2>(src, dst, l.width, channels);
    } else if (l.bits == 32) {
      NarrowRow<4>(src, dst, l.width, channels);
    } else {
      std::memcpy(dst, src, outRowBytes);
    }
  }
  return DibResult{std::move(block), ReadFault::kNone};
}
