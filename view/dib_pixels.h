#pragma once
// The colours of a picture block's pixels, for the display: what the view paints is worked out
// here, without a window. Pixels are 0xFFRRGGBB values, rows top to bottom as the view shows them.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

// Picture colours indexed by pixel value: the entries of the block's colour table in order, and
// black for every value beyond the table (a table shorter than the depth allows, or one cut off by
// the block's end), so that no pixel value reads outside the table.
std::array<std::uint32_t, 256> DibColorLookup(const GlobalBlock& dib);

// The block can be drawn: uncompressed 1-, 4-, 8- or 24-bit rows, all inside the block.
bool DibDrawable(const GlobalBlock& dib);

// Writes the pixels of the area (left, top, width, height), in picture coordinates with row 0 at
// the top, to `out`: one row of `width` values per output row, `stride` values apart. FALSE, with
// nothing written, when the block cannot be drawn or the area does not lie inside the picture.
bool DibToRgb32(const GlobalBlock& dib, int left, int top, int width, int height, std::uint32_t* out,
                std::size_t stride);
