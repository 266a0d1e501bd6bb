#include "view/dib_zoomed.h"

#include <algorithm>
#include <array>
#include <vector>

#include "image/dib.h"
#include "view/dib_pixels.h"

namespace {

// The picture pixels one window pixel covers when reducing: [first, first + count).
struct Span {
  std::int64_t first;
  std::int64_t count;
};

// The last window pixel may cover less than the others: the picture ends at `length`.
Span Covered(std::int64_t window, ViewZoom zoom, std::int64_t length) {
  const std::int64_t first = window * zoom.den / zoom.num;
  const std::int64_t end = std::min(length, (window + 1) * zoom.den / zoom.num);
  return {first, std::max<std::int64_t>(1, end - first)};
}

// Up to kReduceSamples picture positions spread over the span, at the centres of equal parts.
int Samples(Span span, int* out) {
  const int n = static_cast<int>(std::min<std::int64_t>(span.count, kReduceSamples));
  for (int i = 0; i < n; ++i) out[i] = static_cast<int>(span.first + (2 * i + 1) * span.count / (2 * n));
  return n;
}

class RowReader {
 public:
  RowReader(const GlobalBlock& dib)
      : m_bits(BitCount(dib)),
        m_height(ImageHeight(dib)),
        m_rowBytes(static_cast<std::size_t>(DibRowBytes(ImageWidth(dib), m_bits))),
        m_rows(PixelData(dib)),
        m_lookup(DibColorLookup(dib)) {}

  // Rows are stored bottom row first.
  const BYTE* Row(int y) const { return m_rows + static_cast<std::size_t>(m_height - 1 - y) * m_rowBytes; }

  std::uint32_t Pixel(const BYTE* row, int x) const {
    switch (m_bits) {
      case 8:
        return m_lookup[row[x]];
      case 4:
        return m_lookup[(x % 2 == 0) ? (row[x / 2] >> 4) : (row[x / 2] & 0x0F)];
      case 1:
        return m_lookup[(row[x / 8] >> (7 - x % 8)) & 1];
      default: {
        const BYTE* p = row + static_cast<std::size_t>(x) * 3;
        return 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
      }
    }
  }

 private:
  WORD m_bits;
  LONG m_height;
  std::size_t m_rowBytes;
  const BYTE* m_rows;
  std::array<std::uint32_t, 256> m_lookup;
};

bool Magnified(const GlobalBlock& dib, ViewZoom zoom, int left, int top, int width, int height, std::uint32_t* out,
               std::size_t stride) {
  std::vector<int> column(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    column[static_cast<std::size_t>(x)] = static_cast<int>(WindowToPicture(left + x, zoom));
  const int first = column.front();
  const int count = column.back() - first + 1;
  std::vector<std::uint32_t> source(static_cast<std::size_t>(count));
  int converted = -1;
  for (int y = 0; y < height; ++y) {
    const int row = static_cast<int>(WindowToPicture(top + y, zoom));
    // Window rows that show one picture row share its conversion.
    if (row != converted) {
      if (!DibToRgb32(dib, first, row, count, 1, source.data(), source.size())) return false;
      converted = row;
    }
    std::uint32_t* line = out + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x)
      line[x] = source[static_cast<std::size_t>(column[static_cast<std::size_t>(x)] - first)];
  }
  return true;
}

bool Reduced(const GlobalBlock& dib, ViewZoom zoom, int left, int top, int width, int height, std::uint32_t* out,
             std::size_t stride) {
  const RowReader reader(dib);
  // Per window column: how many samples and at which picture columns.
  std::vector<int> columns(static_cast<std::size_t>(width) * kReduceSamples);
  std::vector<int> counts(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    counts[static_cast<std::size_t>(x)] =
        Samples(Covered(left + x, zoom, ImageWidth(dib)), &columns[static_cast<std::size_t>(x) * kReduceSamples]);
  }
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    int rows[kReduceSamples];
    const int rowCount = Samples(Covered(top + y, zoom, ImageHeight(dib)), rows);
    std::fill(sums.begin(), sums.end(), 0u);
    for (int r = 0; r < rowCount; ++r) {
      const BYTE* row = reader.Row(rows[r]);
      for (int x = 0; x < width; ++x) {
        const int* sample = &columns[static_cast<std::size_t>(x) * kReduceSamples];
        std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 3];
        for (int i = 0; i < counts[static_cast<std::size_t>(x)]; ++i) {
          const std::uint32_t c = reader.Pixel(row, sample[i]);
          sum[0] += (c >> 16) & 0xFF;
          sum[1] += (c >> 8) & 0xFF;
          sum[2] += c & 0xFF;
        }
      }
    }
    std::uint32_t* line = out + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t n = static_cast<std::uint32_t>(counts[static_cast<std::size_t>(x)] * rowCount);
      const std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 3];
      // Rounded to the nearest level.
      line[x] = 0xFF000000u | (((sum[0] + n / 2) / n) << 16) | (((sum[1] + n / 2) / n) << 8) | ((sum[2] + n / 2) / n);
    }
  }
  return true;
}

}  // namespace

bool DibToRgb32Zoomed(const GlobalBlock& dib, ViewZoom zoom, int left, int top, int width, int height,
                      std::uint32_t* out, std::size_t stride) {
  if (!DibDrawable(dib) || out == nullptr || zoom.num <= 0 || zoom.den <= 0) return false;
  const std::int64_t zoomedWidth = ZoomedLength(ImageWidth(dib), zoom);
  const std::int64_t zoomedHeight = ZoomedLength(ImageHeight(dib), zoom);
  if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + std::int64_t{width} > zoomedWidth ||
      top + std::int64_t{height} > zoomedHeight || stride < static_cast<std::size_t>(width)) {
    return false;
  }
  if (zoom == kActualSize) return DibToRgb32(dib, left, top, width, height, out, stride);
  return zoom.Reduces() ? Reduced(dib, zoom, left, top, width, height, out, stride)
                        : Magnified(dib, zoom, left, top, width, height, out, stride);
}
