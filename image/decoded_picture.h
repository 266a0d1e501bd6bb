#pragma once
// Reading a picture file of a format an outside decoder reads (image/picture_decoders.h): the
// whole file, the page question for a PDF, then the decoder.

#include <cstdio>
#include <functional>
#include <span>

#include "image/picture_decoders.h"
#include "image/picture_signature.h"
#include "image/read_fault.h"

// Asked which page of a PDF of `pages` pages to render, and at what resolution, starting from
// `choice`; false when the user cancelled.
using PdfPageQuestion = std::function<bool(int pages, PdfPageChoice& choice)>;

struct DecodedRead {
  DibResult picture;       // the block, or why there is none
  bool cancelled = false;  // the page question was cancelled: no picture, and nothing to say
};

// The picture in `bytes`, of `format`, by the direct readers where they take it, else by the
// installed decoder (kUnsupported when none is installed); a PDF gives the page `choice` names.
// Never a block without a reason: a refusal always carries its fault.
DibResult DecodePictureBytes(std::span<const BYTE> bytes, DecodedFormat format, const PdfPageChoice& choice);

// Reads the rest of `file` (`sniffed`: the bytes already read from its start) and decodes it as
// `format` with the installed decoder; kUnsupported when none is installed. `choice` is where the
// page question starts and holds the answer afterwards. Throws CFileException when the file
// cannot be read.
DecodedRead ReadDecodedPicture(std::FILE* file, std::span<const BYTE> sniffed, DecodedFormat format,
                               PdfPageChoice& choice, const PdfPageQuestion& ask);
