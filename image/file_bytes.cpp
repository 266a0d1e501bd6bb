/*
 * Reads a file onward from bytes its caller has already taken. FileBytes serves pending_ first and
 * then the file, and position_ advances over both, so offsets count from where the caller began.
 * Append works through Read, as does SkipTo when it cannot seek. ReadRemainingBytes is independent
 * of the class and starts at the file's current position.
 */
#include "image/file_bytes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/framework/file_exception.h"

namespace {

[[noreturn]] void ThrowReadError() {
  // Saved before another call can change errno; EIO stands in when it holds 0.
  const int error = errno;
  throw CFileException::FromErrno(error != 0 ? error : EIO);
}

}  // namespace

FileBytes::FileBytes(std::FILE* file, std::span<const BYTE> consumed) : file_(file), pending_(consumed) {
  struct stat info {};
  const off_t at = ::ftello(file);
  if (::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode) && at >= 0) {
    // Counted from where the caller began reading, which need not be the file's first byte.
    const auto start =
        static_cast<std::uint64_t>(at) - std::min<std::uint64_t>(static_cast<std::uint64_t>(at), consumed.size());
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // With 16 bytes consumed, the file at 116 and a size of 500, start is 100 and the length 400.
    length_ = size > start ? size - start : 0;
  }
}

std::size_t FileBytes::Read(BYTE* into, std::size_t bytes) {
  const std::size_t early = std::min(bytes, pending_.size());
  if (early != 0) std::memcpy(into, pending_.data(), early);
  pending_ = pending_.subspan(early);
  std::size_t got = early;
  if (got < bytes) {
    got += std::fread(into + got, 1, bytes - got, file_);
    // A short count without the error flag means the end of the file and is simply returned.
    if (got != bytes && std::ferror(file_)) ThrowReadError();
  }
  position_ += got;
  return got;
}

void FileBytes::Append(std::vector<BYTE>& out, std::uint64_t bytes) {
  constexpr std::uint64_t kChunk = 1 << 20;
  // After a seek past the end position_ can exceed length_, and the subtraction below would wrap.
  if (length_ && *length_ > position_) {
    // Sized once for what the file can still give, rather than regrown chunk by chunk.
    const std::uint64_t left = *length_ - position_;
    const std::uint64_t want = std::min(bytes, left);
    if (want <= SIZE_MAX - out.size()) out.reserve(out.size() + static_cast<std::size_t>(want));
  }
  while (bytes != 0) {
    const auto want = static_cast<std::size_t>(std::min(bytes, kChunk));
    const std::size_t start = out.size();
    out.resize(start + want);
    const std::size_t got = Read(out.data() + start, want);
    // Cut back to what arrived, or filler zeros would stay at the end.
    out.resize(start + got);
    if (got != want) return;
    bytes -= want;
  }
}

void FileBytes::SkipTo(std::uint64_t offset) {
  if (offset <= position_) return;
  // The seek is relative to the file's own position, which agrees with position_ only once
  // pending_ is used up. A failed seek falls through to reading.
  if (length_ && pending_.empty() && offset - position_ <= static_cast<std::uint64_t>(INT64_MAX) &&
      ::fseeko(file_, static_cast<off_t>(offset - position_), SEEK_CUR) == 0) {
    position_ = offset;
    return;
  }
  BYTE chunk[65536];
  while (position_ < offset) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(offset - position_, sizeof chunk));
    // The file ended before the offset; position_ then shows how far it got.
    if (Read(chunk, want) != want) return;
  }
}

bool ReadRemainingBytes(std::FILE* file, std::vector<BYTE>& bytes) {
  struct stat info {};
  const long at = std::ftell(file);
  if (::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode) && at >= 0 && info.st_size > at) {
    // One read into a buffer of the file's size; a file that grows meanwhile is read on below.
    const std::size_t start = bytes.size();
    const auto expected = static_cast<std::size_t>(info.st_size - at);
    bytes.resize(start + expected);
    const std::size_t got = std::fread(bytes.data() + start, 1, expected, file);
    bytes.resize(start + got);
    // Fewer bytes than expected mean a file that shrank, which counts as success, or a read error.
    if (got != expected) return std::ferror(file) == 0;
  }
  BYTE chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) != 0) bytes.insert(bytes.end(), chunk, chunk + got);
  return std::ferror(file) == 0;
}
