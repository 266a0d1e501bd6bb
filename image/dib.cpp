/*
 * Reads the header fields of a packed DIB and works out from them where the colour table and the
 * rows lie. DibWord and DibDword do the bounds checks for field reads; the other accessors build
 * on them, from header kind to colour count to pixel offset. PixelData checks just where the rows
 * start, so DibFitsBlock has to pass before rows are read through it.
 */
#include "image/dib.h"

WORD DibWord(const GlobalBlock& dib, std::size_t offset) {
  // Testing the offset first keeps the subtraction from wrapping, as offset + 2 could for a huge
  // offset.
  if (offset > dib.size() || dib.size() - offset < 2) return 0;
  const BYTE* p = dib.data() + offset;
  return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD DibDword(const GlobalBlock& dib, std::size_t offset) {
  if (offset > dib.size() || dib.size() - offset < 4) return 0;
  const BYTE* p = dib.data() + offset;
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

DWORD HeaderSize(const GlobalBlock& dib) { return DibDword(dib, 0); }

bool IsInfoHeader(const GlobalBlock& dib) { return HeaderSize(dib) == kInfoHeaderSize; }

LONG ImageWidth(const GlobalBlock& dib) {
  if (IsInfoHeader(dib)) return static_cast<LONG>(DibDword(dib, 4));
  // Core header sides are 16 bits and sign-extended: 0xFFFF becomes -1, which both checks at the
  // end refuse.
  return static_cast<std::int16_t>(DibWord(dib, 4));
}

LONG ImageHeight(const GlobalBlock& dib) {
  if (IsInfoHeader(dib)) return static_cast<LONG>(DibDword(dib, 8));
  return static_cast<std::int16_t>(DibWord(dib, 6));
}

WORD BitCount(const GlobalBlock& dib) { return IsInfoHeader(dib) ? DibWord(dib, 14) : DibWord(dib, 10); }

WORD ColorCount(const GlobalBlock& dib) {
  if (IsInfoHeader(dib)) {
    const DWORD used = DibDword(dib, 32);
    // The low 16 bits alone count: a field of 65536 gives 0 colours, not the default for the bit
    // count.
    if (used != 0) return static_cast<WORD>(used & 0xFFFF);
  }
  switch (BitCount(dib)) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

DWORD ColorTableBytes(const GlobalBlock& dib) {
  // Core header entries have 3 bytes, so 256 colours take 768 bytes instead of 1024.
  return static_cast<DWORD>(ColorCount(dib)) * (IsInfoHeader(dib) ? 4u : 3u);
}

std::size_t PixelDataOffset(const GlobalBlock& dib) {
  return static_cast<std::size_t>(HeaderSize(dib) & 0xFFFF) + ColorTableBytes(dib);
}

const BYTE* PixelData(const GlobalBlock& dib) {
  const std::size_t offset = PixelDataOffset(dib);
  // An offset equal to the block's size passes, giving a pointer with no byte to read behind it.
  return offset > dib.size() ? nullptr : dib.data() + offset;
}

BYTE* PixelData(GlobalBlock& dib) {
  const std::size_t offset = PixelDataOffset(dib);
  return offset > dib.size() ? nullptr : dib.data() + offset;
}

std::uint64_t DibRowBytes(std::int64_t width, unsigned bits) {
  if (width <= 0) return 0;
  // Width 10 at 24 bits: (240 + 31) / 32 = 8 units of 4 bytes, so 32 bytes for 30 of pixels.
  return ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
}

bool DibFitsBlock(const GlobalBlock& dib) {
  const std::size_t header = IsInfoHeader(dib) ? kInfoHeaderSize : kCoreHeaderSize;
  if (dib.size() < header) return false;
  const LONG width = ImageWidth(dib);
  const LONG height = ImageHeight(dib);
  if (width < 0 || height < 0) return false;
  // The palette reads the table right after the header's fixed size, the rows start after the
  // size the header states: both must lie inside.
  if (ColorTableBytes(dib) > dib.size() - header) return false;
  const std::uint64_t offset = PixelDataOffset(dib);
  const std::uint64_t rows = DibRowBytes(width, BitCount(dib)) * static_cast<std::uint64_t>(height);
  return offset <= dib.size() && rows <= dib.size() - offset;
}

bool DibSizeAllowed(const GlobalBlock& dib) {
  return static_cast<DWORD>(ImageWidth(dib)) <= static_cast<DWORD>(kMaxDibSide) &&
         static_cast<DWORD>(ImageHeight(dib)) <= static_cast<DWORD>(kMaxDibSide);
}
