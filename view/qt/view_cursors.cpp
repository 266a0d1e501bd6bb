#include "view/qt/view_cursors.h"

#include <QBitmap>
#include <array>

#include "resources/resource.h"
#include "view/cursor_shapes.h"

namespace {

constexpr int kRowBytes = kCursorSize / 8;

// One bit per pixel, the leftmost pixel in the lowest bit; set where `on` holds.
template <class Predicate>
QBitmap Bits(const CursorShape& shape, Predicate on) {
  std::array<uchar, kRowBytes * kCursorSize> bits{};
  for (int y = 0; y < kCursorSize; ++y) {
    for (int x = 0; x < kCursorSize; ++x) {
      if (on(shape.At(x, y)))
        bits[static_cast<std::size_t>(y * kRowBytes + x / 8)] |= static_cast<uchar>(1u << (x % 8));
    }
  }
  return QBitmap::fromData(QSize(kCursorSize, kCursorSize), bits.data(), QImage::Format_MonoLSB);
}

}  // namespace

QCursor CursorFromShape(const CursorShape& shape) {
  // Picture 1 and mask 1 is black, picture 0 and mask 1 white, mask 0 transparent.
  const QBitmap picture = Bits(shape, [](CursorPixel p) { return p == CursorPixel::Black; });
  const QBitmap mask = Bits(shape, [](CursorPixel p) { return p != CursorPixel::Transparent; });
  return QCursor(picture, mask, kCursorHotSpot, kCursorHotSpot);
}

QCursor LoadViewCursor(UINT nID) {
  if (nID == IDC_CENTROID) return CursorFromShape(CentroidCursorShape());
  if (nID == IDC_AUTOLINE) return CursorFromShape(AutoLineCursorShape());
  return QCursor(Qt::CrossCursor);
}
