/*
 * Shows the picture pixels around the cursor enlarged in a small window beside it. Update decides
 * whether to show and works out the pixel and its text; ShowAt copies the pixels into m_pixels,
 * places the window and requests a repaint; paintEvent then draws from m_pixels and m_text without
 * going back to the document. Two switches, one for calibration and one for the rest of the time,
 * say whether it is on.
 */
#include "view/qt/magnifier.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/framework/command.h"
#include "platform/framework/number_text.h"
#include "resources/resource.h"
#include "view/dib_pixels.h"
#include "view/placement.h"
#include "view/qt/lumbra_view.h"

namespace {

ScreenRect ToScreenRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

CMagnifier::CMagnifier(CLumbraView& view)
    : QWidget(&view, Qt::ToolTip | Qt::FramelessWindowHint),
      m_view(view),
      m_pixels(kPixels, kPixels, QImage::Format_RGB32) {
  setObjectName(QStringLiteral("magnifier"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Two more than the picture each way: paintEvent insets it by one pixel, and the black fill
  // behind shows as a frame.
  setFixedSize(kSide + 2, kSide + 2);
}

void CMagnifier::ShowAt(const GlobalBlock& dib, CPoint pixel, QPoint cursor, const QString& text) {
  m_pixel = pixel;
  m_text = text;
  // Outside the picture: the window's grey.
  m_pixels.fill(QColor(128, 128, 128));
  if (dib && DibDrawable(dib)) {
    const QRect around(pixel.x - kPixels / 2, pixel.y - kPixels / 2, kPixels, kPixels);
    const QRect inside = around & QRect(0, 0, static_cast<int>(ImageWidth(dib)), static_cast<int>(ImageHeight(dib)));
    if (!inside.isEmpty()) {
      auto* bits = reinterpret_cast<std::uint32_t*>(m_pixels.bits());
      const auto stride = static_cast<std::size_t>(m_pixels.bytesPerLine()) / sizeof(std::uint32_t);
      // Where the visible part starts inside the buffer. For pixel (0, 0), around begins at
      // -kPixels / 2 and inside at 0, so the copy starts kPixels / 2 columns and rows in and the
      // rest stays grey.
      const QPoint at = inside.topLeft() - around.topLeft();
      DibToRgb32(dib, inside.x(), inside.y(), inside.width(), inside.height(),
                 bits + static_cast<std::size_t>(at.y()) * stride + at.x(), stride);
    }
  }
  const QScreen* screen = QGuiApplication::screenAt(cursor);
  // screenAt gives null when the point lies on no screen.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
  // The cursor's own 32 x 32 shape is left in sight as well as its hot spot.
  const ScreenRect spot{cursor.x() - 16, cursor.y() - 16, 32, 32};
  const ScreenRect place = PlaceBeside(spot, width(), height(), ToScreenRect(available), kGap);
  move(place.left, place.top);
  if (!isVisible()) show();
  update();
}

void CMagnifier::paintEvent(QPaintEvent* /*event*/) {
  QPainter dc(this);
  dc.fillRect(rect(), Qt::black);
  dc.drawImage(QRect(1, 1, kSide, kSide), m_pixels);
  // The cross-hair: lines up to the cursor's pixel, which stays in sight inside a square.
  const int c = 1 + (kPixels / 2) * kScale;
  const QRect centre(c - 1, c - 1, kScale + 2, kScale + 2);
  // The white edge goes down first, so the black line stands out on dark pixels too.
  auto line = [&dc](QRect r) {
    dc.fillRect(r.adjusted(-1, -1, 1, 1), Qt::white);
    dc.fillRect(r, Qt::black);
  };
  const int mid = c + kScale / 2;
  // Ends at centre.left() - 3 with its white edge at centre.left() - 2, right beside the square's
  // white ring at centre.left() - 1.
  line(QRect(1 + 2, mid, centre.left() - 3 - 2, 1));
  line(QRect(centre.right() + 3, mid, kSide - centre.right() - 4, 1));
  line(QRect(mid, 1 + 2, 1, centre.top() - 3 - 2));
  line(QRect(mid, centre.bottom() + 3, 1, kSide - centre.bottom() - 4));
  dc.setPen(Qt::white);
  // A one-pixel pen covers one pixel more than the rectangle's width and height, hence the uneven
  // adjustments: black runs from c - 1 to c + kScale, just around the magnified pixel, and white
  // one pixel further out.
  dc.drawRect(centre.adjusted(-1, -1, 0, 0));
  dc.setPen(Qt::black);
  dc.drawRect(centre.adjusted(0, 0, -1, -1));
  // The coordinates under the picture, on a white band.
  const QFontMetrics metrics(font());
  const QRect band(1, kSide + 1 - metrics.height() - 4, kSide, metrics.height() + 4);
  dc.fillRect(band, QColor(255, 255, 255, 220));
  dc.setPen(Qt::black);
  dc.drawText(band, Qt::AlignCenter, m_text);
}

// When it shows and what it shows.

bool CMagnifier::On() const { return m_view.Calibrating() ? m_bInCalibration : m_bOtherwise; }

// Flips the switch of the present state and leaves the other as it was. Switching on goes through
// Update, so the window stays hidden while the cursor is outside the viewport.
void CMagnifier::OnViewMagnifier() {
  bool& on = m_view.Calibrating() ? m_bInCalibration : m_bOtherwise;
  on = !on;
  if (on) {
    Update(m_view.viewport()->mapFromGlobal(QCursor::pos()));
  } else {
    hide();
  }
}

void CMagnifier::OnUpdateViewMagnifier(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(On() ? 1 : 0);
}

bool CMagnifier::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CMagnifier> kCommands[] = {
      OnCommand<CMagnifier>(ID_VIEW_MAGNIFIER, &CMagnifier::OnViewMagnifier, &CMagnifier::OnUpdateViewMagnifier),
  };
  return DispatchCommand<CMagnifier>(this, kCommands, nID, pCmdUI);
}

void CMagnifier::Update(QPoint client) {
  const CLumbraDoc* doc = m_view.GetDocument();
  // Only over the picture's window, and not while a dialog has the user's attention.
  if (!On() || doc == nullptr || !doc->m_hDib || !m_view.viewport()->rect().contains(client) ||
      QApplication::activeModalWidget() != nullptr || !m_view.isVisible()) {
    hide();
    return;
  }
  const CPoint pixel = m_view.Keyboard().CursorPixelAt(client);
  QString text;
  // Until the Y limit is set, the text is the pixel's column and row instead of plot values.
  if (m_view.m_bYLimitSet) {
    double x = 0.0;
    double y = 0.0;
    doc->PixelToPlot(pixel, &x, &y);
    text = QString::fromStdString("x: " + FormatNumber(x, 3) + "  y: " + FormatNumber(y, 3));
  } else {
    text = QStringLiteral("%1, %2").arg(pixel.x).arg(pixel.y);
  }
  ShowAt(doc->m_hDib, pixel, m_view.viewport()->mapToGlobal(client), text);
}
