#pragma once
// Packed blocks written field by field, for the tests of the block's accessors, its palette and
// the document's picture: every table entry tells its index, so that a wrong entry shows.

#include <cstddef>
#include <cstdint>

#include "image/byte_order.h"
#include "image/dib.h"
#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

// An information-header block with `entries` table entries (entry i = blue i, green 2i, red 3i,
// reserved 0xEE) and room for every row.
inline GlobalBlock InfoBlock(LONG width, LONG height, WORD bits, DWORD colorsUsed, std::size_t entries) {
  const std::size_t rows = DibRowBytes(width, bits) * static_cast<std::uint64_t>(height < 0 ? -height : height);
  GlobalBlock b = GlobalBlock::Alloc(40 + entries * 4 + rows);
  BYTE* d = b.data();
  StoreU32(d, 40);
  StoreU32(d + 4, static_cast<DWORD>(width));
  StoreU32(d + 8, static_cast<DWORD>(height));
  StoreU16(d + 12, 1);
  StoreU16(d + 14, bits);
  StoreU32(d + 32, colorsUsed);
  for (std::size_t i = 0; i < entries; ++i) {
    BYTE* e = d + 40 + 4 * i;
    e[0] = static_cast<BYTE>(i);
    e[1] = static_cast<BYTE>(2 * i);
    e[2] = static_cast<BYTE>(3 * i);
    e[3] = 0xEE;
  }
  return b;
}

inline GlobalBlock CoreBlock(std::int16_t width, std::int16_t height, WORD bits, std::size_t entries) {
  const std::size_t rows = DibRowBytes(width, bits) * static_cast<std::uint64_t>(height < 0 ? 0 : height);
  GlobalBlock b = GlobalBlock::Alloc(12 + entries * 3 + rows);
  BYTE* d = b.data();
  StoreU32(d, 12);
  StoreU16(d + 4, static_cast<WORD>(width));
  StoreU16(d + 6, static_cast<WORD>(height));
  StoreU16(d + 8, 1);
  StoreU16(d + 10, bits);
  for (std::size_t i = 0; i < entries; ++i) {
    d[12 + 3 * i] = static_cast<BYTE>(i);
    d[13 + 3 * i] = static_cast<BYTE>(2 * i);
    d[14 + 3 * i] = static_cast<BYTE>(3 * i);
  }
  return b;
}
