#include "view/qt/dib_picture.h"

#include <QPainter>

#include "image/dib.h"
#include "view/dib_pixels.h"

namespace {

QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The pixels of `area` as an image of its size; null when memory runs out or the block refuses.
QImage ConvertArea(const GlobalBlock& hDib, const QRect& area) {
  QImage image(area.size(), QImage::Format_RGB32);
  if (image.isNull()) return image;
  auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
  const auto stride = static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t);
  if (!DibToRgb32(hDib, area.x(), area.y(), area.width(), area.height(), pixels, stride)) return QImage();
  return image;
}

}  // namespace

void CDibPicture::Reset() {
  m_image = QImage();
  m_pBlock = nullptr;
  m_nBlockSize = 0;
  m_bounds = QRect();
  m_bConverted = false;
  m_bDrawable = false;
}

bool CDibPicture::Holds(const GlobalBlock& hDib) const {
  return m_bConverted && m_pBlock == hDib.data() && m_nBlockSize == hDib.size();
}

void CDibPicture::Convert(const GlobalBlock& hDib) {
  Reset();
  m_bConverted = true;
  m_pBlock = hDib.data();
  m_nBlockSize = hDib.size();
  m_bDrawable = DibDrawable(hDib);
  if (!m_bDrawable) return;
  m_bounds = QRect(0, 0, static_cast<int>(ImageWidth(hDib)), static_cast<int>(ImageHeight(hDib)));
  if (m_bounds.isEmpty()) return;
  if (static_cast<qsizetype>(m_bounds.width()) * m_bounds.height() <= kMaxDisplayCopyPixels) {
    m_image = ConvertArea(hDib, m_bounds);
  }
}

int CDibPicture::Draw(QPainter& dc, const GlobalBlock& hDib, const QRect& area) {
  if (!hDib) return 0;
  if (!Holds(hDib)) Convert(hDib);
  if (!m_bDrawable) return 0;
  const QRect part = area & m_bounds;
  if (part.isEmpty()) return 0;
  if (!m_image.isNull()) {
    dc.drawImage(part.topLeft(), m_image, part);
  } else {
    const QImage piece = ConvertArea(hDib, part);
    if (piece.isNull()) return 0;
    dc.drawImage(part.topLeft(), piece);
  }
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
