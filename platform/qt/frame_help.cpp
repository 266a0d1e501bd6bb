// Help: F1 on the frame or an open menu, and help mode (Shift+F1), in which a click on a menu
// item, a button or a pane shows its topic instead of acting.

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

#include "platform/framework/help_ids.h"
#include "platform/qt/control_bars.h"
#include "platform/qt/frame_text.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/win_app.h"

namespace {

void CloseOpenMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

}  // namespace

void CFrameWnd::OnHelp() { ShowHelpFor(HID_BASE_RESOURCE + m_nIDResource); }

void CFrameWnd::OnContextHelp() {
  if (m_bHelpMode) return;
  m_bHelpMode = true;
  QGuiApplication::setOverrideCursor(Qt::WhatsThisCursor);
  qApp->installEventFilter(this);
  SetIdleMessage();
}

void CFrameWnd::ExitHelpMode() {
  if (!m_bHelpMode) return;
  m_bHelpMode = false;
  qApp->removeEventFilter(this);
  QGuiApplication::restoreOverrideCursor();
  SetIdleMessage();
}

void CFrameWnd::ShowHelpFor(DWORD context) {
  if (CWinApp* app = GetApp()) app->WinHelp(context, HELP_CONTEXT);
}

DWORD CFrameWnd::HelpContextAt(QWidget* widget, const QPoint& /*globalPos*/) const {
  for (QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
    if (auto* button = qobject_cast<QToolButton*>(w); button != nullptr && CommandOf(button->defaultAction()) != 0) {
      return HID_BASE_COMMAND + CommandOf(button->defaultAction());
    }
    if (CStatusBar* bar = GetMessageBar(); bar != nullptr) {
      for (int i = 0; i < bar->GetCount(); ++i) {
        if (bar->PaneLabel(i) == w) return HID_BASE_COMMAND + bar->GetItemID(i);
      }
    }
  }
  return HID_BASE_RESOURCE + m_nIDResource;
}

bool CFrameWnd::eventFilter(QObject* watched, QEvent* event) {
  auto* menu = qobject_cast<QMenu*>(watched);
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // F1 on an open menu: the topic of the highlighted item.
    if (menu != nullptr && key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
      const UINT id = CommandOf(menu->activeAction());
      CloseOpenMenus();
      ExitHelpMode();
      ShowHelpFor(id != 0 ? HID_BASE_COMMAND + id : HID_BASE_RESOURCE + m_nIDResource);
      return true;
    }
    if (m_bHelpMode && key->key() == Qt::Key_Escape && QApplication::activePopupWidget() == nullptr) {
      ExitHelpMode();
      return true;
    }
    return false;
  }
  if (!m_bHelpMode || !watched->isWidgetType()) return false;

  auto* widget = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::MouseButtonRelease && menu != nullptr) {
    // Choosing an item in help mode, grey or not, asks for its topic instead of running it.
    const UINT id = CommandOf(menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
    if (id == 0) return true;
    CloseOpenMenus();
    ExitHelpMode();
    ShowHelpFor(HID_BASE_COMMAND + id);
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    if (menu != nullptr || qobject_cast<QMenuBar*>(widget) != nullptr) return false;  // menus open as usual
    if (widget->window() != this) {
      ExitHelpMode();
      return false;
    }
    const DWORD context = HelpContextAt(widget, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    ExitHelpMode();
    ShowHelpFor(context);
    return true;
  }
  return false;
}
