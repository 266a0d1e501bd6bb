// A PDF page's drawing (image/qt/pdf_drawing.h) from any bytes, at 72 dpi, page 1 or the page the
// first byte names. Whatever drawing is kept stays within the bounds of image/page_drawing.h, and
// every point of it has a place.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "image/qt/pdf_drawing.h"

namespace {

void CheckBox(const DrawingBox& b) {
  if (!std::isfinite(b.left) || !std::isfinite(b.top) || !std::isfinite(b.right) || !std::isfinite(b.bottom))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const BYTE> file(data, size);
  const int page = size > 0 && data[0] == '%' ? 1 : 1 + (size > 0 ? data[0] % 3 : 0);
  const PageDrawingRead read = ReadPdfDrawing(file, {page, 72});
  if (!read.drawing) {
    if (read.fault == DrawingFault::kNone) std::abort();
    return 0;
  }
  if (read.fault != DrawingFault::kNone) std::abort();
  const PageDrawing& d = *read.drawing;
  if (d.vertexCount > kMaxDrawingVertices || d.words.size() > kMaxDrawingWords) std::abort();
  std::size_t vertices = 0;
  for (const DrawingPath& p : d.paths) {
    CheckBox(p.clip);
    for (const DrawingSubpath& s : p.subpaths) {
      for (const DrawingPoint& q : s.points) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) std::abort();
        ++vertices;
      }
    }
  }
  if (vertices > d.vertexCount) std::abort();
  for (const DrawingWord& w : d.words) CheckBox(w.box);
  return 0;
}
