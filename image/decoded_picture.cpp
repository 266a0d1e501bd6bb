#include "image/decoded_picture.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "image/direct_decoders.h"
#include "image/file_bytes.h"

namespace {

DibResult WithFault(DibResult picture) {
  if (!picture.dib && picture.fault == ReadFault::kNone) picture.fault = ReadFault::kUndecodable;
  return picture;
}

}  // namespace

DibResult DecodePictureBytes(std::span<const BYTE> bytes, DecodedFormat format, const PdfPageChoice& choice) {
  std::optional<DibResult> direct;
  if (format == DecodedFormat::kPng) direct = DecodePngDirectly(bytes);
  if (format == DecodedFormat::kJpeg) direct = DecodeJpegDirectly(bytes);
  if (format == DecodedFormat::kGif) direct = DecodeGif(bytes);
  if (format == DecodedFormat::kTiff) direct = DecodeTiffDirectly(bytes);
  if (format == DecodedFormat::kWebp) direct = DecodeWebpDirectly(bytes);
  if (direct) return WithFault(std::move(*direct));
  IPictureDecoder* decoder = PictureDecoder();
  if (decoder == nullptr) return DibResult::Fail(ReadFault::kUnsupported);
  return WithFault(decoder->DecodePicture(bytes, choice));
}

DecodedRead ReadDecodedPicture(std::FILE* file, std::span<const BYTE> sniffed, DecodedFormat format,
                               PdfPageChoice& choice, const PdfPageQuestion& ask) {
  DecodedRead read;
  // The decoders take the file whole; what it claims inside is checked before decoding.
  std::vector<BYTE> bytes;
  FileBytes source(file, sniffed);
  source.Append(bytes, std::numeric_limits<std::uint64_t>::max());

  if (format == DecodedFormat::kPdf) {
    IPictureDecoder* decoder = PictureDecoder();
    if (decoder == nullptr) {
      read.picture = DibResult::Fail(ReadFault::kUnsupported);
      return read;
    }
    const PdfInfo info = decoder->InspectPdf(bytes);
    if (info.fault != ReadFault::kNone) {
      read.picture = DibResult::Fail(info.fault);
      return read;
    }
    PdfPageChoice asked = choice;
    if (ask && !ask(info.pages, asked)) {
      read.cancelled = true;
      read.picture = DibResult::Fail(ReadFault::kNone);
      return read;
    }
    choice = asked;
  }
  read.picture = DecodePictureBytes(bytes, format, choice);
  return read;
}
