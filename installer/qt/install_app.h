#pragma once
// The installer's application: light grey dialogs, one single-document template tying the
// document, the main window and the form together, and the new document with its window.

#include "platform/qt/win_app.h"

class CInstallApp : public CWinApp {
 public:
  using CWinApp::CWinApp;

  BOOL InitInstance() override;
  // The installer keeps no profile.
  int ExitInstance() override { return 0; }
};
