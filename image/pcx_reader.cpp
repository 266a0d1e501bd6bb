#include "image/pcx_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image/byte_order.h"
#include "image/file_bytes.h"
#include "image/dib.h"

void ReadPcxPalette(std::span<const BYTE> file, BYTE* colorTable) {
  const BYTE* rgb = file.data() + file.size() - kPcxPaletteSize;
  for (std::size_t i = 0; i < 256; ++i, rgb += 3, colorTable += 4) {
    colorTable[0] = rgb[2];
    colorTable[1] = rgb[1];
    colorTable[2] = rgb[0];
    colorTable[3] = 0;
  }
}

void SetMonoColors(BYTE* colorTable) {
  const BYTE entries[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  std::memcpy(colorTable, entries, sizeof entries);
}

DibResult DecodePcx(std::span<const BYTE> file) {
  if (file.size() < kPcxHeaderSize) return DibResult::Fail(ReadFault::kTooShort);
  const BYTE* h = file.data();
  const unsigned bits = h[3];
  if ((bits != 1 && bits != 8) || h[65] != 1) return DibResult::Fail(ReadFault::kUnsupported);

  // Sizes in 16-bit arithmetic, as the header's fields are; a wrapped or negative side is refused.
  const auto xMin = static_cast<std::int16_t>(LoadU16(h + 4));
  const auto yMin = static_cast<std::int16_t>(LoadU16(h + 6));
  const auto xMax = static_cast<std::int16_t>(LoadU16(h + 8));
  const auto yMax = static_cast<std::int16_t>(LoadU16(h + 10));
  const LONG width = static_cast<std::int16_t>(xMax - xMin + 1);
  const LONG height = static_cast<std::int16_t>(yMax - yMin + 1);
  if (width < 0 || height < 0) return DibResult::Fail(ReadFault::kTooLarge);
  const LONG bytesPerLine = static_cast<std::int16_t>(LoadU16(h + 66));
  const LONG needed = (width * static_cast<LONG>(bits) + 7) / 8;
  if (bytesPerLine <= 0 || bytesPerLine < needed) return DibResult::Fail(ReadFault::kBadHeader);

  // The image data runs from the header to the palette (8 bits) or to the end (1 bit).
  const std::size_t paletteBytes = bits == 8 ? kPcxPaletteSize : 0;
  if (file.size() < kPcxHeaderSize + paletteBytes) return DibResult::Fail(ReadFault::kTooShort);
  PcxStream stream{file.data() + kPcxHeaderSize, file.data() + file.size() - paletteBytes};

  const std::size_t line = static_cast<std::size_t>(bytesPerLine);
  const std::size_t lines = static_cast<std::size_t>(height);
  // A pair of bytes decodes to at most 63: data too short for every line is refused before the
  // block is sized by the header.
  const auto data = static_cast<std::size_t>(stream.end - stream.next);
  if ((data / 2) * 63 + (data % 2) < line * lines) return DibResult::Fail(ReadFault::kTruncated);

  const std::size_t stride = (line + 3) & ~std::size_t{3};
  const std::size_t tableBytes = std::size_t{4} << bits;
  GlobalBlock block = GlobalBlock::Alloc(kInfoHeaderSize + tableBytes + lines * stride);
  if (!block) return DibResult::Fail(ReadFault::kNoMemory);
  BYTE* out = block.data();
  StoreU32(out, kInfoHeaderSize);
  StoreU32(out + 4, static_cast<DWORD>(width));
  StoreU32(out + 8, static_cast<DWORD>(height));
  StoreU16(out + 12, 1);
  StoreU16(out + 14, static_cast<WORD>(bits));
  if (bits == 8) {
    ReadPcxPalette(file, out + kInfoHeaderSize);
  } else {
    SetMonoColors(out + kInfoHeaderSize);
  }

  // The file's first line is the picture's top row, the block's last. A run longer than what is
  // left of its line carries on into the next line; past the last line it is dropped.
  BYTE* const rows = out + kInfoHeaderSize + tableBytes;
  PcxRun run;
  std::size_t pending = 0;
  for (std::size_t i = 0; i < lines; ++i) {
    BYTE* dst = rows + (lines - 1 - i) * stride;
    BYTE* const lineEnd = dst + line;
    if (pending != 0) {
      const std::size_t n = std::min(pending, line);
      std::memset(dst, run.value, n);
      dst += n;
      pending -= n;
    }
    while (dst != lineEnd) {
      if (!ReadPcxRun(stream, run)) return DibResult::Fail(ReadFault::kTruncated);
      if (run.count == 1) {
        *dst++ = run.value;
        continue;
      }
      const std::size_t room = static_cast<std::size_t>(lineEnd - dst);
      const std::size_t n = run.count < room ? run.count : room;
      std::memset(dst, run.value, n);
      dst += n;
      pending = run.count - n;
    }
  }
  return DibResult{std::move(block), ReadFault::kNone};
}

DibResult ReadPcxFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return DibResult::Fail(ReadFault::kReadError);
  std::vector<BYTE> bytes;
  const bool read = ReadRemainingBytes(file, bytes);
  std::fclose(file);
  if (!read) return DibResult::Fail(ReadFault::kReadError);
  return DecodePcx(bytes);
}
