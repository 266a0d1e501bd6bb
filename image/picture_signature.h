#pragma once
// The picture formats, told by their first bytes, and the table of the readers of each that the
// loader walks.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "image/picture_reader.h"
#include "image/read_fault.h"
#include "platform/framework/types.h"

// BMP and PCX have readers of their own; the others are read by the direct readers where they take
// the picture, else by an outside decoder.
enum class PictureFormat { kBmp, kPcx, kPng, kJpeg, kGif, kTiff, kWebp, kPdf };

// The formats that other libraries decode.
enum class DecodedFormat { kPng, kJpeg, kGif, kTiff, kWebp, kPdf };

// How many first bytes the signatures need to tell every format.
inline constexpr std::size_t kSignatureBytes = 12;

// The format whose signature `first` starts with ("BM" for BMP, the manufacturer byte 10 for PCX,
// then the decoded formats' own), or nullopt.
std::optional<PictureFormat> SniffPictureFormat(std::span<const BYTE> first);
// The same among the decoded formats only.
std::optional<DecodedFormat> SniffDecodedFormat(std::span<const BYTE> first);

std::string_view PictureFormatName(PictureFormat format);  // "BMP", "PCX", "PNG", ...
// "PNG", "JPEG", "GIF", "TIFF", "WebP", "PDF".
std::string_view DecodedFormatName(DecodedFormat format);
// The outside decoder's format, or nullopt for BMP and PCX.
std::optional<DecodedFormat> DecodedFormatOf(PictureFormat format);
PictureFormat PictureFormatOf(DecodedFormat format);

// The readers of one format, in the order they are tried.
struct PictureReaders {
  PictureFormat format = PictureFormat::kBmp;
  // The first reader takes the open file itself and never leaves it; otherwise each of them takes
  // the whole file in memory, and the next one what the one before leaves.
  bool readsOpenFile = false;
  std::array<PictureReader, 2> readers{};  // null after the last
};

const PictureReaders& ReadersOf(PictureFormat format);

// The picture in `bytes`, a whole file of `format`, by the first of the format's readers that takes
// it; a PDF gives the page `page` names. Never a block without a reason: a refusal always carries
// its fault (kUndecodable when the reader gave none). The formats outside libraries read go to
// `decoder` (image/picture_decoders.h); without one they are refused (kUnsupported).
DibResult ReadPictureBytes(std::span<const BYTE> bytes, PictureFormat format, const PdfPageChoice& page,
                           const ReadLimits& limits = {}, IPictureDecoder* decoder = nullptr);
