// Decoded pixels into the block. The first eight bytes give the kind (true colour, grey,
// indexed, 32-bit), the width and height (up to 1023 each, so that a block stays small), the padding of a
// row and the palette's length; the palette's colours and the pixels follow. Whatever is accepted
// fits its header and has the sides asked for.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_check.h"
#include "image/byte_order.h"
#include "image/pixel_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const PixelFormat formats[] = {PixelFormat::kRgb24, PixelFormat::kGrey8, PixelFormat::kIndexed8,
                                 PixelFormat::kBgrx32};
  const PixelFormat format = formats[data[0] % 4];
  const int width = LoadU16(data + 1) % 1024;
  const int height = LoadU16(data + 3) % 1024;
  const std::size_t stride = PixelRowBytes(format, width) + data[5] % 8;
  const std::size_t paletteSize = std::min<std::size_t>(LoadU16(data + 6) % 300, (size - 8) / 3);
  std::vector<RgbColor> palette;
  const std::uint8_t* p = data + 8;
  for (std::size_t i = 0; i < paletteSize; ++i, p += 3) palette.push_back({p[0], p[1], p[2]});
  // An exact copy of the rest, so that the sanitizer sees any read beyond it.
  const std::vector<BYTE> pixels(p, data + size);

  const PixelBuffer buffer{format, width, height, stride, pixels, palette};
  const DibResult result = BlockFromPixels(buffer);
  if (!result.dib) {
    if (result.fault == ReadFault::kNone) std::abort();
    return 0;
  }
  CheckAcceptedBlock(result.dib);
  if (ImageWidth(result.dib) != width || ImageHeight(result.dib) != height) std::abort();
  const WORD bits = BitCount(result.dib);
  const bool trueColor = format == PixelFormat::kRgb24 || format == PixelFormat::kBgrx32;
  if (trueColor ? bits != 24 : (bits != 1 && bits != 4 && bits != 8)) std::abort();
  if (format == PixelFormat::kIndexed8 && ColorCount(result.dib) < std::min<std::size_t>(palette.size(), 256)) {
    std::abort();
  }
  return 0;
}
