#pragma once
// Reading picture files from an open file that may be a pipe: the bytes a caller already read from
// its start (to tell the format) are handed on rather than sought back to, and only what a picture
// needs is read.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "platform/framework/types.h"

class FileBytes {
 public:
  // `consumed`: the bytes already read from the file's start; the file stands just after them.
  FileBytes(std::FILE* file, std::span<const BYTE> consumed);

  // Bytes from the file's start (where the caller began reading) to its end, when it is a regular
  // file; nullopt for a pipe or a device.
  std::optional<std::uint64_t> Length() const { return length_; }
  // Bytes handed out so far, counted from the file's start.
  std::uint64_t Position() const { return position_; }

  // Reads up to `bytes` bytes; fewer only at the end of the file. Throws CFileException on a read
  // error.
  std::size_t Read(BYTE* into, std::size_t bytes);
  // Appends up to `bytes` bytes to `out`, growing it as they arrive rather than by the request,
  // so that a header's claim is never the size of a buffer. Throws as Read.
  void Append(std::vector<BYTE>& out, std::uint64_t bytes);
  // Goes on at `offset` from the file's start (not before Position()): by seeking in a regular
  // file, by reading and dropping bytes in a pipe. Throws as Read.
  void SkipTo(std::uint64_t offset);

 private:
  std::FILE* file_;
  std::span<const BYTE> pending_;
  std::optional<std::uint64_t> length_;
  std::uint64_t position_ = 0;
};

// Appends the rest of `file` to `bytes`. false on a read error (errno tells which).
bool ReadRemainingBytes(std::FILE* file, std::vector<BYTE>& bytes);
