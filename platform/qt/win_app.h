#pragma once
// The application object: start-up and the message loop (AfxWinMain), the document templates,
// the profile with the recent-file list, the dialog colours, and the application's commands:
// New, Open, Exit and the help commands.

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/app_context.h"
#include "platform/framework/command.h"
#include "platform/framework/document.h"
#include "platform/framework/help_ids.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/types.h"

class CFrameWnd;
class CHelpViewer;
class QWidget;

class CWinApp : public CCmdTarget {
 public:
  // The program's services (not owned; they outlive the application). It enters itself in
  // `context` while it lives, and AfxGetApp returns it while `context` is the installed one.
  explicit CWinApp(AppContext& context);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // FALSE ends the program before its message loop.
  virtual BOOL InitInstance() { return TRUE; }
  // Saves the profile settings; the program's exit code.
  virtual int ExitInstance();
  // The message loop, while there is a main window.
  virtual int Run();

  // Every dialog and message box of the program gets these colours.
  void SetDialogBkColor(COLORREF background = RGB(192, 192, 192), COLORREF text = RGB(0, 0, 0));
  // Reads the recent-file list (nMaxMRU entries) from the profile; SaveStdProfileSettings writes
  // it back.
  void LoadStdProfileSettings(int nMaxMRU = 4);
  void SaveStdProfileSettings();

  AppContext& Context() const { return m_context; }

  void AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
  CDocTemplate* GetFirstDocTemplate() const;
  // The save-changes question for every document; FALSE when the user cancelled one.
  BOOL SaveAllModified();

  // Opens the help file in the help viewer: HELP_CONTEXT with a context, HELP_INDEX,
  // HELP_HELPONHELP, or HELP_QUIT to close the viewer.
  void WinHelp(DWORD dwData, UINT nCmd = HELP_CONTEXT);
  CHelpViewer* GetHelpViewer() const { return m_pHelpViewer.get(); }

  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();
  void OnHelp();
  void OnHelpIndex();
  void OnHelpUsing();
  void OnContextHelp();

  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

  CFrameWnd* m_pMainWnd = nullptr;
  // Where the profile lives; when empty at LoadStdProfileSettings, "scrivel.ini" in the user's
  // configuration directory.
  std::string m_strProfilePath;
  // The help file; when empty at the first help command, the program's name with ".hlp" beside
  // the program.
  std::string m_strHelpFilePath;
  std::unique_ptr<CRecentFileList> m_pRecentFileList;

 private:
  AppContext& m_context;
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  std::unique_ptr<CHelpViewer> m_pHelpViewer;
  bool m_bProfileLoaded = false;
};

// The application of the installed context (app_context.h), and its main window.
CWinApp* AfxGetApp();
CFrameWnd* AfxGetMainWnd();
// The application of the frame that `widget` lies in (the frame's own, CFrameWnd::GetApp); for a
// widget in no frame, AfxGetApp.
CWinApp* AppOfWindow(const QWidget* widget);
// InitInstance, then the message loop, then ExitInstance; returns the exit code.
int AfxWinMain(CWinApp& app);

// The profile's file name.
inline constexpr const char* kProfileFileName = "scrivel.ini";
