#pragma once
// PCX pictures: monochrome (1 bit, one plane) and 256-colour (8 bits, one plane) files with the
// format's run-length encoding, decoded into a DIB block with an information header. The file is
// decoded from memory; nothing outside its bytes is read, and nothing outside the block written.

#include <cstddef>
#include <cstdio>
#include <span>

#include "image/read_fault.h"
#include "platform/framework/types.h"

inline constexpr std::size_t kPcxHeaderSize = 128;
inline constexpr std::size_t kPcxPaletteSize = 768;
inline constexpr BYTE kPcxManufacturer = 10;

// The encoded image data, read one run at a time.
struct PcxStream {
  const BYTE* next;
  const BYTE* end;
};

struct PcxRun {
  BYTE value = 0;
  unsigned count = 0;  // 0..63
};

// The next run: a byte below 0xC0 stands for itself, 0xC0 + n repeats the following byte n times.
// false at the end of the data (also between a count byte and its value).
inline bool ReadPcxRun(PcxStream& stream, PcxRun& run) {
  if (stream.next == stream.end) return false;
  const BYTE b = *stream.next++;
  if (b < 0xC0) {
    run.value = b;
    run.count = 1;
    return true;
  }
  if (stream.next == stream.end) return false;
  run.value = *stream.next++;
  run.count = b & 0x3Fu;
  return true;
}

// Fills 256 colour-table entries (blue, green, red, 0) from the red, green, blue triples in the
// last 768 bytes of `file`, which must be at least that long.
void ReadPcxPalette(std::span<const BYTE> file, BYTE* colorTable);
// The table of a monochrome picture: entry 0 black, entry 1 white, whatever the file says.
void SetMonoColors(BYTE* colorTable);

DibResult DecodePcx(std::span<const BYTE> file);

// Reads a PCX file from an open file, which may be a pipe; `consumed` holds the bytes the caller
// already read from its start. Reads the header, as many bytes as its lines can take (runs of
// count 0, which decode to nothing, are dropped as they arrive and not counted) and the palette at
// the end, not the whole of a file that is longer. Throws CFileException when the file cannot be
// read.
DibResult ReadPcxFile(std::FILE* file, std::span<const BYTE> consumed = {});
