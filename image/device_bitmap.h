#pragma once
// A picture another program put on the clipboard in a form other than a packed DIB, and its
// conversion into the 8-bit DIB block the document keeps: every pixel becomes the index of the
// nearest colour of a palette of at most 256 entries, and the colour table is that palette.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "image/read_fault.h"
#include "platform/framework/palette.h"
#include "platform/framework/types.h"

// Plain pixels, not owned: row y (0 = top) starts at pixels + y * stride, one 0x??RRGGBB value per
// pixel (the top byte is ignored: the picture is opaque).
struct DeviceBitmap {
  int width = 0;
  int height = 0;
  const std::uint32_t* pixels = nullptr;
  std::size_t stride = 0;
};

// The palette of a device bitmap that brings none: the 20 colours every display reserves.
inline constexpr std::size_t kDefaultPaletteEntries = 20;
const std::array<PALETTEENTRY, kDefaultPaletteEntries>& DefaultPaletteEntries();

// The largest palette a conversion uses; entries beyond it are ignored.
inline constexpr std::size_t kMaxDevicePaletteEntries = 256;

// An information header (40 bytes, 8 bits per pixel, colours used n), a colour table of the n
// palette entries and bottom-up rows of palette indices, padded to 4 bytes. Without a palette, or
// with an empty one, the default palette is used. Refused: no bitmap or no pixels (kBadHeader), a
// side above 32767 (kTooLarge, before anything is allocated), no memory (kNoMemory).
DibResult DeviceBitmapToDib(const DeviceBitmap* pBitmap, const LOGPALETTE* pPalette);

// The same for a bitmap of `width` x `height` whose rows are asked for one at a time, top first
// (`row(y)`: the row's pixels, valid until the next call; nullptr fails the conversion as
// kNoMemory), so that no copy of the whole bitmap needs to exist.
using DeviceBitmapRows = std::function<const std::uint32_t*(int y)>;
DibResult DeviceBitmapToDib(int width, int height, const DeviceBitmapRows& row, const LOGPALETTE* pPalette);
