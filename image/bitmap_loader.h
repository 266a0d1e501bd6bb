#pragma once
// File > Load Bitmap: which reader a file needs, and the filter of the Open dialog. The loading
// itself is CLumbraDoc::LoadBitmapFile.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "image/picture_signature.h"
#include "platform/framework/types.h"

// BMP and PCX have readers of their own; the others are read by an outside decoder.
enum class PictureFormat { kBmp, kPcx, kPng, kJpeg, kGif, kTiff, kWebp, kPdf };

std::string_view PictureFormatName(PictureFormat format);  // "BMP", "PCX", "PNG", ...
// The outside decoder's format, or nullopt for BMP and PCX.
std::optional<DecodedFormat> DecodedFormatOf(PictureFormat format);

// By the file's first bytes: "BM" is BMP, the PCX manufacturer byte 10 is PCX, then the
// signatures of the decoded formats (image/picture_signature.h). A file that shows none is PCX
// when an upper-cased copy of its path contains ".PCX", else BMP.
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

inline constexpr std::string_view kLoadBitmapFilter =
    "Bitmap files (*.BMP, *.DIB) | *.bmp;*.dib | PCX files (*.PCX) | *.pcx | All files (*.*) | *.*||";
