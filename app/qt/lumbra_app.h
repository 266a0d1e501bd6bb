#pragma once
// The application: start-up (dialog colours, profile, the grid module check, the picture decoder
// of its context, the template, a new document on that context), the About box and the
// recent-file commands.

#include <string>

#include "platform/qt/win_app.h"

class CLumbraDoc;

class CLumbraApp : public CWinApp {
 public:
  using CWinApp::CWinApp;

  BOOL InitInstance() override;
  void OnAppAbout();
  // Loads recent-file entry nID - ID_FILE_MRU_FILE1 as a picture. Always handled: a failed load
  // has already been reported, and its entry stays in the list.
  BOOL OnOpenRecentFile(UINT nID);
  CLumbraDoc* GetLumbraDoc() const;
  // Opens m_strCmdLineFile in the window just shown: a project by its extension, else a picture.
  // A file that cannot be opened is reported as Load Bitmap reports it, and the window stays.
  void OpenCmdLineFile();

  // The file named on the command line; empty without one.
  std::string m_strCmdLineFile;

  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
};

// The grid control's events, entered once before start-up: "KEYDOWN", "DBLCLICK", "KEYPRESS".
void RegisterGridEvents();

// The grid component's module file.
inline constexpr const char* kGridModuleName = "grid.vbx";
