#include "image/file_bytes.h"

#include <sys/stat.h>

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
    if (got != expected) return std::ferror(file) == 0;
  }
  BYTE chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) != 0) bytes.insert(bytes.end(), chunk, chunk + got);
  return std::ferror(file) == 0;
}
