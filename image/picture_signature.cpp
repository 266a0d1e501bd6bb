/*
 * Tells a picture's format by comparing its first bytes with a table of signatures, and decodes a
 * whole file in memory by trying its format's readers in order. The two steps are separate:
 * ReadPictureBytes trusts the format it is given and does not look at the signature again. Both
 * tables are constant, so nothing is kept between calls. Between them, small switches translate
 * between the full list of formats and the shorter one of formats that other libraries decode.
 */
#include "image/picture_signature.h"

#include <algorithm>

#include "image/pcx_reader.h"

namespace {

using namespace std::string_view_literals;

// A signature: its bytes at the file's start and, for some, more at a further offset.
struct Signature {
  // The table fills this from sv literals, whose length counts embedded zero bytes: the TIFF mark
  // "II*\0" stays four bytes long, where a plain C string would end at three.
  std::string_view first;
  PictureFormat format;
  std::size_t secondAt = 0;
  std::string_view second;
};

// The array lets a string_view point at this one byte; the row takes length 1, so the closing zero
// is not compared.
constexpr char kPcxSignature[] = {static_cast<char>(kPcxManufacturer), '\0'};

// In the order they are tried.
constexpr Signature kSignatures[] = {
    {"BM"sv, PictureFormat::kBmp, 0, {}},
    {std::string_view(kPcxSignature, 1), PictureFormat::kPcx, 0, {}},
    {"\x89PNG\r\n\x1a\n"sv, PictureFormat::kPng, 0, {}},
    {"\xFF\xD8\xFF"sv, PictureFormat::kJpeg, 0, {}},
    {"GIF87a"sv, PictureFormat::kGif, 0, {}},
    {"GIF89a"sv, PictureFormat::kGif, 0, {}},
    {"II*\0"sv, PictureFormat::kTiff, 0, {}},
    {"MM\0*"sv, PictureFormat::kTiff, 0, {}},
    {"RIFF"sv, PictureFormat::kWebp, 8, "WEBP"sv},
    {"%PDF-"sv, PictureFormat::kPdf, 0, {}},
};

// In PictureFormat's order. GIF is always read by its own reader (Qt's takes a file cut short as a
// whole blank picture); the others are left to the installed decoder where their direct readers
// leave them.
constexpr PictureReaders kReaders[] = {
    {PictureFormat::kBmp, true, {ReadBmpPicture}},
    {PictureFormat::kPcx, true, {ReadPcxPicture}},
    {PictureFormat::kPng, false, {ReadPngDirectly, ReadWithPictureDecoder}},
    {PictureFormat::kJpeg, false, {ReadJpegDirectly, ReadWithPictureDecoder}},
    {PictureFormat::kGif, false, {ReadGifPicture}},
    {PictureFormat::kTiff, false, {ReadTiffDirectly, ReadWithPictureDecoder}},
    {PictureFormat::kWebp, false, {ReadWebpDirectly, ReadWithPictureDecoder}},
    {PictureFormat::kPdf, false, {ReadWithPictureDecoder}},
};

// A file shorter than the signature's end is no match, not an error: "WEBP" at 8 needs 12 bytes,
// which is what kSignatureBytes provides.
bool HasAt(std::span<const BYTE> bytes, std::string_view signature, std::size_t at) {
  if (bytes.size() < at + signature.size()) return false;
  // The cast matters where char is signed: '\x89' would be -119 there and never equal the byte
  // 137.
  return std::equal(signature.begin(), signature.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char s, BYTE b) { return static_cast<BYTE>(s) == b; });
}

}  // namespace

std::optional<PictureFormat> SniffPictureFormat(std::span<const BYTE> first) {
  for (const Signature& s : kSignatures) {
    // Both parts must match. A row without a second part has an empty one at offset 0, which
    // matches whatever the file holds.
    if (HasAt(first, s.first, 0) && HasAt(first, s.second, s.secondAt)) return s.format;
  }
  return std::nullopt;
}

std::optional<DecodedFormat> SniffDecodedFormat(std::span<const BYTE> first) {
  const std::optional<PictureFormat> format = SniffPictureFormat(first);
  // BMP and PCX come back as nullopt, just like bytes that match no signature.
  return format ? DecodedFormatOf(*format) : std::nullopt;
}

std::optional<DecodedFormat> DecodedFormatOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::kBmp:
    case PictureFormat::kPcx:
      return std::nullopt;
    case PictureFormat::kPng:
      return DecodedFormat::kPng;
    case PictureFormat::kJpeg:
      return DecodedFormat::kJpeg;
    case PictureFormat::kGif:
      return DecodedFormat::kGif;
    case PictureFormat::kTiff:
      return DecodedFormat::kTiff;
    case PictureFormat::kWebp:
      return DecodedFormat::kWebp;
    case PictureFormat::kPdf:
      return DecodedFormat::kPdf;
  }
  // The switch has no default, so a compiler that checks enum switches can point out a format
  // added later; this line serves only values outside the enum.
  return std::nullopt;
}

PictureFormat PictureFormatOf(DecodedFormat format) {
  switch (format) {
    case DecodedFormat::kPng:
      return PictureFormat::kPng;
    case DecodedFormat::kJpeg:
      return PictureFormat::kJpeg;
    case DecodedFormat::kGif:
      return PictureFormat::kGif;
    case DecodedFormat::kTiff:
      return PictureFormat::kTiff;
    case DecodedFormat::kWebp:
      return PictureFormat::kWebp;
    case DecodedFormat::kPdf:
      return PictureFormat::kPdf;
  }
  return PictureFormat::kBmp;
}

std::string_view DecodedFormatName(DecodedFormat format) {
  switch (format) {
    case DecodedFormat::kPng:
      return "PNG";
    case DecodedFormat::kJpeg:
      return "JPEG";
    case DecodedFormat::kGif:
      return "GIF";
    case DecodedFormat::kTiff:
      return "TIFF";
    case DecodedFormat::kWebp:
      return "WebP";
    case DecodedFormat::kPdf:
      return "PDF";
  }
  return "?";
}

std::string_view PictureFormatName(PictureFormat format) {
  if (const std::optional<DecodedFormat> decoded = DecodedFormatOf(format)) return DecodedFormatName(*decoded);
  // DecodedFormatOf gives nothing for BMP and PCX alone, so two names are enough; a new format
  // without a decoded counterpart would be called BMP here.
  return format == PictureFormat::kPcx ? "PCX" : "BMP";
}

const PictureReaders& ReadersOf(PictureFormat format) {
  // Found by the row's own format, not by its position. The reference points into the constant
  // table and stays valid for the whole run.
  for (const PictureReaders& row : kReaders) {
    if (row.format == format) return row;
  }
  return kReaders[0];
}

DibResult ReadPictureBytes(std::span<const BYTE> bytes, PictureFormat format, const PdfPageChoice& page,
                           const ReadLimits& limits, IPictureDecoder* decoder) {
  // With no open file, the BMP and PCX readers decode from `bytes` too.
  const PictureInput input{bytes, nullptr, page, decoder};
  for (const PictureReader reader : ReadersOf(format).readers) {
    if (reader == nullptr) break;
    std::optional<DibResult> read = reader(input, limits);
    // Only nullopt passes the file on. A refusal ends the walk: a PNG that ReadPngDirectly refuses
    // never reaches the decoder, one it leaves does.
    if (!read) continue;
    if (!read->dib && read->fault == ReadFault::kNone) read->fault = ReadFault::kUndecodable;
    return std::move(*read);
  }
  // Reached when every reader of the row left the file. ReadWithPictureDecoder always answers, so
  // a row ending in it never gets here.
  return DibResult::Fail(ReadFault::kUnsupported);
}
