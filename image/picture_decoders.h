#pragma once
// The decoders of picture formats that outside libraries read (PNG, JPEG, GIF, TIFF, WebP, PDF
// pages). The core has none of its own: the layer that links those libraries installs one at
// start-up (image/qt), and without it such a file is refused like any unreadable picture.

#include <span>

#include "image/read_fault.h"
#include "platform/framework/types.h"

inline constexpr int kDefaultPdfDpi = 300;
inline constexpr int kMinPdfDpi = 72;
inline constexpr int kMaxPdfDpi = 1200;

struct PdfPageChoice {
  int page = 1;  // counted from 1
  int dpi = kDefaultPdfDpi;
  friend bool operator==(const PdfPageChoice&, const PdfPageChoice&) = default;
};

// What a PDF file holds: its page count, or the fault (kUndecodable, kLocked) that stops it.
struct PdfInfo {
  int pages = 0;
  ReadFault fault = ReadFault::kNone;
};

class IPictureDecoder {
 public:
  virtual ~IPictureDecoder() = default;
  virtual PdfInfo InspectPdf(std::span<const BYTE> file) = 0;
  // A whole picture file, of a format SniffDecodedFormat tells; for a PDF the chosen page.
  virtual DibResult DecodePicture(std::span<const BYTE> file, const PdfPageChoice& choice) = 0;
};

// The decoder in force, or nullptr when none is installed.
IPictureDecoder* PictureDecoder();
// Installs `decoder` (not owned); nullptr removes it. Returns the previous one.
IPictureDecoder* SetPictureDecoder(IPictureDecoder* decoder);
