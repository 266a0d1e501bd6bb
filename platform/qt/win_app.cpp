/*
 * Carries the program from start-up to exit and answers the commands that belong to the whole
 * application. AfxWinMain takes a CWinApp through InitInstance, Run and ExitInstance; commands
 * come in through OnCmdMsg and go on to the first document template, the main window or the help
 * viewer. The application and its recent-file list are published through the shared AppContext, so
 * the destructor has to withdraw both pointers. LoadStdProfileSettings must have read the profile
 * before SaveStdProfileSettings will write anything.
 */
#include "platform/qt/win_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/framework/afx_ids.h"
#include "platform/framework/profile.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/controls.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/help_viewer.h"

CWinApp* AfxGetApp() { return AfxGetContext().app; }

CFrameWnd* AfxGetMainWnd() {
  const CWinApp* app = AfxGetApp();
  return app != nullptr ? app->m_pMainWnd : nullptr;
}

// The walk starts at the widget itself, so a frame passed in answers for itself, and the nearest
// enclosing frame wins over outer ones. A null widget skips the loop and gets AfxGetApp.
CWinApp* AppOfWindow(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (const auto* frame = qobject_cast<const CFrameWnd*>(w)) return frame->GetApp();
  }
  return AfxGetApp();
}

int AfxWinMain(CWinApp& app) {
  // ExitInstance runs even when start-up fails, so an override must cope with a half-initialised
  // application.
  if (!app.InitInstance()) return app.ExitInstance();
  app.Run();
  return app.ExitInstance();
}

CWinApp::CWinApp(AppContext& context) : m_context(context) { m_context.app = this; }

CWinApp::~CWinApp() {
  // The viewer and the templates go while the context still names this application, so their
  // teardown can still reach it through AfxGetApp.
  m_pHelpViewer.reset();
  m_templates.clear();  // the frames and views go with their templates
  // Each pointer is cleared just when it is still this object's own; a second application that has
  // entered itself in the same context keeps its entry.
  if (m_context.recentFiles == m_pRecentFileList.get()) m_context.recentFiles = nullptr;
  if (m_context.app == this) m_context.app = nullptr;
}

int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  return 0;
}

int CWinApp::Run() {
  // Without a main window (its creation failed) there is nothing to run.
  if (m_pMainWnd == nullptr) return 0;
  return QApplication::exec();
}

void CWinApp::SetDialogBkColor(COLORREF background, COLORREF text) { SetDialogColors(background, text); }

void CWinApp::LoadStdProfileSettings(int nMaxMRU) {
  // A path set before the call is kept.
  if (m_strProfilePath.empty()) {
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    m_strProfilePath = QDir(directory).filePath(QString::fromLatin1(kProfileFileName)).toStdString();
  }
  // A repeated call destroys the earlier list here, so the context's raw pointer has to be renewed
  // straight afterwards.
  m_pRecentFileList = std::make_unique<CRecentFileList>(nMaxMRU);
  m_context.recentFiles = m_pRecentFileList.get();
  CProfile profile;
  // An unreadable profile is left alone at exit rather than replaced.
  m_bProfileLoaded = profile.Load(m_strProfilePath) != FALSE;
  if (m_bProfileLoaded) LoadRecentFileList(profile, *m_pRecentFileList);
}

void CWinApp::SaveStdProfileSettings() {
  if (!m_bProfileLoaded || m_pRecentFileList == nullptr) return;
  // Read again, so that what other programs wrote meanwhile survives.
  CProfile profile;
  if (!profile.Load(m_strProfilePath)) return;
  SaveRecentFileList(profile, *m_pRecentFileList);
  // The configuration directory may not exist yet, and mkpath creates the missing levels before
  // the save.
  QDir().mkpath(QFileInfo(QString::fromStdString(m_strProfilePath)).absolutePath());
  profile.Save(m_strProfilePath);
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate) { m_templates.push_back(std::move(pTemplate)); }

CDocTemplate* CWinApp::GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front().get(); }

BOOL CWinApp::SaveAllModified() {
  for (const auto& docTemplate : m_templates) {
    if (auto* single = dynamic_cast<CSingleDocTemplate*>(docTemplate.get())) {
      // Stops at the first document whose question is cancelled; later ones are not asked. A
      // template without a document counts as saved.
      if (CDocument* doc = single->GetDocument(); doc != nullptr && !doc->SaveModified()) return FALSE;
    }
  }
  return TRUE;
}

void CWinApp::WinHelp(DWORD dwData, UINT nCmd) {
  // Handled before the viewer is created, so that quitting help does not open the help file first.
  if (nCmd == HELP_QUIT) {
    if (m_pHelpViewer) m_pHelpViewer->close();
    return;
  }
  if (m_strHelpFilePath.empty()) {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // completeBaseName drops just the last suffix: "plot.v2.exe" gives "plot.v2.hlp".
    m_strHelpFilePath = program.dir().filePath(program.completeBaseName() + QStringLiteral(".hlp")).toStdString();
  }
  if (!m_pHelpViewer) {
    // Kept in a local until Open succeeds; after a failure the member stays null and the next help
    // command tries again.
    auto viewer = std::make_unique<CHelpViewer>();
    if (!viewer->Open(QString::fromStdString(m_strHelpFilePath))) {
      AfxMessageBox(m_context.prompt, AFX_IDP_FAILED_TO_LAUNCH_HELP, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    m_pHelpViewer = std::move(viewer);
  }
  switch (nCmd) {
    case HELP_INDEX:
      m_pHelpViewer->ShowTopic(QString::fromUtf8(kHelpIndexAnchor.data(), kHelpIndexAnchor.size()));
      break;
    case HELP_HELPONHELP:
      m_pHelpViewer->ShowTopic(QString::fromUtf8(kHelpUsingAnchor.data(), kHelpUsingAnchor.size()));
      break;
    // HELP_CONTEXT and any command not named above end here, with dwData as the context to look
    // up.
    default: {
      const std::string_view anchor = HelpTopicAnchor(dwData);
      m_pHelpViewer->ShowTopic(QString::fromUtf8(anchor.data(), static_cast<qsizetype>(anchor.size())));
      break;
    }
  }
  // The viewer may be closed, or open behind other windows, so it is shown, raised and activated
  // in turn.
  m_pHelpViewer->show();
  m_pHelpViewer->raise();
  m_pHelpViewer->activateWindow();
}

void CWinApp::OnFileNew() {
  if (CDocTemplate* docTemplate = GetFirstDocTemplate()) docTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  FileDialogRequest request;
  request.open = true;
  request.title = "File Open";
  request.filters = {{"All Files (*.*)", "*.*"}};
  request.hideReadOnly = true;
  request.pathMustExist = true;
  request.fileMustExist = true;
  const std::optional<std::string> path = m_context.prompt.AskFileName(request);
  if (!path || path->empty()) return;
  if (CDocTemplate* docTemplate = GetFirstDocTemplate()) docTemplate->OpenDocumentFile(path->c_str());
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd != nullptr) {
    // Closing the window, rather than quitting, lets its close event refuse the exit.
    m_pMainWnd->close();
  } else {
    QCoreApplication::quit();
  }
}

void CWinApp::OnHelp() {
  if (m_pMainWnd != nullptr) {
    m_pMainWnd->OnHelp();
  } else {
    WinHelp(0, HELP_INDEX);
  }
}

void CWinApp::OnHelpIndex() { WinHelp(0, HELP_INDEX); }

void CWinApp::OnHelpUsing() { WinHelp(0, HELP_HELPONHELP); }

void CWinApp::OnContextHelp() {
  if (m_pMainWnd != nullptr) m_pMainWnd->OnContextHelp();
}

bool CWinApp::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  // Two ids, ID_HELP_INDEX and ID_DEFAULT_HELP, share one handler. A new application command needs
  // a row here to be dispatched.
  static constexpr CommandEntry<CWinApp> kCommands[] = {
      OnCommand<CWinApp>(ID_FILE_NEW, &CWinApp::OnFileNew),
      OnCommand<CWinApp>(ID_FILE_OPEN, &CWinApp::OnFileOpen),
      OnCommand<CWinApp>(ID_APP_EXIT, &CWinApp::OnAppExit),
      OnCommand<CWinApp>(ID_HELP, &CWinApp::OnHelp),
      OnCommand<CWinApp>(ID_HELP_INDEX, &CWinApp::OnHelpIndex),
      OnCommand<CWinApp>(ID_DEFAULT_HELP, &CWinApp::OnHelpIndex),
      OnCommand<CWinApp>(ID_HELP_USING, &CWinApp::OnHelpUsing),
      OnCommand<CWinApp>(ID_CONTEXT_HELP, &CWinApp::OnContextHelp),
  };
  return DispatchCommand<CWinApp>(this, kCommands, nID, pCmdUI);
}
