#pragma once
// The file form of a DIB block: a 14-byte BMP file header, then the packed block unchanged.

#include <vector>

#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

// Empty when the block is empty or larger than a BMP file can describe (4 GB).
std::vector<BYTE> BmpFileBytes(const GlobalBlock& dib);
