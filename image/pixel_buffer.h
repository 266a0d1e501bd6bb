#pragma once
// A decoded picture as plain pixels, the way the decoders of other formats hand it over, and its
// conversion into the packed block that the rest of the program draws and analyses: a picture
// with a colour table becomes a 1-, 4- or 8-bit block with exactly its colours, a grey one an 8-bit
// block with a grey table, everything else a 24-bit block.

#include <cstddef>
#include <span>
#include <vector>

#include "image/quantize.h"
#include "image/read_fault.h"
#include "platform/framework/types.h"

enum class PixelFormat {
  kRgb24,     // red, green, blue
  kGrey8,     // 0 black .. 255 white
  kIndexed8,  // an index into `palette`
  kBgrx32,    // blue, green, red, unused: Qt's 32-bit pixels on a little-endian machine
};

struct PixelBuffer {
  PixelFormat format = PixelFormat::kRgb24;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;         // bytes from the start of one row to the next, top row first
  std::span<const BYTE> pixels;   // at least stride * (height - 1) + one row's pixels
  std::vector<RgbColor> palette;  // kIndexed8: the colour of each index, at most 256
};

// Bytes of pixels one row of the buffer holds (not counting any padding up to its stride).
std::size_t PixelRowBytes(PixelFormat format, int width);

// The packed block of the buffer, with a 40-byte header and bottom-up rows. Refuses a side outside
// 0..32767 (kTooLarge) before anything is allocated, rows that the pixels do not hold (kTruncated),
// a palette of more than 256 colours (kBadHeader) and runs out of memory as kNoMemory. An index
// beyond the palette reads as black; the table is then made long enough for it.
DibResult BlockFromPixels(const PixelBuffer& buffer);

// The block BlockFromPixels gives a `format` buffer of `width` x `height` (kIndexed8 excepted: its
// table depends on the pixels, kBadHeader), with every row zero, for a decoder that writes the
// rows itself. The same refusals as BlockFromPixels.
DibResult EmptyBlockFor(PixelFormat format, int width, int height);
// The 24-bit block of EmptyBlockFor, made with room for at least `room` bytes after its header, for
// a decoder that writes wider pixels there first and packs them into the rows in place; it then
// shrinks the block to the header and rows (DibRowBytes(width, 24) * height).
DibResult EmptyRgbBlockWithRoom(int width, int height, std::size_t room);
// The block BlockFromPixels gives a kIndexed8 buffer of `width` x `height` with `palette` (1 to 256
// colours) whose every index lies below the table that palette gets: IndexedTableEntries.
DibResult EmptyIndexedBlockFor(int width, int height, const std::vector<RgbColor>& palette);
// The entries of that table: 2, 16, or the palette's own size above 16.
std::size_t IndexedTableEntries(std::size_t paletteSize);
// Packs one row of `indices` (one byte each, all below the table's entries) into row `y`, from the
// top, of such a block, in place of what the row held.
void PutIndexRow(GlobalBlock& dib, int y, const BYTE* indices);
// Row `y` of such a block, counted from the top; `y` must be below the block's height.
BYTE* BlockRowFromTop(GlobalBlock& dib, int y);
