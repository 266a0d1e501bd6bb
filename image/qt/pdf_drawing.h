#pragma once
// A PDF page's own drawing (image/page_drawing.h), read through Poppler's core API: the one file
// that a change of that API touches. Needs no Qt; lives beside the decoders that render the same
// page, whose pixels its coordinates are in.

#include <span>

#include "image/page_drawing.h"
#include "image/picture_reader.h"
#include "platform/framework/types.h"

// The paths and words of page `choice.page` of the PDF in `file`, in the pixels of the page
// rendered at `choice.dpi`. A page that cannot be read, or whose drawing exceeds the bounds of
// image/page_drawing.h, gives no drawing and its fault; nothing else is changed.
PageDrawingRead ReadPdfDrawing(std::span<const BYTE> file, const PdfPageChoice& choice);
