#include "view/qt/view_keyboard.h"

#include <QDialog>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "document/lumbra_doc.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/prompt_dlg.h"

CPoint CViewKeyboard::CursorPixelAt(QPoint client) const {
  if (m_bKeyPixel && client == m_ptKeyClient) return m_ptKeyPixel;
  return m_view.Zooming().ClientToPixel(client);
}

void CViewKeyboard::OnMouseMove(QPoint client) {
  if (client != m_ptKeyClient) m_bKeyPixel = false;
}

void CViewKeyboard::EnsurePixelVisible(CPoint pixel) {
  const QPoint client = m_view.Zooming().PixelToClient(pixel);
  const QRect shown = m_view.viewport()->rect();
  if (shown.contains(client)) return;
  QPoint scroll = m_view.GetScrollPosition();
  // Centred on the pixel along the axis that left the window.
  if (client.x() < shown.left() || client.x() > shown.right()) scroll.rx() += client.x() - shown.width() / 2;
  if (client.y() < shown.top() || client.y() > shown.bottom()) scroll.ry() += client.y() - shown.height() / 2;
  m_view.ScrollToPosition(scroll);
}

void CViewKeyboard::MoveCursorToPixel(CPoint pixel) {
  EnsurePixelVisible(pixel);
  const QPoint client = m_view.Zooming().PixelToClient(pixel);
  m_ptKeyPixel = pixel;
  m_ptKeyClient = client;
  m_bKeyPixel = true;
  QCursor::setPos(m_view.viewport()->mapToGlobal(client));
  m_view.OnMouseMove(client);
}

bool CViewKeyboard::OnKeyPress(QKeyEvent* event) {
  const CLumbraDoc* doc = m_view.GetDocument();
  const bool picture = doc != nullptr && doc->m_hDib;
  QWidget* viewport = m_view.viewport();
  const QPoint client = viewport->mapFromGlobal(QCursor::pos());
  const bool inside = viewport->rect().contains(client);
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
        m_view.OnRButtonDown(m_ptKeyClient);
      } else if (inside) {
        m_view.OnRButtonDown(client);
      }
      event->accept();
      return true;
    case Qt::Key_Escape:
      // The prompt never takes the keyboard from the view, so its Esc is answered here.
      if (m_view.m_pPromptDlg != nullptr) static_cast<QDialog*>(m_view.m_pPromptDlg)->reject();
      event->accept();
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      QScrollBar* bar =
          (event->modifiers() & Qt::ControlModifier) ? m_view.horizontalScrollBar() : m_view.verticalScrollBar();
      bar->triggerAction(event->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                        : QAbstractSlider::SliderPageStepAdd);
      event->accept();
      return true;
    }
    case Qt::Key_Home:
      m_view.horizontalScrollBar()->setValue(m_view.horizontalScrollBar()->minimum());
      m_view.verticalScrollBar()->setValue(m_view.verticalScrollBar()->minimum());
      event->accept();
      return true;
    case Qt::Key_End:
      m_view.horizontalScrollBar()->setValue(m_view.horizontalScrollBar()->maximum());
      m_view.verticalScrollBar()->setValue(m_view.verticalScrollBar()->maximum());
      event->accept();
      return true;
    default:
      return false;
  }
  event->accept();
  if (!picture) return true;
  // From the cursor's pixel, or from the middle of the window when the cursor is elsewhere.
  const CPoint from = m_bKeyPixel ? m_ptKeyPixel : CursorPixelAt(inside ? client : viewport->rect().center());
  const int width = doc->m_sizeDib.cx;
  const int height = doc->m_sizeDib.cy;
  // The arrows stay on the picture.
  const CPoint to(static_cast<std::int16_t>(std::clamp(from.x + dx, 0, std::max(0, width - 1))),
                  static_cast<std::int16_t>(std::clamp(from.y + dy, 0, std::max(0, height - 1))));
  MoveCursorToPixel(to);
  return true;
}
