#pragma once
// Pictures in the formats of today's sources (PNG, JPEG, GIF, TIFF, WebP, and pages of PDF files),
// decoded by Qt's image readers and Poppler into the packed block that the rest of the program
// uses. Needs Qt Gui but no window: the program links it, scrivel-cli loads it as a module
// (image/qt/picture_module.cpp) when a picture needs it. The picture's size is
// checked against the block's limit before anything of its size is decoded or rendered.

#include <cstddef>
#include <span>

#include "image/picture_decoders.h"
#include "image/qt/pdf_drawing.h"
#include "image/read_fault.h"
#include "platform/framework/types.h"

PdfInfo InspectPdf(std::span<const BYTE> file);

// The pixel size a page renders to at `dpi`; {0, 0} when the file or page cannot be read.
struct PageSize {
  long long width = 0;
  long long height = 0;
};
PageSize PdfPagePixels(std::span<const BYTE> file, int page, int dpi);

// A whole picture file, of a format SniffDecodedFormat tells; for a PDF the chosen page rendered
// at the chosen resolution (a dpi outside 72..1200 is refused as kBadHeader). GIF gives its first
// frame, read by the core's own reader (image/direct_decoders.h), TIFF its first page; transparent pixels are shown on
// white, as on paper.
DibResult DecodePicture(std::span<const BYTE> file, const PdfPageChoice& choice = {});

// A PDF page as DecodePicture renders it, in bands of rows of at most `bandBytes` of 32-bit pixels
// each (one row at least) written straight into the block; 0 chooses the bands as DecodePicture
// does. A band that Poppler renders at another size than asked refuses the page (kTooLarge).
DibResult DecodePdfPageInBands(std::span<const BYTE> file, const PdfPageChoice& choice, std::size_t bandBytes);

// The decoder above for the core's loader (image/picture_decoders.h).
class QtPictureDecoder final : public IPictureDecoder {
 public:
  PdfInfo InspectPdf(std::span<const BYTE> file) override { return ::InspectPdf(file); }
  DibResult DecodePicture(std::span<const BYTE> file, const PdfPageChoice& choice, const ReadLimits& limits) override {
    const ReadLimitsScope scope(limits);
    return ::DecodePicture(file, choice);
  }
  PageDrawingRead ReadPageDrawing(std::span<const BYTE> file, const PdfPageChoice& choice) override {
    return ReadPdfDrawing(file, choice);
  }
};

// Sets what the decoders need once per run: Qt's allocation limit, Poppler's silence.
void PrepareQtPictureDecoding();
// Prepares them and gives the one QtPictureDecoder of the program's run, for its context
// (platform/framework/app_context.h).
IPictureDecoder& PreparedQtPictureDecoder();
