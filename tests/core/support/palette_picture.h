#pragma once
// Pictures made in tests with a colour table of their own: pixel values given top row first,
// packed into a DIB block as the loader leaves one (bottom row first, rows padded to 4 bytes).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/byte_order.h"
#include "image/dib.h"
#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

struct PalettePicture {
  int width = 0;
  int height = 0;
  unsigned bits = 8;  // 1, 4, 8, or 24 (a value v is then the colour RGB(v, v, v))
  bool coreHeader = false;
  std::vector<COLORREF> table;  // the colour table, as many entries as given
  std::vector<BYTE> values;     // width * height, top row first; all 0 when left empty

  BYTE At(int x, int y) const {
    return values.empty()
               ? BYTE{0}
               : values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  void Set(int x, int y, BYTE v) {
    if (values.empty()) values.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (x >= 0 && y >= 0 && x < width && y < height) {
      values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = v;
    }
  }
  void FillRect(int left, int top, int right, int bottom, BYTE v) {  // inclusive corners
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) Set(x, y, v);
  }
};

// The block of `p`. An information header names its table length (colours used) exactly.
inline GlobalBlock MakePaletteDib(const PalettePicture& p) {
  const std::size_t header = p.coreHeader ? kCoreHeaderSize : kInfoHeaderSize;
  const std::size_t entrySize = p.coreHeader ? 3 : 4;
  const std::size_t table = p.table.size() * entrySize;
  const auto stride = static_cast<std::size_t>(DibRowBytes(p.width, p.bits));
  GlobalBlock dib = GlobalBlock::Alloc(header + table + stride * static_cast<std::size_t>(p.height));
  BYTE* d = dib.data();
  if (p.coreHeader) {
    StoreU32(d, kCoreHeaderSize);
    StoreU16(d + 4, static_cast<WORD>(p.width));
    StoreU16(d + 6, static_cast<WORD>(p.height));
    StoreU16(d + 8, 1);
    StoreU16(d + 10, static_cast<WORD>(p.bits));
  } else {
    StoreU32(d, kInfoHeaderSize);
    StoreU32(d + 4, static_cast<DWORD>(p.width));
    StoreU32(d + 8, static_cast<DWORD>(p.height));
    StoreU16(d + 12, 1);
    StoreU16(d + 14, static_cast<WORD>(p.bits));
    StoreU32(d + 32, static_cast<DWORD>(p.table.size()));
  }
  BYTE* entry = d + header;
  for (COLORREF c : p.table) {
    entry[0] = GetBValue(c);
    entry[1] = GetGValue(c);
    entry[2] = GetRValue(c);
    entry += entrySize;
  }
  BYTE* rows = d + header + table;
  for (int y = 0; y < p.height; ++y) {
    BYTE* row = rows + static_cast<std::size_t>(p.height - 1 - y) * stride;
    for (int x = 0; x < p.width; ++x) {
      const BYTE v = p.At(x, y);
      const auto ux = static_cast<std::size_t>(x);
      switch (p.bits) {
        case 1:
          row[ux / 8] = static_cast<BYTE>(row[ux / 8] | ((v & 1) << (7 - ux % 8)));
          break;
        case 4:
          row[ux / 2] = static_cast<BYTE>(row[ux / 2] | (ux % 2 == 0 ? (v & 0x0F) << 4 : (v & 0x0F)));
          break;
        case 8:
          row[ux] = v;
          break;
        default:
          row[3 * ux] = row[3 * ux + 1] = row[3 * ux + 2] = v;
          break;
      }
    }
  }
  return dib;
}
