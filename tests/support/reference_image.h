#pragma once
// Reference pictures for the reader tests: PNG files (through libpng) and binary PGM/PPM files,
// read into plain RGB or index arrays, and the pixels of a DIB block in the same form.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/global_block.h"

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Rows top to bottom.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  std::vector<std::uint8_t> alpha;  // 255 where opaque; empty for formats without alpha
  Rgb At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

struct IndexImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> values;
};

std::optional<RgbImage> ReadPng(const std::string& path);
std::optional<RgbImage> ReadPpm(const std::string& path);    // P6, maxval 255
std::optional<IndexImage> ReadPgm(const std::string& path);  // P5, maxval <= 255

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// The pixel values of a DIB block of 1, 4 or 8 bits, rows top to bottom; nullopt for other depths.
std::optional<IndexImage> DibIndices(const GlobalBlock& dib);
// The colours of a DIB block: through its colour table for 1, 4 and 8 bits (a pixel whose index lies
// beyond the table has alpha 0, all others 255), or straight from 24-bit rows (no alpha).
std::optional<RgbImage> DibColors(const GlobalBlock& dib);
