#pragma once
// Pictures drawn in code for the analysis tests and benchmarks: a canvas of palette indices, top
// row first, packed into a DIB block the way the loader leaves one (bottom row first, rows padded
// to 4 bytes, 40-byte header or the 12-byte core header).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

class Canvas {
 public:
  Canvas(int width, int height, BYTE fill = 0)
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  BYTE At(int x, int y) const { return pixels_[Index(x, y)]; }
  // Pixels outside the canvas are ignored, so shapes may run over its edges.
  void Set(int x, int y, BYTE value) {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) pixels_[Index(x, y)] = value;
  }
  void FillRect(int left, int top, int right, int bottom, BYTE value) {  // inclusive corners
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) Set(x, y, value);
  }
  // One pixel thick, Bresenham.
  void Line(int x0, int y0, int x1, int y1, BYTE value) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Set(x0, y0, value);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  void Disc(int cx, int cy, int radius, BYTE value) {
    for (int y = -radius; y <= radius; ++y)
      for (int x = -radius; x <= radius; ++x)
        if (x * x + y * y <= radius * radius) Set(cx + x, cy + y, value);
  }
  // A closed outline, one or two pixels thick, through the pixels nearest the circle.
  void Circle(int cx, int cy, int radius, BYTE value) {
    const int steps = 16 * radius;
    for (int i = 0; i < steps; ++i) {
      const double a = 2.0 * 3.14159265358979323846 * i / steps;
      Set(cx + static_cast<int>(std::lround(radius * std::cos(a))),
          cy + static_cast<int>(std::lround(radius * std::sin(a))), value);
    }
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  int width_;
  int height_;
  std::vector<BYTE> pixels_;
};

namespace dib_canvas_detail {
inline void PutWord(BYTE* p, unsigned v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}
inline void PutDword(BYTE* p, std::uint32_t v) {
  PutWord(p, v & 0xFFFF);
  PutWord(p + 2, v >> 16);
}
}  // namespace dib_canvas_detail

// The canvas at `bits` per pixel (1, 4, 8: the values are the indices, taken modulo 2^bits; 24: a
// grey of that value). The colour table is full and all black; the colour map does not read it.
inline GlobalBlock MakeDib(const Canvas& canvas, unsigned bits, bool coreHeader = false) {
  using namespace dib_canvas_detail;
  const std::size_t header = coreHeader ? kCoreHeaderSize : kInfoHeaderSize;
  const std::size_t colors = bits <= 8 ? (std::size_t{1} << bits) : 0;
  const std::size_t table = colors * (coreHeader ? 3 : 4);
  const std::size_t stride = static_cast<std::size_t>(DibRowBytes(canvas.Width(), bits));
  GlobalBlock dib = GlobalBlock::Alloc(header + table + stride * static_cast<std::size_t>(canvas.Height()));
  BYTE* p = dib.data();
  if (coreHeader) {
    PutDword(p, kCoreHeaderSize);
    PutWord(p + 4, static_cast<unsigned>(canvas.Width()));
    PutWord(p + 6, static_cast<unsigned>(canvas.Height()));
    PutWord(p + 8, 1);
    PutWord(p + 10, bits);
  } else {
    PutDword(p, kInfoHeaderSize);
    PutDword(p + 4, static_cast<std::uint32_t>(canvas.Width()));
    PutDword(p + 8, static_cast<std::uint32_t>(canvas.Height()));
    PutWord(p + 12, 1);
    PutWord(p + 14, bits);
  }
  BYTE* rows = p + header + table;
  const unsigned mask = bits < 8 ? (1u << bits) - 1 : 0xFFu;
  for (int y = 0; y < canvas.Height(); ++y) {
    BYTE* row = rows + static_cast<std::size_t>(canvas.Height() - 1 - y) * stride;  // bottom-up
    for (int x = 0; x < canvas.Width(); ++x) {
      const unsigned v = canvas.At(x, y) & mask;
      const auto ux = static_cast<std::size_t>(x);
      switch (bits) {
        case 1:
          row[ux / 8] = static_cast<BYTE>(row[ux / 8] | (v << (7 - ux % 8)));
          break;
        case 4:
          row[ux / 2] = static_cast<BYTE>(row[ux / 2] | (ux % 2 == 0 ? v << 4 : v));
          break;
        case 8:
          row[ux] = static_cast<BYTE>(v);
          break;
        default:
          row[3 * ux] = row[3 * ux + 1] = row[3 * ux + 2] = static_cast<BYTE>(v);
          break;
      }
    }
  }
  return dib;
}

// Puts `dib` into the document as the loader would: contents emptied, size taken from the header.
inline void InstallPicture(CLumbraDoc& doc, GlobalBlock dib) {
  doc.DeleteContents();
  doc.m_sizeDib = CSize(static_cast<std::int16_t>(ImageWidth(dib)), static_cast<std::int16_t>(ImageHeight(dib)));
  doc.m_hDib = std::move(dib);
}

// Axes along the picture's edges: origin at the bottom-left pixel = (0, 0), X limit at the
// bottom-right = (width - 1), Y limit at the top-left = (height - 1), so plot values are pixels
// with y counted upwards.
inline void CalibrateAlongEdges(CLumbraDoc& doc) {
  const auto w = static_cast<std::int16_t>(doc.m_sizeDib.cx - 1);
  const auto h = static_cast<std::int16_t>(doc.m_sizeDib.cy - 1);
  doc.m_ptOrigin = CPoint(0, h);
  doc.m_ptXLimit = CPoint(w, h);
  doc.m_ptYLimit = CPoint(0, 0);
  doc.m_dOriginX = 0.0;
  doc.m_dOriginY = 0.0;
  doc.m_dXLimit = w;
  doc.m_dYLimit = h;
  doc.ComputeAxisAngles();
}
