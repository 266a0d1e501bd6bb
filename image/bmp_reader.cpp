#include "image/bmp_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "image/bmp_layout.h"
#include "image/byte_order.h"
#include "image/file_bytes.h"
#include "image/picture_reader.h"

namespace {

// The rows' offset from the DIB's start, from the file header's field; 0 (and nonsense below the
// file header) means the writer did not say.
std::optional<std::size_t> BitsOffsetInDib(const BYTE* fileHeader) {
  const DWORD offset = LoadU32(fileHeader + 10);
  if (offset < kBmpFileHeaderSize) return std::nullopt;
  return static_cast<std::size_t>(offset - kBmpFileHeaderSize);
}

}  // namespace

DibResult DecodePackedDib(std::span<const BYTE> dib, std::optional<std::size_t> bitsOffset) {
  const BmpLayoutResult parsed = ParseBmpLayout(dib, bitsOffset);
  if (parsed.fault != ReadFault::kNone) return DibResult::Fail(parsed.fault);
  if (!IsNormalLayout(parsed.layout)) return ConvertBmp(dib, parsed.layout);
  const std::size_t size = NormalSize(parsed.layout);
  if (const ReadFault fault = AdmitBlock(parsed.layout.width, parsed.layout.height, size); fault != ReadFault::kNone) {
    return DibResult::Fail(fault);
  }
  // Copied over whole: no zero fill first.
  GlobalBlock block = GlobalBlock::AllocForWrite(size);
  if (!block) return DibResult::Fail(size == 0 ? ReadFault::kTooShort : ReadFault::kNoMemory);
  std::memcpy(block.data(), dib.data(), size);
  return DibResult{std::move(block), ReadFault::kNone};
}

DibResult DecodeBmp(std::span<const BYTE> file) {
  if (file.size() < kBmpFileHeaderSize) return DibResult::Fail(ReadFault::kTooShort);
  if (LoadU16(file.data()) != kBmpSignature) return DibResult::Fail(ReadFault::kNotBmp);
  return DecodePackedDib(file.subspan(kBmpFileHeaderSize), BitsOffsetInDib(file.data()));
}

ReadFault NormaliseDib(GlobalBlock& dib, std::optional<std::size_t> bitsOffset) {
  const std::span<const BYTE> bytes(dib.data(), dib.size());
  const BmpLayoutResult parsed = ParseBmpLayout(bytes, bitsOffset);
  if (parsed.fault != ReadFault::kNone) return parsed.fault;
  if (IsNormalLayout(parsed.layout)) {
    dib.Shrink(NormalSize(parsed.layout));
    return ReadFault::kNone;
  }
  DibResult converted = ConvertBmp(bytes, parsed.layout);
  if (converted.fault != ReadFault::kNone) return converted.fault;
  dib = std::move(converted.dib);
  return ReadFault::kNone;
}

DibResult ReadBmpFile(std::FILE* file, std::span<const BYTE> consumed) {
  FileBytes in(file, consumed);
  BYTE header[kBmpFileHeaderSize];
  if (in.Read(header, sizeof header) != sizeof header) return DibResult::Fail(ReadFault::kTooShort);
  if (LoadU16(header) != kBmpSignature) return DibResult::Fail(ReadFault::kNotBmp);
  const std::optional<std::size_t> bitsOffset = BitsOffsetInDib(header);

  // The headers tell how much of the file the picture takes; what follows its rows (a profile,
  // or the rest of a much larger file) is never read.
  std::vector<BYTE> dib;
  try {
    in.Append(dib, kBmpHeadersMax);
    std::size_t size = SIZE_MAX;  // a pipe's length shows only at its end
    if (in.Length()) {
      const std::uint64_t rest = *in.Length() - std::min<std::uint64_t>(*in.Length(), sizeof header);
      size = static_cast<std::size_t>(std::min<std::uint64_t>(rest, SIZE_MAX));
    }
    if (dib.size() < kBmpHeadersMax) size = dib.size();
    const BmpLayoutResult parsed = ParseBmpHeaders(dib, size, bitsOffset);
    if (parsed.fault != ReadFault::kNone) return DibResult::Fail(parsed.fault);
    const std::size_t needed = BmpBytesNeeded(parsed.layout, size);
    if (needed <= dib.size() || !in.Length()) {
      if (needed > dib.size()) in.Append(dib, needed - dib.size());
      return DecodePackedDib(dib, bitsOffset);
    }
    // A file of known length: read straight into the block, so an uncompressed picture is never
    // copied. Every byte is then written by the copy and the read, so the block is not zero-filled.
    // It is the picture's block when its rows need no conversion; otherwise it holds no more than
    // the file does, and the conversion's block is judged on its own.
    if (IsNormalLayout(parsed.layout)) {
      const ReadFault fault = AdmitBlock(parsed.layout.width, parsed.layout.height, needed);
      if (fault != ReadFault::kNone) return DibResult::Fail(fault);
    }
    GlobalBlock block = GlobalBlock::AllocForWrite(needed);
    if (!block) return DibResult::Fail(ReadFault::kNoMemory);
    std::memcpy(block.data(), dib.data(), dib.size());
    const std::size_t more = needed - dib.size();
    // A file that shrank since its length was taken is cut short; one that grew is read as it was.
    if (in.Read(block.data() + dib.size(), more) != more) return DibResult::Fail(ReadFault::kTruncated);
    const ReadFault fault = NormaliseDib(block, bitsOffset);
    if (fault != ReadFault::kNone) return DibResult::Fail(fault);
    return DibResult{std::move(block), ReadFault::kNone};
  } catch (const std::bad_alloc&) {
    return DibResult::Fail(ReadFault::kNoMemory);
  }
}
