#pragma once
// The logical palette of a DIB block: one entry per colour-table entry, in table order, so that
// palette index i and pixel value i name the same colour.

#include "platform/framework/global_block.h"
#include "platform/framework/palette.h"
#include "platform/framework/types.h"

// Builds the palette of `hDib` into `pPalette`. FALSE when there is no block, no colour table, a
// table that does not lie inside the block, or no memory for the description.
BOOL BuildPalette(const GlobalBlock& hDib, CPalette* pPalette);
