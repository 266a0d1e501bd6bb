#pragma once
// File > Load Bitmap's reading: which reader a file needs, and the picture read by it. What the
// document does with the result (its messages, the save question, the swap) is CLumbraDoc's.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "image/read_fault.h"
#include "platform/framework/types.h"

enum class PictureFormat { kBmp, kPcx };

std::string_view PictureFormatName(PictureFormat format);  // "BMP", "PCX"

// By the file's first bytes: "BM" is BMP, the PCX manufacturer byte 10 is PCX. A file that shows
// neither is PCX when an upper-cased copy of its path contains ".PCX", else BMP.
PictureFormat ChoosePictureFormat(std::span<const BYTE> firstBytes, std::string_view path);

// The first bytes of a file as they were read to tell its format.
struct SniffedBytes {
  BYTE bytes[2] = {0, 0};
  std::size_t count = 0;
  std::span<const BYTE> view() const { return {bytes, count}; }
};

// The same for an open file, whose first bytes are read into `sniffed` for the reader to go on
// from (the file is not rewound, so a pipe works too). Throws CFileException when it cannot be
// read.
PictureFormat ChoosePictureFormat(std::FILE* file, std::string_view path, SniffedBytes& sniffed);

struct PictureFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using PictureFilePtr = std::unique_ptr<std::FILE, PictureFileCloser>;

// The picture file at `path` opened for reading; null when it cannot be, errno telling why.
PictureFilePtr OpenPictureFile(const std::string& path);

struct PictureRead {
  DibResult picture;  // the block, or the reader's fault
  PictureFormat format = PictureFormat::kBmp;
};

// Reads the picture in `file` (open at its start, the file at `path`) with the reader its first
// bytes choose; `file` is closed once it has served. Throws CFileException when it cannot be read.
PictureRead ReadPictureFile(PictureFilePtr& file, const std::string& path);
