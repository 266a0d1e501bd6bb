#include "installer/qt/main_frame.h"

#include <QMenuBar>

int CMainFrame::OnCreate() {
  // The template's menu is dropped: the installer has no commands of its own to offer.
  setMenuBar(nullptr);
  if (QMenuBar* bar = findChild<QMenuBar*>()) bar->hide();
  return 0;
}
