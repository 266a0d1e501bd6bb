#pragma once
// The picture formats that other libraries decode, told by their first bytes.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/framework/types.h"

enum class DecodedFormat { kPng, kJpeg, kGif, kTiff, kWebp, kPdf };

// How many first bytes SniffDecodedFormat needs to tell every format.
inline constexpr std::size_t kSignatureBytes = 12;

// The format whose signature `first` starts with, or nullopt.
std::optional<DecodedFormat> SniffDecodedFormat(std::span<const BYTE> first);

// "PNG", "JPEG", "GIF", "TIFF", "WebP", "PDF".
std::string_view DecodedFormatName(DecodedFormat format);
