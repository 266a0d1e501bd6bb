#include "image/bmp_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "image/byte_order.h"
#include "image/dib.h"

namespace {

// The largest width or height the document holds (its sizes are 16-bit).
constexpr std::int64_t kMaxSide = 32767;

enum class HeaderKind { kCore, kWindows, kOs2, kUnknown };

HeaderKind KindOf(DWORD size) {
  switch (size) {
    case 12:
      return HeaderKind::kCore;
    case 40:   // the information header (OS/2 2.x headers of 40 bytes read the same)
    case 52:   // version 2: red, green and blue masks in the header
    case 56:   // version 3: alpha mask too
    case 108:  // version 4
    case 124:  // version 5
      return HeaderKind::kWindows;
    default:
      // OS/2 2.x headers may be cut anywhere from 16 to 64 bytes; missing fields are 0.
      return size >= 16 && size <= 64 ? HeaderKind::kOs2 : HeaderKind::kUnknown;
  }
}

// A mask is usable when its bits are one run (or none).
bool IsContiguous(DWORD mask) {
  if (mask == 0) return true;
  const std::uint64_t shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0;
}

// `d` holds the first min(size, kBmpHeadersMax) bytes of a DIB of `size` bytes.
BmpLayoutResult ParseLayout(const BYTE* d, std::size_t size, std::optional<std::size_t> bitsOffset) {
  BmpLayoutResult result;
  BmpLayout& l = result.layout;
  auto fail = [&result](ReadFault f) {
    result.fault = f;
    return result;
  };

  if (size < 4) return fail(ReadFault::kTooShort);
  l.headerSize = LoadU32(d);
  const HeaderKind kind = KindOf(l.headerSize);
  if (kind == HeaderKind::kUnknown) return fail(ReadFault::kBadHeader);
  if (size < l.headerSize) return fail(ReadFault::kTooShort);

  std::int64_t width = 0;
  std::int64_t height = 0;
  DWORD compression = 0;
  DWORD colorsUsed = 0;
  if (kind == HeaderKind::kCore) {
    l.core = true;
    l.entrySize = 3;
    width = static_cast<std::int16_t>(LoadU16(d + 4));
    height = static_cast<std::int16_t>(LoadU16(d + 6));
    l.planes = LoadU16(d + 8);
    l.bits = LoadU16(d + 10);
  } else {
    width = static_cast<LONG>(LoadU32(d + 4));
    height = static_cast<LONG>(LoadU32(d + 8));
    l.planes = LoadU16(d + 12);
    l.bits = LoadU16(d + 14);
    const DWORD stored = l.headerSize;
    if (stored >= 20) compression = LoadU32(d + 16);
    if (stored >= 28) l.xPelsPerMeter = LoadU32(d + 24);
    if (stored >= 32) l.yPelsPerMeter = LoadU32(d + 28);
    if (stored >= 36) colorsUsed = LoadU32(d + 32);
    if (stored >= 40) l.colorsImportant = LoadU32(d + 36);
  }

  // Before anything is sized by them: a negative height is a top-down picture, a negative width
  // is nothing.
  if (width < 0 || width > kMaxSide || height < -kMaxSide || height > kMaxSide) return fail(ReadFault::kTooLarge);
  l.width = static_cast<LONG>(width);
  l.topDown = height < 0;
  l.height = static_cast<LONG>(height < 0 ? -height : height);

  // Compression numbers: 1 and 2 are RLE8 and RLE4 in both families; 3 is bit fields for Windows
  // but Huffman 1D for OS/2, 4 is JPEG or RLE24, 5 PNG, 6 bit fields with alpha.
  std::size_t separateMasks = 0;
  switch (compression) {
    case 0:
      l.coding = BmpCoding::kRgb;
      break;
    case 1:
      l.coding = BmpCoding::kRle8;
      break;
    case 2:
      l.coding = BmpCoding::kRle4;
      break;
    case 3:
    case 6:
      if (kind != HeaderKind::kWindows) return fail(ReadFault::kUnsupported);
      l.coding = BmpCoding::kBitfields;
      if (l.headerSize == 40) separateMasks = compression == 6 ? 16 : 12;
      break;
    default:
      return fail(ReadFault::kUnsupported);
  }

  switch (l.coding) {
    case BmpCoding::kRgb: {
      // 2 bits per pixel (widened to 4) and 16 or 32 (narrowed to 24) exist only after 40-byte headers.
      const bool everywhere = l.bits == 1 || l.bits == 4 || l.bits == 8 || l.bits == 24;
      const bool notCore = l.bits == 2 || l.bits == 16 || l.bits == 32;
      if (!everywhere && !(notCore && !l.core)) return fail(ReadFault::kUnsupported);
      if (l.bits == 16) {
        l.masks[0] = 0x7C00;
        l.masks[1] = 0x03E0;
        l.masks[2] = 0x001F;
      } else if (l.bits == 32) {
        l.masks[0] = 0xFF0000;
        l.masks[1] = 0x00FF00;
        l.masks[2] = 0x0000FF;
      }
      break;
    }
    case BmpCoding::kRle8:
      if (l.bits != 8) return fail(ReadFault::kUnsupported);
      break;
    case BmpCoding::kRle4:
      if (l.bits != 4) return fail(ReadFault::kUnsupported);
      break;
    case BmpCoding::kBitfields: {
      if (l.bits != 16 && l.bits != 32) return fail(ReadFault::kUnsupported);
      const std::size_t maskAt = 40;
      if (size < maskAt + 12) return fail(ReadFault::kTooShort);
      for (int i = 0; i < 3; ++i) {
        l.masks[i] = LoadU32(d + maskAt + 4 * static_cast<std::size_t>(i));
        if (!IsContiguous(l.masks[i])) return fail(ReadFault::kUnsupported);
      }
      break;
    }
  }
  // Run-length pictures are always stored bottom-up.
  if (l.topDown && (l.coding == BmpCoding::kRle8 || l.coding == BmpCoding::kRle4)) {
    return fail(ReadFault::kUnsupported);
  }

  l.tableOffset = l.headerSize + separateMasks;
  if (size < l.tableOffset) return fail(ReadFault::kTooShort);
  const std::size_t room = size - l.tableOffset;

  if (colorsUsed != 0) {
    // Never trust a count that the bytes cannot hold: it would size the table by it.
    if (colorsUsed > room / l.entrySize) return fail(ReadFault::kBadHeader);
    l.declaredEntries = colorsUsed;
  } else {
    l.declaredEntries = l.bits <= 8 ? (std::size_t{1} << l.bits) : 0;
  }

  // An offset that points into the headers is ignored: the rows then follow the table. So is one
  // past the end, as some old writers left it: the rows after the table are tried instead.
  if (bitsOffset && *bitsOffset >= l.tableOffset && *bitsOffset <= size) {
    l.bitsOffset = *bitsOffset;
    l.tableEntries = std::min(l.declaredEntries, (l.bitsOffset - l.tableOffset) / l.entrySize);
  } else {
    if (l.declaredEntries > room / l.entrySize) return fail(ReadFault::kTruncated);
    l.tableEntries = l.declaredEntries;
    l.bitsOffset = l.tableOffset + l.tableEntries * l.entrySize;
  }
  if (l.bits <= 8 && l.tableEntries == 0) return fail(ReadFault::kBadHeader);

  l.rowBytes = static_cast<std::size_t>(DibRowBytes(l.width, l.bits));
  if (l.coding == BmpCoding::kRgb || l.coding == BmpCoding::kBitfields) {
    const std::size_t rows = size - l.bitsOffset;
    if (l.height != 0 && l.rowBytes > rows / static_cast<std::size_t>(l.height)) return fail(ReadFault::kTruncated);
  }
  return result;
}

}  // namespace

BmpLayoutResult ParseBmpLayout(std::span<const BYTE> dib, std::optional<std::size_t> bitsOffset) {
  return ParseLayout(dib.data(), dib.size(), bitsOffset);
}

BmpLayoutResult ParseBmpHeaders(std::span<const BYTE> headers, std::size_t size,
                                std::optional<std::size_t> bitsOffset) {
  if (headers.size() < std::min(size, kBmpHeadersMax)) {
    BmpLayoutResult result;
    result.fault = ReadFault::kTooShort;
    return result;
  }
  return ParseLayout(headers.data(), size, bitsOffset);
}

std::size_t BmpBytesNeeded(const BmpLayout& l, std::size_t size) {
  // Run-length data has no length of its own that could be trusted: all of it is read.
  if (l.coding == BmpCoding::kRle8 || l.coding == BmpCoding::kRle4) return size;
  // The table the header asks for, even where the rows cut it short, so that its count is judged
  // against the same bytes as in the whole file.
  return std::min(size, std::max(NormalSize(l), l.tableOffset + l.declaredEntries * l.entrySize));
}

bool IsNormalLayout(const BmpLayout& l) {
  if (l.headerSize != 40 && l.headerSize != 12) return false;
  if (l.coding != BmpCoding::kRgb || l.topDown) return false;
  if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 24) return false;
  if (l.tableEntries != l.declaredEntries) return false;
  const std::size_t maxEntries = l.bits <= 8 ? (std::size_t{1} << l.bits) : 256;
  if (l.tableEntries > maxEntries) return false;
  return l.bitsOffset == l.tableOffset + l.tableEntries * l.entrySize;
}

std::size_t NormalSize(const BmpLayout& l) { return l.bitsOffset + l.rowBytes * static_cast<std::size_t>(l.height); }
