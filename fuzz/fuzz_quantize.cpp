// The quantizer of true-colour pictures. The first five bytes choose the depth (16, 24 or 32 bits)
// and the width and height (1..64 each); the rest are the rows, as many whole rows as there are.
// 64 x 64 pixels hold more colours than the map has values and rows long enough for the vector
// loops; larger pictures take the same paths at many times the cost of an input.
// Whatever the colours, the map has at most 256 values, each with a colour, and ValueOf agrees
// with the rows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "image/byte_order.h"
#include "image/quantize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const unsigned depths[] = {16, 24, 32};
  const unsigned depth = depths[data[0] % 3];
  constexpr unsigned kSide = 64;
  const int width = static_cast<int>(data[1] % kSide) + 1;
  const std::size_t stride = (static_cast<std::size_t>(width) * depth + 31) / 32 * 4;
  const std::size_t rowsThere = (size - 5) / stride;
  const int height = static_cast<int>(std::min<std::size_t>(rowsThere, std::size_t{LoadU16(data + 2)} % kSide + 1));
  // An exact copy of the rows used, so that the sanitizer sees any read beyond them.
  const std::vector<BYTE> rows(data + 5, data + 5 + stride * static_cast<std::size_t>(height));
  const InkQuantizer q(rows.empty() ? nullptr : rows.data(), width, height, stride, depth);

  const std::size_t values = q.Colors().size();
  if (values == 0 || values > kMaxMapValues || q.InkCount() + 1 != values) std::abort();
  std::vector<BYTE> map(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    const BYTE* row = rows.data() + static_cast<std::size_t>(y) * stride;
    q.ConvertRow(row, map.data(), width);
    for (std::size_t x = 0; x < map.size(); ++x) {
      if (map[x] >= values) std::abort();
      if (depth != 16) {
        const BYTE* p = row + x * (depth / 8);
        if (q.ValueOf({p[2], p[1], p[0]}) != map[x]) std::abort();
      }
    }
  }
  return 0;
}
