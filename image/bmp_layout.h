#pragma once
// What a packed DIB's headers say, checked against the bytes that hold it: the reader's first step,
// shared by the conversions. Internal to the BMP reader.

#include <cstddef>
#include <optional>
#include <span>

#include "image/read_fault.h"
#include "platform/framework/types.h"

enum class BmpCoding { kRgb, kRle8, kRle4, kBitfields };

struct BmpLayout {
  DWORD headerSize = 0;  // as stored: 12, 16..64, 108 or 124
  bool core = false;     // the 12-byte header with 3-byte table entries
  LONG width = 0;
  LONG height = 0;  // rows, never negative; topDown says in which order they are stored
  bool topDown = false;
  WORD bits = 0;
  BmpCoding coding = BmpCoding::kRgb;
  DWORD masks[3] = {0, 0, 0};  // red, green, blue, for 16 and 32 bits per pixel

  std::size_t tableOffset = 0;  // after the header and any separate masks
  std::size_t entrySize = 4;
  std::size_t tableEntries = 0;     // entries that lie before the rows
  std::size_t declaredEntries = 0;  // entries the header asks for
  std::size_t bitsOffset = 0;       // start of the pixel data
  std::size_t rowBytes = 0;         // one stored row, uncompressed

  WORD planes = 1;
  DWORD xPelsPerMeter = 0;
  DWORD yPelsPerMeter = 0;
  DWORD colorsImportant = 0;
};

struct BmpLayoutResult {
  BmpLayout layout;
  ReadFault fault = ReadFault::kNone;
};

// bitsOffset: where the rows start, counted from the DIB's first byte, when a file header said so.
BmpLayoutResult ParseBmpLayout(std::span<const BYTE> dib, std::optional<std::size_t> bitsOffset);

// The most bytes of a DIB that ParseBmpLayout reads itself: the largest header, or a 40-byte one
// with 16 bytes of masks after it.
inline constexpr std::size_t kBmpHeadersMax = 124;

// The same for a DIB of `size` bytes (SIZE_MAX when not known) of which only the first ones are at
// hand: `headers` holds at least min(size, kBmpHeadersMax) of them. Tells a file reader what to read.
BmpLayoutResult ParseBmpHeaders(std::span<const BYTE> headers, std::size_t size, std::optional<std::size_t> bitsOffset);
// Bytes from the DIB's start that a decoder of `layout` reads, at most `size`.
std::size_t BmpBytesNeeded(const BmpLayout& layout, std::size_t size);

// The DIB is already in the form the program keeps (40- or 12-byte header, uncompressed 1-, 4-, 8- or
// 24-bit bottom-up rows directly after a complete colour table): its first NormalSize bytes are the
// block, unchanged.
bool IsNormalLayout(const BmpLayout& layout);
std::size_t NormalSize(const BmpLayout& layout);

// Builds the normal form of any other accepted layout into a new block.
DibResult ConvertBmp(std::span<const BYTE> dib, const BmpLayout& layout);

// Decompresses RLE8 or RLE4 data into the rows of `out` (zeroed, outRowBytes per row, bottom-up).
// Skipped pixels keep index 0.
ReadFault DecodeBmpRle(std::span<const BYTE> dib, const BmpLayout& layout, BYTE* rows, std::size_t outRowBytes);
