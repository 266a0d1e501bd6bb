#include "view/qt/dib_picture.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "image/dib.h"
#include "view/dib_pixels.h"
#include "view/dib_zoomed.h"

namespace {

QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

void CDibPicture::Reset() {
  m_buffer = QImage();
  m_held = QRect();
}

bool CDibPicture::Reserve(const QSize& size) {
  if (m_buffer.width() >= size.width() && m_buffer.height() >= size.height()) return true;
  // Grows to cover every area seen so far, so that alternating strips do not reallocate each time.
  const QSize grown(std::max(m_buffer.width(), size.width()), std::max(m_buffer.height(), size.height()));
  m_buffer = QImage(grown, QImage::Format_RGB32);
  return !m_buffer.isNull();
}

int CDibPicture::Draw(QPainter& dc, const GlobalBlock& hDib, const QRect& area) {
  if (!hDib || !DibDrawable(hDib)) return 0;
  const QRect bounds(0, 0, static_cast<int>(ImageWidth(hDib)), static_cast<int>(ImageHeight(hDib)));
  const QRect part = area & bounds;
  if (part.isEmpty()) return 0;
  m_held = QRect();  // the buffer is about to hold something else
  if (!Reserve(part.size())) return 0;
  auto* pixels = reinterpret_cast<std::uint32_t*>(m_buffer.bits());
  const auto stride = static_cast<std::size_t>(m_buffer.bytesPerLine()) / sizeof(std::uint32_t);
  if (!DibToRgb32(hDib, part.x(), part.y(), part.width(), part.height(), pixels, stride)) return 0;
  dc.drawImage(part.topLeft(), m_buffer, QRect(QPoint(0, 0), part.size()));
  return part.height();
}

int CDibPicture::DrawZoomed(QPainter& dc, const GlobalBlock& hDib, ViewZoom zoom, const QRect& area) {
  if (!hDib || !DibDrawable(hDib)) return 0;
  const auto width = static_cast<int>(std::min<std::int64_t>(ZoomedLength(ImageWidth(hDib), zoom), INT32_MAX / 2));
  const auto height = static_cast<int>(std::min<std::int64_t>(ZoomedLength(ImageHeight(hDib), zoom), INT32_MAX / 2));
  const QRect part = area & QRect(0, 0, width, height);
  if (part.isEmpty()) return 0;
  // A reduced paint averages many pixels per screen pixel: an area painted again at the same zoom
  // (an exposed window, a marker shown) is taken from the last conversion when it holds it.
  if (zoom.Reduces() && m_heldBlock == hDib.data() && m_heldZoom == zoom && m_held.contains(part)) {
    dc.drawImage(part.topLeft(), m_buffer, QRect(part.topLeft() - m_held.topLeft(), part.size()));
    return part.height();
  }
  m_held = QRect();
  if (!Reserve(part.size())) return 0;
  auto* pixels = reinterpret_cast<std::uint32_t*>(m_buffer.bits());
  const auto stride = static_cast<std::size_t>(m_buffer.bytesPerLine()) / sizeof(std::uint32_t);
  if (!DibToRgb32Zoomed(hDib, zoom, part.x(), part.y(), part.width(), part.height(), pixels, stride)) return 0;
  if (zoom.Reduces()) {
    m_held = part;
    m_heldZoom = zoom;
    m_heldBlock = hDib.data();
  }
  dc.drawImage(part.topLeft(), m_buffer, QRect(QPoint(0, 0), part.size()));
  return part.height();
}

int DrawDib(QPainter& dc, const CRect& destination, const GlobalBlock& hDib, const CRect& source,
            const CPalette* /*pPalette*/, CDibPicture& picture, const QRect& damaged) {
  if (!hDib) return 0;
  const QRect target = ToQRect(destination) & damaged;
  if (target.isEmpty()) return 0;
  const QPoint shift = ToQRect(source).topLeft() - ToQRect(destination).topLeft();
  dc.save();
  dc.translate(-shift);
  const int rows = picture.Draw(dc, hDib, target.translated(shift));
  dc.restore();
  return rows;
}
