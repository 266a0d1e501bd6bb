#include "image/pcx_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "image/byte_order.h"
#include "image/dib.h"
#include "image/file_bytes.h"
#include "image/picture_reader.h"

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

namespace {

struct PcxHeader {
  ReadFault fault = ReadFault::kNone;
  unsigned bits = 0;
  LONG width = 0;
  LONG height = 0;
  std::size_t bytesPerLine = 0;
};

// What the 128-byte header says, or the reason it describes nothing this reader decodes.
PcxHeader ParsePcxHeader(const BYTE* h) {
  PcxHeader header;
  header.bits = h[3];
  if ((header.bits != 1 && header.bits != 8) || h[65] != 1) {
    header.fault = ReadFault::kUnsupported;
    return header;
  }
  // Sizes in 16-bit arithmetic, as the header's fields are; a wrapped or negative side is refused.
  const auto xMin = static_cast<std::int16_t>(LoadU16(h + 4));
  const auto yMin = static_cast<std::int16_t>(LoadU16(h + 6));
  const auto xMax = static_cast<std::int16_t>(LoadU16(h + 8));
  const auto yMax = static_cast<std::int16_t>(LoadU16(h + 10));
  header.width = static_cast<std::int16_t>(xMax - xMin + 1);
  header.height = static_cast<std::int16_t>(yMax - yMin + 1);
  if (header.width < 0 || header.height < 0) {
    header.fault = ReadFault::kTooLarge;
    return header;
  }
  const LONG bytesPerLine = static_cast<std::int16_t>(LoadU16(h + 66));
  const LONG needed = (header.width * static_cast<LONG>(header.bits) + 7) / 8;
  if (bytesPerLine <= 0 || bytesPerLine < needed) {
    header.fault = ReadFault::kBadHeader;
    return header;
  }
  header.bytesPerLine = static_cast<std::size_t>(bytesPerLine);
  return header;
}

// The pages of a file read whole into a mapping of its own, given back to the system once the
// decoder has read past them: the block fills as the file empties, so that the two together are
// never much more than the larger of them.
class ReadBehind {
 public:
  // `buffer`: the file's bytes; nothing is given back unless it is a mapping of its own.
  explicit ReadBehind(GlobalBlock* buffer) {
    if (buffer != nullptr && GlobalBlock::MapsLargeBlocks() && buffer->size() >= GlobalBlock::kLargeBlock) {
      start_ = buffer->data();
      released_ = start_;
    }
  }
  // Every whole page before `next` may go: nothing reads it again.
  void Passed(const BYTE* next) {
#if defined(__linux__)
    if (start_ == nullptr || static_cast<std::size_t>(next - released_) < kStep) return;
    const auto until = start_ + static_cast<std::size_t>(next - start_) / kPage * kPage;
    // Advice only: pages it keeps are freed with the buffer.
    madvise(const_cast<BYTE*>(released_), static_cast<std::size_t>(until - released_), MADV_DONTNEED);
    released_ = until;
#else
    (void)next;
#endif
  }

 private:
  static constexpr std::size_t kPage = 4096;
  static constexpr std::size_t kStep = std::size_t{4} << 20;
  const BYTE* start_ = nullptr;
  const BYTE* released_ = nullptr;
};

DibResult DecodePcxData(std::span<const BYTE> file, ReadBehind behind) {
  if (file.size() < kPcxHeaderSize) return DibResult::Fail(ReadFault::kTooShort);
  const PcxHeader header = ParsePcxHeader(file.data());
  if (header.fault != ReadFault::kNone) return DibResult::Fail(header.fault);
  const unsigned bits = header.bits;

  // The image data runs from the header to the palette (8 bits) or to the end (1 bit).
  const std::size_t paletteBytes = bits == 8 ? kPcxPaletteSize : 0;
  if (file.size() < kPcxHeaderSize + paletteBytes) return DibResult::Fail(ReadFault::kTooShort);
  PcxStream stream{file.data() + kPcxHeaderSize, file.data() + file.size() - paletteBytes};

  const std::size_t line = header.bytesPerLine;
  const std::size_t lines = static_cast<std::size_t>(header.height);
  // A pair of bytes decodes to at most 63: data too short for every line is refused before the
  // block is sized by the header.
  const auto data = static_cast<std::size_t>(stream.end - stream.next);
  if ((data / 2) * 63 + (data % 2) < line * lines) return DibResult::Fail(ReadFault::kTruncated);

  // Rows as long as the picture's width needs, whatever padding the file's lines carry: the
  // display and the colour map step through the block by that length.
  const auto stride = static_cast<std::size_t>(DibRowBytes(header.width, bits));
  const std::size_t kept = std::min(line, stride);
  const std::size_t tableBytes = std::size_t{4} << bits;
  const std::size_t blockBytes = kInfoHeaderSize + tableBytes + lines * stride;
  if (const ReadFault fault = AdmitBlock(header.width, header.height, blockBytes); fault != ReadFault::kNone) {
    return DibResult::Fail(fault);
  }
  // Every byte of the block is written below (header, table, rows with their padding): no zero fill.
  GlobalBlock block = GlobalBlock::AllocForWrite(blockBytes);
  if (!block) return DibResult::Fail(ReadFault::kNoMemory);
  BYTE* out = block.data();
  std::memset(out, 0, kInfoHeaderSize);
  StoreU32(out, kInfoHeaderSize);
  StoreU32(out + 4, static_cast<DWORD>(header.width));
  StoreU32(out + 8, static_cast<DWORD>(header.height));
  StoreU16(out + 12, 1);
  StoreU16(out + 14, static_cast<WORD>(bits));
  if (bits == 8) {
    ReadPcxPalette(file, out + kInfoHeaderSize);
  } else {
    SetMonoColors(out + kInfoHeaderSize);
  }

  // The file's first line is the picture's top row, the block's last. Each line is decoded whole;
  // what is longer than a row is dropped. A run longer than what is left of its line carries on
  // into the next line; past the last line it is dropped.
  // A line that fits its row is decoded in place; a longer one through a line buffer, cut to the row.
  const bool inPlace = line <= stride;
  std::vector<BYTE> decoded;
  try {
    if (!inPlace) decoded.resize(line);
  } catch (const std::bad_alloc&) {
    return DibResult::Fail(ReadFault::kNoMemory);
  }
  BYTE* const rows = out + kInfoHeaderSize + tableBytes;
  PcxRun run;
  std::size_t pending = 0;
  for (std::size_t i = 0; i < lines; ++i) {
    BYTE* const row = rows + (lines - 1 - i) * stride;
    BYTE* const lineStart = inPlace ? row : decoded.data();
    BYTE* const lineEnd = lineStart + line;
    BYTE* dst = lineStart;
    if (pending != 0) {
      const std::size_t n = std::min(pending, line);
      std::memset(dst, run.value, n);
      dst += n;
      pending -= n;
    }
    // Far from the end of the line and of the data, every run is stored as 64 bytes whatever its
    // length (at most 63), so that no branch waits on the noise of a scan; the bytes past the run
    // are written over by the next ones. The loop after it ends the line byte-exactly.
    while (lineEnd - dst >= 64 && stream.end - stream.next >= 2) {
      const BYTE b = stream.next[0];
      const bool repeat = b >= 0xC0;
      const BYTE value = repeat ? stream.next[1] : b;
      const std::size_t count = repeat ? (b & 0x3Fu) : 1u;
      stream.next += repeat ? 2 : 1;
      std::memset(dst, value, 64);
      dst += count;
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
    if (!inPlace) std::memcpy(row, decoded.data(), kept);
    if (kept != stride) std::memset(row + kept, 0, stride - kept);
    behind.Passed(stream.next);
  }
  return DibResult{std::move(block), ReadFault::kNone};
}

}  // namespace

DibResult DecodePcx(std::span<const BYTE> file) { return DecodePcxData(file, ReadBehind(nullptr)); }

namespace {

// A regular file no longer than its header, the most its lines can take and the palette: read
// whole into a block of its own, once and not zero-filled first, whose pages go as the lines are
// decoded. `head` holds the header, read already.
DibResult ReadWholePcx(FileBytes& in, const std::vector<BYTE>& head) {
  const std::uint64_t length = *in.Length();
  if (length > SIZE_MAX) return DibResult::Fail(ReadFault::kNoMemory);
  GlobalBlock buffer = GlobalBlock::AllocForWrite(static_cast<std::size_t>(length));
  if (!buffer) return DibResult::Fail(ReadFault::kNoMemory);
  std::memcpy(buffer.data(), head.data(), kPcxHeaderSize);
  std::size_t filled = kPcxHeaderSize;
  filled += in.Read(buffer.data() + filled, static_cast<std::size_t>(length) - kPcxHeaderSize);
  return DecodePcxData(std::span<const BYTE>(buffer.data(), filled), ReadBehind(&buffer));
}

// Moves the bytes of [from, end) down to `out`, dropping every run of count 0: it decodes to
// nothing, and a file may hold any number of them. `countPending` carries a count byte whose value
// is still to come (the byte before `out`) from one piece of the data to the next.
BYTE* DropEmptyRuns(BYTE* out, const BYTE* from, const BYTE* end, bool& countPending) {
  for (; from != end; ++from) {
    const BYTE b = *from;
    if (countPending) {
      countPending = false;
      if (out[-1] == 0xC0) {
        --out;
        continue;
      }
    } else if (b >= 0xC0) {
      countPending = true;
    }
    *out++ = b;
  }
  return out;
}

// Appends to `bytes` (the header) the image data with its empty runs dropped, until it holds the
// `dataMax` bytes the lines can take at most, followed by the `tail` bytes read last, which may be
// the palette. Reads no more than those need when there are no empty runs. true when the file
// ended: `bytes` is then the whole file but for the empty runs.
bool ReadPcxData(FileBytes& in, std::vector<BYTE>& bytes, std::uint64_t dataMax, std::size_t tail) {
  constexpr std::uint64_t kChunk = 1 << 20;
  std::size_t kept = bytes.size();
  std::size_t held = 0;
  bool countPending = false;
  for (;;) {
    const std::uint64_t data = kept - kPcxHeaderSize;
    if (data >= dataMax && held == tail) return false;
    const std::uint64_t want = (data < dataMax ? std::min(kChunk, dataMax - data) : 0) + (tail - held);
    const std::size_t start = bytes.size();
    bytes.resize(start + static_cast<std::size_t>(want));
    const std::size_t got = in.Read(bytes.data() + start, static_cast<std::size_t>(want));
    bytes.resize(start + got);
    const std::size_t raw = bytes.size() - kept;
    if (raw > tail) {
      BYTE* const rest = bytes.data() + bytes.size() - tail;
      BYTE* const out = DropEmptyRuns(bytes.data() + kept, bytes.data() + kept, rest, countPending);
      std::memmove(out, rest, tail);
      kept = static_cast<std::size_t>(out - bytes.data());
      bytes.resize(kept + tail);
      held = tail;
    } else {
      held = raw;
    }
    if (got != want) return true;
  }
}

}  // namespace

DibResult ReadPcxFile(std::FILE* file, std::span<const BYTE> consumed) {
  FileBytes in(file, consumed);
  std::vector<BYTE> bytes;
  try {
    in.Append(bytes, kPcxHeaderSize);
    if (bytes.size() < kPcxHeaderSize) return DecodePcx(bytes);
    const PcxHeader header = ParsePcxHeader(bytes.data());
    if (header.fault != ReadFault::kNone) return DibResult::Fail(header.fault);

    // A byte stored as a run of one takes two bytes, so the lines never need more than twice their
    // length of data other than empty runs; of the rest only the palette at the very end is read.
    const std::uint64_t dataMax =
        2 * static_cast<std::uint64_t>(header.bytesPerLine) * static_cast<std::uint64_t>(header.height);
    const std::size_t tail = header.bits == 8 ? kPcxPaletteSize : 0;
    if (in.Length() && *in.Length() <= kPcxHeaderSize + dataMax + tail) return ReadWholePcx(in, bytes);
    if (ReadPcxData(in, bytes, dataMax, tail)) return DecodePcx(bytes);  // the whole file

    std::vector<BYTE> last(bytes.end() - static_cast<std::ptrdiff_t>(tail), bytes.end());
    bytes.resize(bytes.size() - tail);
    if (tail == 0) {
      // A monochrome file has no palette to fetch.
    } else if (in.Length() && *in.Length() >= in.Position() + tail) {
      in.SkipTo(*in.Length() - tail);
      BYTE palette[kPcxPaletteSize];
      const std::size_t got = in.Read(palette, tail);
      last.insert(last.end(), palette, palette + got);
    } else {
      // A pipe, read to its end keeping only what may be the last bytes.
      BYTE chunk[65536];
      std::size_t got = 0;
      while ((got = in.Read(chunk, sizeof chunk)) != 0) {
        last.insert(last.end(), chunk, chunk + got);
        last.erase(last.begin(), last.end() - static_cast<std::ptrdiff_t>(tail));
      }
    }
    if (last.size() > tail) last.erase(last.begin(), last.end() - static_cast<std::ptrdiff_t>(tail));
    bytes.insert(bytes.end(), last.begin(), last.end());
    return DecodePcx(bytes);
  } catch (const std::bad_alloc&) {
    return DibResult::Fail(ReadFault::kNoMemory);
  }
}
