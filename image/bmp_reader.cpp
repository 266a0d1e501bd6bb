#include "image/bmp_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "image/bmp_layout.h"
#include "image/byte_order.h"
#include "image/file_bytes.h"
#include "platform/framework/file_exception.h"

namespace {

// The rows' offset from the DIB's start, from the file header's field; 0 (and nonsense below the
// file header) means the writer did not say.
std::optional<std::size_t> BitsOffsetInDib(const BYTE* fileHeader) {
  const DWORD offset = LoadU32(fileHeader + 10);
  if (offset < kBmpFileHeaderSize) return std::nullopt;
  return static_cast<std::size_t>(offset - kBmpFileHeaderSize);
}

// Reads exactly `bytes` bytes or reports how many arrived; a read error throws.
std::size_t ReadFully(std::FILE* file, BYTE* into, std::size_t bytes) {
  const std::size_t got = std::fread(into, 1, bytes, file);
  if (got != bytes && std::ferror(file)) {
    const int error = errno;
    throw CFileException::FromErrno(error != 0 ? error : EIO);
  }
  return got;
}

}  // namespace

DibResult DecodePackedDib(std::span<const BYTE> dib, std::optional<std::size_t> bitsOffset) {
  const BmpLayoutResult parsed = ParseBmpLayout(dib, bitsOffset);
  if (parsed.fault != ReadFault::kNone) return DibResult::Fail(parsed.fault);
  if (!IsNormalLayout(parsed.layout)) return ConvertBmp(dib, parsed.layout);
  const std::size_t size = NormalSize(parsed.layout);
  GlobalBlock block = GlobalBlock::Alloc(size);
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

DibResult ReadBmpFile(std::FILE* file) {
  BYTE header[kBmpFileHeaderSize];
  if (ReadFully(file, header, sizeof header) != sizeof header) return DibResult::Fail(ReadFault::kTooShort);
  if (LoadU16(header) != kBmpSignature) return DibResult::Fail(ReadFault::kNotBmp);

  struct stat info {};
  const bool sized = ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode);
  GlobalBlock block;
  if (sized) {
    const auto length = static_cast<std::size_t>(info.st_size);
    if (length <= sizeof header) return DibResult::Fail(ReadFault::kTooShort);
    block = GlobalBlock::Alloc(length - sizeof header);
    if (!block) return DibResult::Fail(ReadFault::kNoMemory);
    // A file that shrank since its size was taken is cut short; one that grew is read as it was.
    if (ReadFully(file, block.data(), block.size()) != block.size()) return DibResult::Fail(ReadFault::kTruncated);
  } else {
    // A pipe or a device has no length to size the block by: gather it first.
    std::vector<BYTE> bytes;
    if (!ReadRemainingBytes(file, bytes)) {
      const int error = errno;
      throw CFileException::FromErrno(error != 0 ? error : EIO);
    }
    return DecodePackedDib(bytes, BitsOffsetInDib(header));
  }
  const ReadFault fault = NormaliseDib(block, BitsOffsetInDib(header));
  if (fault != ReadFault::kNone) return DibResult::Fail(fault);
  return DibResult{std::move(block), ReadFault::kNone};
}
