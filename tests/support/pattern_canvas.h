#pragma once
// A canvas whose every pixel differs from its neighbours, for the tests of the colour map: a value
// read from the wrong row, column or byte shows.

#include "platform/framework/types.h"
#include "tests/support/test_pictures.h"

// A pattern that differs between neighbouring pixels, rows and columns, and uses every value.
inline BYTE PatternValue(int x, int y) { return static_cast<BYTE>(x * 7 + y * 13 + x * y); }

inline Canvas PatternCanvas(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas.Set(x, y, PatternValue(x, y));
  return canvas;
}
