#pragma once
// BMP files and packed DIBs from outside. What is accepted is brought into the forms the rest of
// the program draws and analyses: a 40-byte information header (a 12-byte core header stays),
// a colour table, and uncompressed 1-, 4-, 8- or 24-bit rows, bottom-up, directly after the table.
// Other header versions are rewritten, run-length data decompressed, 2-bit rows widened to 4 bits,
// 16- and 32-bit rows narrowed to 24 bits, top-down rows flipped. Anything else is refused. No
// reader looks outside the bytes it is given.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>

#include "image/read_fault.h"
#include "platform/framework/types.h"

inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr WORD kBmpSignature = 0x4D42;  // "BM"

// A whole BMP file: the 14-byte file header, then the DIB. The header's offset-to-bits field says
// where the rows start.
DibResult DecodeBmp(std::span<const BYTE> file);

// A packed DIB with no file header (as the clipboard holds it). bitsOffset, counted from the DIB's
// first byte, says where the rows start when it is known; otherwise they follow the colour table.
DibResult DecodePackedDib(std::span<const BYTE> dib, std::optional<std::size_t> bitsOffset = std::nullopt);

// Brings the packed DIB held by `dib` into the normal form: in place when it already is one (the
// block is only shortened), otherwise into a new block that replaces it. On failure `dib` is left
// as it was.
ReadFault NormaliseDib(GlobalBlock& dib, std::optional<std::size_t> bitsOffset);

// Reads a BMP file from an open file, which may be a pipe; `consumed` holds the bytes the caller
// already read from its start. Reads the headers, the colour table and the rows, nothing after
// them; an uncompressed picture from a file of known length goes straight into its block.
// Throws CFileException when the file cannot be read.
DibResult ReadBmpFile(std::FILE* file, std::span<const BYTE> consumed = {});
