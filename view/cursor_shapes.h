#pragma once
// The two cursors of the smart modes, drawn by the program: 32 x 32, hot spot (15, 15). Each pixel
// is black, white or transparent.

#include <array>
#include <string>

#include "platform/framework/types.h"

inline constexpr int kCursorSize = 32;
inline constexpr int kCursorHotSpot = 15;

enum class CursorPixel : char { Transparent = '.', Black = '#', White = 'o' };

struct CursorShape {
  std::array<std::array<CursorPixel, kCursorSize>, kCursorSize> pixels{};  // [y][x]
  CursorPixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; }
  // Rows of '.', '#' and 'o', for tests and debugging.
  std::string Picture() const;
};

// IDC_CENTROID: a square outline 0..30 and a cross-hair through the hot spot as wide as the square.
CursorShape CentroidCursorShape();
// IDC_AUTOLINE: the same square, a short cross-hair 9..21 and a curve from the lower-left corner to
// the upper-right corner passing next to the centre.
CursorShape AutoLineCursorShape();
