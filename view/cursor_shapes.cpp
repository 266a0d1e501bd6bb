#include "view/cursor_shapes.h"

#include <cmath>

namespace {

void Set(CursorShape& shape, int x, int y, CursorPixel p) {
  if (x < 0 || y < 0 || x >= kCursorSize || y >= kCursorSize) return;
  shape.pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = p;
}

void Square(CursorShape& shape) {
  for (int i = 0; i <= 30; ++i) {
    Set(shape, i, 0, CursorPixel::Black);
    Set(shape, i, 30, CursorPixel::Black);
    Set(shape, 0, i, CursorPixel::Black);
    Set(shape, 30, i, CursorPixel::Black);
  }
}

// Black lines through the hot spot from `from` to `to` in both directions, with a one-pixel white
// edge on each side so the cross-hair shows on dark ink as well.
void CrossHair(CursorShape& shape, int from, int to) {
  const int c = kCursorHotSpot;
  for (int i = from; i <= to; ++i) {
    for (int edge : {-1, 1}) {
      if (shape.pixels[static_cast<std::size_t>(c + edge)][static_cast<std::size_t>(i)] != CursorPixel::Black)
        Set(shape, i, c + edge, CursorPixel::White);
      if (shape.pixels[static_cast<std::size_t>(i)][static_cast<std::size_t>(c + edge)] != CursorPixel::Black)
        Set(shape, c + edge, i, CursorPixel::White);
    }
  }
  for (int i = from; i <= to; ++i) {
    Set(shape, i, c, CursorPixel::Black);
    Set(shape, c, i, CursorPixel::Black);
  }
}

}  // namespace

std::string CursorShape::Picture() const {
  std::string out;
  for (const auto& row : pixels) {
    for (CursorPixel p : row) out.push_back(static_cast<char>(p));
    out.push_back('\n');
  }
  return out;
}

CursorShape CentroidCursorShape() {
  CursorShape shape;
  for (auto& row : shape.pixels) row.fill(CursorPixel::Transparent);
  Square(shape);
  CrossHair(shape, 0, 30);
  return shape;
}

CursorShape AutoLineCursorShape() {
  CursorShape shape;
  for (auto& row : shape.pixels) row.fill(CursorPixel::Transparent);
  Square(shape);
  // A wavy one-pixel curve from (1, 29) to (29, 1), a few pixels off the centre.
  int lastY = 29;
  for (int x = 1; x <= 29; ++x) {
    const double t = (x - 1) / 28.0;
    const int y = static_cast<int>(std::lround(29 - 28 * t + 4.0 * std::sin(t * 2 * 3.14159265358979)));
    for (int fill = std::min(lastY, y); fill <= std::max(lastY, y); ++fill) Set(shape, x, fill, CursorPixel::Black);
    lastY = y;
  }
  CrossHair(shape, 9, 21);
  return shape;
}
