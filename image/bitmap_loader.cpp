/*
 * Finds out what kind of picture an open file holds and hands it to the matching reader.
 * ReadPictureFile reads the first bytes once, ChoosePictureFormat judges them and falls back on
 * the path, and the same bytes then go on to the BMP, PCX or decoded-picture reader. The file is
 * consumed front to back and closed when the read returns.
 */
#include "image/bitmap_loader.h"

#include <cerrno>

#include "image/bmp_reader.h"
#include "image/decoded_picture.h"
#include "image/pcx_reader.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/strings.h"

namespace {

// Must run right after the failed call, before another one changes errno. An errno of 0 becomes
// EIO, so the exception still carries an error.
CFileException FileErrorFromErrno() {
  const int error = errno;
  return CFileException::FromErrno(error != 0 ? error : EIO);
}

}  // namespace

// An empty result means that the format has a reader of its own, BMP or PCX; ReadPictureFile
// branches on this.
std::optional<DecodedFormat> DecodedFormatOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::kBmp:
    case PictureFormat::kPcx:
      return std::nullopt;
    case PictureFormat::kPng:
      return DecodedFormat::kPng;
    case PictureFormat::kJpeg:
      return DecodedFormat::kJpeg;
    case PictureFormat::kGif:
      return DecodedFormat::kGif;
    case PictureFormat::kTiff:
      return DecodedFormat::kTiff;
    case PictureFormat::kWebp:
      return DecodedFormat::kWebp;
    case PictureFormat::kPdf:
      return DecodedFormat::kPdf;
  }
  return std::nullopt;
}

std::string_view PictureFormatName(PictureFormat format) {
  if (const std::optional<DecodedFormat> decoded = DecodedFormatOf(format)) return DecodedFormatName(*decoded);
  return format == PictureFormat::kPcx ? "PCX" : "BMP";
}

namespace {

PictureFormat FromDecoded(DecodedFormat format) {
  switch (format) {
    case DecodedFormat::kPng:
      return PictureFormat::kPng;
    case DecodedFormat::kJpeg:
      return PictureFormat::kJpeg;
    case DecodedFormat::kGif:
      return PictureFormat::kGif;
    case DecodedFormat::kTiff:
      return PictureFormat::kTiff;
    case DecodedFormat::kWebp:
      return PictureFormat::kWebp;
    case DecodedFormat::kPdf:
      return PictureFormat::kPdf;
  }
  return PictureFormat::kBmp;
}

}  // namespace

// The contents win over the name, so a PNG file named A.PCX is read as PNG. The path decides when
// no signature matches, and ".PCX" may stand anywhere in it, as in SCAN.PCX.OLD. Whatever is left
// counts as BMP.
PictureFormat ChoosePictureFormat(std::span<const BYTE> firstBytes, std::string_view path) {
  if (firstBytes.size() >= 2 && firstBytes[0] == 'B' && firstBytes[1] == 'M') return PictureFormat::kBmp;
  if (!firstBytes.empty() && firstBytes[0] == kPcxManufacturer) return PictureFormat::kPcx;
  if (const std::optional<DecodedFormat> decoded = SniffDecodedFormat(firstBytes)) return FromDecoded(*decoded);
  // Only the test's own copy is upper-cased: the file is opened by the path as given.
  return AnsiUpper(path).find(".PCX") != std::string::npos ? PictureFormat::kPcx : PictureFormat::kBmp;
}

PictureFormat ChoosePictureFormat(std::FILE* file, std::string_view path, SniffedBytes& sniffed) {
  sniffed.count = std::fread(sniffed.bytes, 1, sizeof sniffed.bytes, file);
  // A short count alone is no error, as a file may be smaller than the buffer.
  if (sniffed.count != sizeof sniffed.bytes && std::ferror(file)) throw FileErrorFromErrno();
  return ChoosePictureFormat(sniffed.view(), path);
}

// The result is null when the file cannot be opened; check it before calling ReadPictureFile,
// which uses the file at once.
PictureFilePtr OpenPictureFile(const std::string& path) { return PictureFilePtr(std::fopen(path.c_str(), "rb")); }

PictureRead ReadPictureFile(PictureFilePtr& file, const std::string& path, PdfPageChoice& pdf,
                            const PdfPageQuestion& ask) {
  PictureRead read;
  try {
    // The first bytes are handed on, not sought back to: a pipe cannot seek.
    SniffedBytes sniffed;
    read.format = ChoosePictureFormat(file.get(), path, sniffed);
    if (read.format == PictureFormat::kBmp) {
      read.picture = ReadBmpFile(file.get(), sniffed.view());
    } else if (const std::optional<DecodedFormat> decoded = DecodedFormatOf(read.format)) {
      DecodedRead decodedRead = ReadDecodedPicture(file.get(), sniffed.view(), *decoded, pdf, ask);
      read.picture = std::move(decodedRead.picture);
      read.cancelled = decodedRead.cancelled;
    } else {
      read.picture = ReadPcxFile(file.get(), sniffed.view());
    }
  } catch (const CFileException&) {
    // Closes the file before the exception reaches the caller, whose pointer is then null.
    file.reset();
    throw;
  }
  file.reset();
  return read;
}
