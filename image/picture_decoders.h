#pragma once
// The decoders of picture formats that outside libraries read (PNG, JPEG, GIF, TIFF, WebP, PDF
// pages). The core has none of its own beyond the direct readers of common PNG and JPEG pictures
// (image/direct_decoders.h): the program that links those libraries (image/qt) puts one in its
// context (platform/framework/app_context.h), and the loader is handed it; without one such a
// file is refused like any unreadable picture.

#include <span>

#include "image/page_drawing.h"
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
  // The chosen page's own drawing, in the pixels DecodePicture renders it to; a decoder that
  // reads no drawing gives none (kNotVector), and the page's pixels are then all there is.
  virtual PageDrawingRead ReadPageDrawing(std::span<const BYTE> /*file*/, const PdfPageChoice& /*choice*/) {
    return {};
  }
};
