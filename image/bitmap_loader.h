#pragma once
// File > Load Bitmap's reading: which reader a file needs, and the picture read by it. What the
// document does with the result (its messages, the save question, the swap) is CLumbraDoc's.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "image/decoded_picture.h"
#include "image/page_drawing.h"
#include "image/picture_reader.h"
#include "image/picture_signature.h"
#include "image/read_fault.h"
#include "platform/framework/types.h"

// By the file's first bytes (SniffPictureFormat, image/picture_signature.h). A file that shows no
// signature is PCX when an upper-cased copy of its path contains ".PCX", else BMP.
PictureFormat ChoosePictureFormat(std::span<const BYTE> firstBytes, std::string_view path);

// The first bytes of a file as they were read to tell its format.
struct SniffedBytes {
  BYTE bytes[kSignatureBytes] = {};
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
  bool cancelled = false;   // the PDF page question was cancelled: no picture, nothing to report
  PageDrawingRead drawing;  // a PDF page's own drawing (image/page_drawing.h)
};

// Reads the picture in `file` (open at its start, the file at `path`) with the readers its first
// bytes choose (ReadersOf), its block within `limits`; `file` is closed once it has served. A PDF's
// page and resolution come from `ask`, which starts from `pdf` (and `pdf` keeps the answer). The
// formats outside libraries read go to `decoder`, refused without one. Throws CFileException when
// it cannot be read.
PictureRead ReadPictureFile(PictureFilePtr& file, const std::string& path, PdfPageChoice& pdf,
                            const PdfPageQuestion& ask, const ReadLimits& limits = {},
                            IPictureDecoder* decoder = nullptr);
