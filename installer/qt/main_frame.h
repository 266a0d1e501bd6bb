#pragma once
// The installer's main window: the form and nothing else, no menu bar, tool bar or status bar.

#include "platform/qt/frame_wnd.h"

class CMainFrame : public CFrameWnd {
  Q_OBJECT

 protected:
  int OnCreate() override;
};
