/*
 * Takes the picture file whole into memory, puts a PDF through inspection and the page question,
 * then has ReadPictureBytes make the block from those same bytes.
 */
#include "image/decoded_picture.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "image/file_bytes.h"

DecodedRead ReadWholePicture(std::FILE* file, std::span<const BYTE> sniffed, PictureFormat format,
                             PdfPageChoice& choice, const PdfPageQuestion& ask, const ReadLimits& limits,
                             IPictureDecoder* decoder) {
  DecodedRead read;
  // The decoders take the file whole; what it claims inside is checked before decoding.
  std::vector<BYTE> bytes;
  FileBytes source(file, sniffed);
  source.Append(bytes, std::numeric_limits<std::uint64_t>::max());

  if (format == PictureFormat::kPdf) {
    if (decoder == nullptr) {
      read.picture = DibResult::Fail(ReadFault::kUnsupported);
      return read;
    }
    const PdfInfo info = decoder->InspectPdf(bytes);
    if (info.fault != ReadFault::kNone) {
      read.picture = DibResult::Fail(info.fault);
      return read;
    }
    // The question works on a copy, so cancelling leaves the caller's `choice` as it was; an
    // accepted answer is stored before rendering uses it.
    PdfPageChoice asked = choice;
    if (ask && !ask(info.pages, asked)) {
      read.cancelled = true;
      read.picture = DibResult::Fail(ReadFault::kNone);
      return read;
    }
    choice = asked;
  }
  read.picture = ReadPictureBytes(bytes, format, choice, limits, decoder);
  // `decoder` is not null here: a PDF without one has already returned as kUnsupported.
  if (format == PictureFormat::kPdf && read.picture.dib) read.drawing = decoder->ReadPageDrawing(bytes, choice);
  return read;
}
