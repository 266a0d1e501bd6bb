#include "image/bitmap_loader.h"

#include <cerrno>

#include "image/bmp_reader.h"
#include "image/pcx_reader.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/strings.h"

namespace {

CFileException FileErrorFromErrno() {
  const int error = errno;
  return CFileException::FromErrno(error != 0 ? error : EIO);
}

}  // namespace

std::string_view PictureFormatName(PictureFormat format) { return format == PictureFormat::kPcx ? "PCX" : "BMP"; }

PictureFormat ChoosePictureFormat(std::span<const BYTE> firstBytes, std::string_view path) {
  if (firstBytes.size() >= 2 && firstBytes[0] == 'B' && firstBytes[1] == 'M') return PictureFormat::kBmp;
  if (!firstBytes.empty() && firstBytes[0] == kPcxManufacturer) return PictureFormat::kPcx;
  // Only the test's own copy is upper-cased: the file is opened by the path as given.
  return AnsiUpper(path).find(".PCX") != std::string::npos ? PictureFormat::kPcx : PictureFormat::kBmp;
}

PictureFormat ChoosePictureFormat(std::FILE* file, std::string_view path) {
  BYTE first[2] = {0, 0};
  const std::size_t got = std::fread(first, 1, sizeof first, file);
  if (got != sizeof first && std::ferror(file)) throw FileErrorFromErrno();
  if (std::fseek(file, 0, SEEK_SET) != 0) throw CFileException(CFileException::badSeek, errno);
  return ChoosePictureFormat(std::span<const BYTE>(first, got), path);
}

PictureFilePtr OpenPictureFile(const std::string& path) { return PictureFilePtr(std::fopen(path.c_str(), "rb")); }

PictureRead ReadPictureFile(PictureFilePtr& file, const std::string& path) {
  PictureRead read;
  try {
    read.format = ChoosePictureFormat(file.get(), path);
    if (read.format == PictureFormat::kBmp) {
      read.picture = ReadBmpFile(file.get());
      file.reset();
    } else {
      file.reset();
      read.picture = ReadPcxFile(path);
    }
  } catch (const CFileException&) {
    file.reset();
    throw;
  }
  return read;
}
