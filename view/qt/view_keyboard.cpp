// The view's keys: the arrows move the mouse cursor by one picture pixel (Shift: ten), Space and
// Enter act as a right click at the cursor's pixel, Page Up/Down scroll by a page (with Ctrl
// sideways), Home and End go to the picture's top-left and bottom-right, Esc cancels the
// calibration prompt.

#include <QDialog>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "document/lumbra_doc.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/prompt_dlg.h"

void CLumbraView::EnsurePixelVisible(CPoint pixel) {
  const QPoint client = PixelToClient(pixel);
  const QRect shown = viewport()->rect();
  if (shown.contains(client)) return;
  QPoint scroll = GetScrollPosition();
  // Centred on the pixel along the axis that left the window.
  if (client.x() < shown.left() || client.x() > shown.right()) scroll.rx() += client.x() - shown.width() / 2;
  if (client.y() < shown.top() || client.y() > shown.bottom()) scroll.ry() += client.y() - shown.height() / 2;
  ScrollToPosition(scroll);
}

void CLumbraView::MoveCursorToPixel(CPoint pixel) {
  EnsurePixelVisible(pixel);
  const QPoint client = PixelToClient(pixel);
  m_ptKeyPixel = pixel;
  m_ptKeyClient = client;
  m_bKeyPixel = true;
  QCursor::setPos(viewport()->mapToGlobal(client));
  OnMouseMove(client);
}

void CLumbraView::keyPressEvent(QKeyEvent* event) {
  const CLumbraDoc* doc = GetDocument();
  const bool picture = doc != nullptr && doc->m_hDib;
  const QPoint client = viewport()->mapFromGlobal(QCursor::pos());
  const bool inside = viewport()->rect().contains(client);
  const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
  int dx = 0;
  int dy = 0;
  switch (event->key()) {
    case Qt::Key_Left:
      dx = -step;
      break;
    case Qt::Key_Right:
      dx = step;
      break;
    case Qt::Key_Up:
      dy = -step;
      break;
    case Qt::Key_Down:
      dy = step;
      break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A right click where the cursor is: the pixel the arrows moved to (also where the system
      // does not let a program move the mouse), or the one under it.
      if (m_bKeyPixel) {
        OnRButtonDown(m_ptKeyClient);
      } else if (inside) {
        OnRButtonDown(client);
      }
      event->accept();
      return;
    case Qt::Key_Escape:
      // The prompt never takes the keyboard from the view, so its Esc is answered here.
      if (m_pPromptDlg != nullptr) static_cast<QDialog*>(m_pPromptDlg)->reject();
      event->accept();
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      QScrollBar* bar = (event->modifiers() & Qt::ControlModifier) ? horizontalScrollBar() : verticalScrollBar();
      bar->triggerAction(event->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                        : QAbstractSlider::SliderPageStepAdd);
      event->accept();
      return;
    }
    case Qt::Key_Home:
      horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
      verticalScrollBar()->setValue(verticalScrollBar()->minimum());
      event->accept();
      return;
    case Qt::Key_End:
      horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
      verticalScrollBar()->setValue(verticalScrollBar()->maximum());
      event->accept();
      return;
    default:
      CScrollView::keyPressEvent(event);
      return;
  }
  event->accept();
  if (!picture) return;
  // From the cursor's pixel, or from the middle of the window when the cursor is elsewhere.
  const CPoint from = m_bKeyPixel ? m_ptKeyPixel : CursorPixelAt(inside ? client : viewport()->rect().center());
  const int width = doc->m_sizeDib.cx;
  const int height = doc->m_sizeDib.cy;
  // The arrows stay on the picture.
  const CPoint to(static_cast<std::int16_t>(std::clamp(from.x + dx, 0, std::max(0, width - 1))),
                  static_cast<std::int16_t>(std::clamp(from.y + dy, 0, std::max(0, height - 1))));
  MoveCursorToPixel(to);
}
