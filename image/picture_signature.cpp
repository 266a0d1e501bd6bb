/*
 * Matches a picture's first bytes against fixed signatures and gives the format found its
 * printable name. Input that is too short is simply no match.
 */
#include "image/picture_signature.h"

#include <algorithm>

namespace {

bool StartsWith(std::span<const BYTE> bytes, std::string_view signature, std::size_t at = 0) {
  if (bytes.size() < at + signature.size()) return false;
  // The size check above keeps this comparison inside the span: "WEBP" at offset 8 needs 12 bytes.
  return std::equal(signature.begin(), signature.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char s, BYTE b) { return static_cast<BYTE>(s) == b; });
}

}  // namespace

std::optional<DecodedFormat> SniffDecodedFormat(std::span<const BYTE> first) {
  using namespace std::string_view_literals;
  if (StartsWith(first, "\x89PNG\r\n\x1a\n"sv)) return DecodedFormat::kPng;
  if (StartsWith(first, "\xFF\xD8\xFF"sv)) return DecodedFormat::kJpeg;
  if (StartsWith(first, "GIF87a"sv) || StartsWith(first, "GIF89a"sv)) return DecodedFormat::kGif;
  // The sv suffix keeps the NUL inside the signature; as a plain C string "MM\0*" would end after
  // "MM".
  if (StartsWith(first, "II*\0"sv) || StartsWith(first, "MM\0*"sv)) return DecodedFormat::kTiff;
  // Bytes 4 to 7 hold the RIFF length, which varies, so they are skipped.
  if (StartsWith(first, "RIFF"sv) && StartsWith(first, "WEBP"sv, 8)) return DecodedFormat::kWebp;
  if (StartsWith(first, "%PDF-"sv)) return DecodedFormat::kPdf;
  return std::nullopt;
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
