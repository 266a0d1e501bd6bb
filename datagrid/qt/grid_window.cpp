/*
 * Connects CDataGrid to the real control in both directions. Property calls and default scrolling
 * go down to the control, while key events and scroll requests are offered to CDataGrid first and
 * reach the control only if it declines them. The constructor sets up these links and the
 * destructor undoes them, so the CDataGrid must outlive this object.
 */
#include "datagrid/qt/grid_window.h"

#include <QKeyEvent>
#include <QStyle>
#include <QWidget>

#include "platform/framework/resource_types.h"

UINT VirtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Right:
      return VK_RIGHT;
    default:
      // Tells eventFilter not to offer the key press to CDataGrid.
      return 0;
  }
}

CGridWindow::CGridWindow(QWidget* widget, CDataGrid& grid) : m_grid(grid) {
  // If the attach fails, nothing is hooked up: the CDataGrid gets no window from here and no
  // filter is installed.
  if (!m_control.Attach(widget)) return;
  m_grid.Attach(this);
  // Keys reach the control's widget after its event filters; a dialog leaves the arrow keys to the
  // focused control, so the grid gets them without asking.
  widget->installEventFilter(this);
  // TRUE from the handler means the request is dealt with. The callback captures this object, so
  // the destructor has to clear it.
  m_control.Control()->SetScrollFilter([this](Qt::Orientation orientation, int code, int /*position*/) {
    return (orientation == Qt::Vertical ? m_grid.OnVScroll(code) : m_grid.OnHScroll(code)) != FALSE;
  });
}

CGridWindow::~CGridWindow() {
  // Detaches only itself, leaving alone a window attached to the same grid since.
  if (m_grid.Window() == this) m_grid.Attach(nullptr);
  if (QWidget* widget = m_control.Widget()) {
    widget->removeEventFilter(this);
    m_control.Control()->SetScrollFilter({});
  }
}

long CGridWindow::GetNumProperty(std::string_view name, int index) const {
  return m_control.GetNumProperty(name, index);
}

bool CGridWindow::SetNumProperty(std::string_view name, long value, int index) {
  return m_control.SetNumProperty(name, value, index);
}

std::string CGridWindow::GetStrProperty(std::string_view name, int index) const {
  return m_control.GetStrProperty(name, index);
}

bool CGridWindow::SetStrProperty(std::string_view name, std::string_view value, int index) {
  return m_control.SetStrProperty(name, value, index);
}

int CGridWindow::PixelsPerInchX() const {
  const QWidget* widget = m_control.Widget();
  // Without a widget, 96 keeps the resolution above 0 for callers that divide by it.
  return widget != nullptr ? widget->logicalDpiX() : 96;
}

int CGridWindow::PixelsPerInchY() const {
  const QWidget* widget = m_control.Widget();
  return widget != nullptr ? widget->logicalDpiY() : 96;
}

int CGridWindow::HorizontalScrollBarHeight() const {
  const QWidget* widget = m_control.Widget();
  return widget != nullptr ? widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget) : 0;
}

// The style gives one thickness for scroll bars of either direction.
int CGridWindow::VerticalScrollBarWidth() const { return HorizontalScrollBarHeight(); }

void CGridWindow::DefaultScroll(bool bVertical, int nCode) {
  if (IVbxControl* control = m_control.Control())
    control->DefaultScroll(bVertical ? Qt::Vertical : Qt::Horizontal, nCode, 0);
}

bool CGridWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_control.Widget()) return false;
  if (event->type() == QEvent::KeyPress) {
    const UINT key = VirtualKeyOf(static_cast<QKeyEvent*>(event)->key());
    // A handled key stops here. Shift is noted by CDataGrid but answered FALSE, so it still goes
    // on to the control.
    if (key != 0 && m_grid.OnKeyDown(key)) {
      event->accept();
      return true;
    }
  } else if (event->type() == QEvent::KeyRelease) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Qt can send repeated releases while a key is held down; counting those for Shift would
    // report it as up too early.
    if (!keyEvent->isAutoRepeat()) m_grid.OnKeyUp(VirtualKeyOf(keyEvent->key()));
  }
  return false;
}
