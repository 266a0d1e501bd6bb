#pragma once
// The decoders of picture formats that outside libraries read (PNG, JPEG, GIF, TIFF, WebP, PDF
// pages). The core has none of its own beyond the direct readers of common PNG and JPEG pictures
// (image/direct_decoders.h): the layer that links those libraries installs one (image/qt), at
// start-up or on first need, and without it such a file is refused like any unreadable picture.

#include <span>

#include "image/picture_reader.h"
#include "image/read_fault.h"
#include "platform/framework/types.h"

// What a PDF file holds: its page count, or the fault (kUndecodable, kLocked) that stops it.
struct PdfInfo {
  int pages = 0;
  ReadFault fault = ReadFault::kNone;
};

class IPictureDecoder {
 public:
  virtual ~IPictureDecoder() = default;
  virtual PdfInfo InspectPdf(std::span<const BYTE> file) = 0;
  // A whole picture file, of a format SniffDecodedFormat tells; for a PDF the chosen page. Its
  // block is judged by AdmitBlock under `limits` before it is allocated.
  virtual DibResult DecodePicture(std::span<const BYTE> file, const PdfPageChoice& choice,
                                  const ReadLimits& limits) = 0;
};

// The decoder in force: the one installed, else what the loader gives on this first need; nullptr
// when there is neither.
IPictureDecoder* PictureDecoder();
// Installs `decoder` (not owned); nullptr removes it. Returns the previous one.
IPictureDecoder* SetPictureDecoder(IPictureDecoder* decoder);

// Makes the decoder when the first picture that needs it arrives (scrivel-cli loads its module
// then, so that BMP, PCX and the pictures read directly never pay for the outside libraries). It
// runs at most once; nullptr from it means there is no decoder.
using PictureDecoderLoader = IPictureDecoder* (*)();
void SetPictureDecoderLoader(PictureDecoderLoader loader);
