#pragma once
// Reading a picture file whose readers take it whole (image/picture_signature.h): the whole file,
// the page question for a PDF, then the readers of its format.

#include <cstdio>
#include <functional>
#include <span>

#include "image/picture_decoders.h"
#include "image/picture_reader.h"
#include "image/picture_signature.h"
#include "image/read_fault.h"

// Asked which page of a PDF of `pages` pages to render, and at what resolution, starting from
// `choice`; false when the user cancelled.
using PdfPageQuestion = std::function<bool(int pages, PdfPageChoice& choice)>;

struct DecodedRead {
  DibResult picture;        // the block, or why there is none
  bool cancelled = false;   // the page question was cancelled: no picture, and nothing to say
  PageDrawingRead drawing;  // a PDF page's own drawing, read once its pixels are had
};

// Reads the rest of `file` (`sniffed`: the bytes already read from its start) and reads it as
// `format` with ReadPictureBytes, its block within `limits`. `choice` is where the page question
// starts and holds the answer afterwards; `decoder` reads the formats outside libraries read. Throws
// CFileException when the file cannot be read.
DecodedRead ReadWholePicture(std::FILE* file, std::span<const BYTE> sniffed, PictureFormat format,
                             PdfPageChoice& choice, const PdfPageQuestion& ask, const ReadLimits& limits = {},
                             IPictureDecoder* decoder = nullptr);
