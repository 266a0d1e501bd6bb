/*
 * Filters the events of the whole application for as long as the object lives, and moves each
 * top-level CDialog except the prompt when its Show event arrives. The place comes from
 * PlaceBeside, given a square around the clicked point and the free area of that point's screen.
 */
#include "view/qt/dialog_placement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

#include "platform/qt/dialog.h"
#include "view/placement.h"
#include "view/qt/prompt_dlg.h"

CDialogsBeside::CDialogsBeside(QPoint point)
    : m_avoid(point - QPoint(kLabelReach, kLabelReach), QSize(2 * kLabelReach + 1, 2 * kLabelReach + 1)) {
  qApp->installEventFilter(this);
}

CDialogsBeside::~CDialogsBeside() { qApp->removeEventFilter(this); }

bool CDialogsBeside::eventFilter(QObject* watched, QEvent* event) {
  // Every path returns false, because the dialog must still receive its own Show event.
  if (event->type() != QEvent::Show) return false;
  auto* dialog = qobject_cast<CDialog*>(watched);
  if (dialog == nullptr || !dialog->isWindow() || qobject_cast<CPromptDlg*>(dialog) != nullptr) return false;
  const QScreen* screen = QGuiApplication::screenAt(m_avoid.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return false;
  const QRect available = screen->availableGeometry();
  // The frame's caption and borders are not known before it is shown: the main window's serve.
  QSize decoration(0, 0);
  if (const QWidget* parent = dialog->parentWidget(); parent != nullptr) {
    decoration = parent->window()->frameGeometry().size() - parent->window()->geometry().size();
  }
  // size() leaves the frame out while move() positions the frame's corner, so the decoration has
  // to be added before placing.
  const QSize outer = dialog->size() + decoration;
  const ScreenRect place =
      PlaceBeside({m_avoid.x(), m_avoid.y(), m_avoid.width(), m_avoid.height()}, outer.width(), outer.height(),
                  {available.x(), available.y(), available.width(), available.height()}, kGap);
  dialog->move(place.left, place.top);
  return false;
}
