#include "image/bitmap_loader.h"

#include <cerrno>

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

PictureFormat ChoosePictureFormat(std::span<const BYTE> firstBytes, std::string_view path) {
  if (const std::optional<PictureFormat> format = SniffPictureFormat(firstBytes)) return *format;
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
                            const PdfPageQuestion& ask, const ReadLimits& limits, IPictureDecoder* decoder) {
  PictureRead read;
  try {
    // The first bytes are handed on, not sought back to: a pipe cannot seek.
    SniffedBytes sniffed;
    read.format = ChoosePictureFormat(file.get(), path, sniffed);
    const PictureReaders& readers = ReadersOf(read.format);
    if (readers.readsOpenFile) {
      const PictureInput input{sniffed.view(), file.get(), pdf, decoder};
      // Such a reader never leaves its file to another.
      read.picture = std::move(*readers.readers[0](input, limits));
    } else {
      DecodedRead decodedRead = ReadWholePicture(file.get(), sniffed.view(), read.format, pdf, ask, limits, decoder);
      read.picture = std::move(decodedRead.picture);
      read.cancelled = decodedRead.cancelled;
      read.drawing = std::move(decodedRead.drawing);
    }
  } catch (const CFileException&) {
    file.reset();
    throw;
  }
  file.reset();
  return read;
}
