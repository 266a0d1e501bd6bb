/*
 * Reads a small file whole into memory in 64 KiB blocks, giving up as soon as it passes the limit.
 */
#include "document/file_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

std::optional<std::string> ReadOwnFile(const std::string& path, std::string& error, std::size_t limit) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    // Compared this way round so that nothing wraps: bytes never holds more than limit, so the
    // subtraction stays at 0 or above.
    if (n > limit - bytes.size()) {
      error = "larger than " + std::to_string(limit >> 20) + " MiB";
      return std::nullopt;
    }
    bytes.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get()) != 0) {
    error = std::strerror(errno != 0 ? errno : EIO);
    return std::nullopt;
  }
  return bytes;
}
