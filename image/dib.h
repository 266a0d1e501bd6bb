#pragma once
// The packed device-independent bitmap: header (40-byte information header, or the 12-byte core
// header for any other size value), colour table, then bottom-up rows padded to 4 bytes. Every
// accessor reads only inside the block: a field beyond its end reads as 0.

#include <cstddef>
#include <cstdint>

#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

inline constexpr DWORD kInfoHeaderSize = 40;
inline constexpr DWORD kCoreHeaderSize = 12;

// Little-endian fields at `offset`; 0 when they do not lie wholly inside the block.
WORD DibWord(const GlobalBlock& dib, std::size_t offset);
DWORD DibDword(const GlobalBlock& dib, std::size_t offset);

DWORD HeaderSize(const GlobalBlock& dib);   // the first field, in full
bool IsInfoHeader(const GlobalBlock& dib);  // the size field is exactly 40
LONG ImageWidth(const GlobalBlock& dib);
LONG ImageHeight(const GlobalBlock& dib);
WORD BitCount(const GlobalBlock& dib);
WORD ColorCount(const GlobalBlock& dib);
DWORD ColorTableBytes(const GlobalBlock& dib);
// Offset of the pixel rows from the block's start: low 16 bits of the size field + colour table.
std::size_t PixelDataOffset(const GlobalBlock& dib);
// The pixel rows, or nullptr when their offset lies beyond the block.
const BYTE* PixelData(const GlobalBlock& dib);
BYTE* PixelData(GlobalBlock& dib);

// Bytes in one row of `width` pixels at `bits` per pixel, padded to 4 bytes.
std::uint64_t DibRowBytes(std::int64_t width, unsigned bits);
// Header, colour table (where the palette reads it and where the rows' offset counts it) and every
// row the header declares lie inside the block; width and height are not negative.
bool DibFitsBlock(const GlobalBlock& dib);

// The largest width or height the document holds: its picture size is two 16-bit integers.
inline constexpr LONG kMaxDibSide = 32767;
// Width and height, read as unsigned 32-bit values, are at most kMaxDibSide (so neither is
// negative).
bool DibSizeAllowed(const GlobalBlock& dib);
