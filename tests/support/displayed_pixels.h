#pragma once
// A block as the display reads it back, for the tests of the readers that build palette blocks:
// one 0xAARRGGBB value a pixel, rows top first, to compare with the colours a picture should show.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/dib.h"
#include "image/quantize.h"
#include "platform/framework/global_block.h"
#include "view/dib_pixels.h"

inline std::uint32_t Argb(RgbColor c) {
  return 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// What the display reads back from the block, rows top first.
inline std::vector<std::uint32_t> Displayed(const GlobalBlock& dib) {
  const int w = ImageWidth(dib);
  const int h = ImageHeight(dib);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w * h));
  EXPECT_TRUE(DibToRgb32(dib, 0, 0, w, h, out.data(), static_cast<std::size_t>(w)));
  return out;
}
