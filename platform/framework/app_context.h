#pragma once
// The services a program gives the code it runs: where messages and questions go, the recent-file
// list, the decoder of the formats outside libraries read, and (in the window program) the
// application object. Each main makes one (the window program, scrivel-cli, the installer, each
// test) and hands it down: the application takes it in its constructor and gives it to the
// document and, through its template, its application to the frame; the view and its dialogs
// reach it through the document; the loader and the clipboard take the decoder as an argument;
// a digitizing session makes its own, and scrivel-cli hands its commands the program's.
//
// Code that is not given it reads the one installed by CAppContextScope, which each main also
// holds for its run: the classic AfxMessageBox, AfxGetApp, AfxGetMainWnd and AfxGetRecentFileList,
// and through them a dialog's data exchange and range checks, the Edit Data table's question, the
// installer's form, the owner of a dialog made without a parent and the window of the progress
// display. They are called from inside widgets and table operations that have no owner to carry
// it, or (the prompt's progress window) made before the application exists. Without one
// installed, messages go to standard error and every question is declined.

class IUserPrompt;
class CRecentFileList;
class IPictureDecoder;
class CWinApp;

struct AppContext {
  explicit AppContext(IUserPrompt& userPrompt, CRecentFileList* recentFileList = nullptr,
                      IPictureDecoder* pictureDecoder = nullptr)
      : prompt(userPrompt), recentFiles(recentFileList), decoder(pictureDecoder) {}
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  IUserPrompt& prompt;
  // None until the application loads its profile: adding a recent file then does nothing.
  CRecentFileList* recentFiles = nullptr;
  // None: the pictures only outside libraries read are refused as unreadable.
  IPictureDecoder* decoder = nullptr;
  // The window program's application object, which enters itself while it lives.
  CWinApp* app = nullptr;
};

// The context installed for code that is not given one; never fails.
AppContext& AfxGetContext();
// The prompt of a program without a window: messages to standard error, every question declined
// (No, or Cancel), so that nothing is discarded unasked.
IUserPrompt& StandardErrorPrompt();

// Installs `context` (not owned) while it lives; the previous one comes back after.
class CAppContextScope {
 public:
  explicit CAppContextScope(AppContext& context);
  ~CAppContextScope();
  CAppContextScope(const CAppContextScope&) = delete;
  CAppContextScope& operator=(const CAppContextScope&) = delete;

 private:
  AppContext* previous_;
};
