/*
 * Paints by converting just the visible, damaged part of the picture into a reusable buffer and
 * drawing that buffer. DrawDib turns window coordinates into picture coordinates and shifts the
 * painter to match; Draw then clips to the picture, makes room through Reserve, converts and
 * paints.
 */
#include "view/qt/dib_picture.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "image/dib.h"
#include "view/dib_pixels.h"

namespace {

QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

void CDibPicture::Reset() { m_buffer = QImage(); }

bool CDibPicture::Reserve(const QSize& size) {
  if (m_buffer.width() >= size.width() && m_buffer.height() >= size.height()) return true;
  // Grows to cover every area seen so far, so that alternating strips do not reallocate each time.
  const QSize grown(std::max(m_buffer.width(), size.width()), std::max(m_buffer.height(), size.height()));
  // The old pixels are dropped here, which is harmless since Draw converts its whole part anew
  // after each Reserve.
  m_buffer = QImage(grown, QImage::Format_RGB32);
  return !m_buffer.isNull();
}

int CDibPicture::Draw(QPainter& dc, const GlobalBlock& hDib, const QRect& area) {
  if (!hDib || !DibDrawable(hDib)) return 0;
  const QRect bounds(0, 0, static_cast<int>(ImageWidth(hDib)), static_cast<int>(ImageHeight(hDib)));
  const QRect part = area & bounds;
  if (part.isEmpty() || !Reserve(part.size())) return 0;
  auto* pixels = reinterpret_cast<std::uint32_t*>(m_buffer.bits());
  // The stride is counted in pixels, not bytes, and follows the buffer's width, which may exceed
  // the part's.
  const auto stride = static_cast<std::size_t>(m_buffer.bytesPerLine()) / sizeof(std::uint32_t);
  if (!DibToRgb32(hDib, part.x(), part.y(), part.width(), part.height(), pixels, stride)) return 0;
  // Only the corner just converted is drawn; the rest of a larger buffer may hold pixels of
  // earlier paints.
  dc.drawImage(part.topLeft(), m_buffer, QRect(QPoint(0, 0), part.size()));
  return part.height();
}

int DrawDib(QPainter& dc, const CRect& destination, const GlobalBlock& hDib, const CRect& source,
            const CPalette* /*pPalette*/, CDibPicture& picture, const QRect& damaged) {
  if (!hDib) return 0;
  const QRect target = ToQRect(destination) & damaged;
  if (target.isEmpty()) return 0;
  // With a source at (10, 20) and a destination at (0, 0) the shift is (10, 20): the painter moves
  // by (-10, -20), so picture pixel (10, 20) lands on (0, 0).
  const QPoint shift = ToQRect(source).topLeft() - ToQRect(destination).topLeft();
  dc.save();
  dc.translate(-shift);
  const int rows = picture.Draw(dc, hDib, target.translated(shift));
  dc.restore();
  return rows;
}
