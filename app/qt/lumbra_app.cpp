/*
 * Starts the program and handles its own commands. InitInstance checks the grid module, gives the
 * template its document and frame, opens an empty document and then lets OpenCmdLineFile replace
 * it. The command line and the recent-file list both reach the document through GetLumbraDoc and
 * load pictures with LoadBitmapFile, while a project goes through the view's DataOut.
 */
#include "app/qt/lumbra_app.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "app/qt/about_dlg.h"
#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "document/project_file.h"
#include "image/qt/picture_decoder.h"
#include "platform/framework/control_events.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/doc_template.h"
#include "platform/qt/vbx_control.h"
#include "resources/resource.h"
#include "view/qt/lumbra_view.h"

void RegisterGridEvents() {
  for (const char* name : {"KEYDOWN", "DBLCLICK", "KEYPRESS"}) AfxRegisterVBEvent(name);
}

BOOL CLumbraApp::InitInstance() {
  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  LoadStdProfileSettings(4);

  // The Edit Data dialog loads the grid again when it needs it; this only proves it can.
  if (!ProbeVbxModule(QString::fromLatin1(kGridModuleName))) {
    AfxMessageBox(Context().prompt, IDS_GRID_MISSING, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }

  // Set before the document receives the context, so the document starts with one that already has
  // its decoder.
  Context().decoder = &PreparedQtPictureDecoder();
  auto document = std::make_unique<CLumbraDoc>();
  document->SetContext(&Context());
  AddDocTemplate(std::make_unique<CFrameDocTemplate>(
      *this, IDR_MAINFRAME, std::move(document), [] { return std::make_unique<CMainFrame>(); },
      [](CFrameWnd& frame) -> std::pair<CView*, QWidget*> {
        // One object returned twice: the template takes the view as a CView and as a QWidget.
        auto* view = new CLumbraView(&frame);
        return {view, view};
      }));
  OnFileNew();
  // Must follow OnFileNew: OpenCmdLineFile returns without opening anything while m_pMainWnd is
  // null.
  OpenCmdLineFile();
  return TRUE;
}

void CLumbraApp::OpenCmdLineFile() {
  CLumbraDoc* doc = GetLumbraDoc();
  if (m_strCmdLineFile.empty() || m_pMainWnd == nullptr || doc == nullptr) return;
  // Absolute, as the file dialog gives it: the recent-file list and a project's picture path must
  // not depend on the folder the program was started from.
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(m_strCmdLineFile, ec);
  // On an error absolute returns an empty path, so the name as given is put back.
  if (ec) path = m_strCmdLineFile;
  path = path.lexically_normal();
  std::string extension = path.extension().string();
  // Lower case, so that ".ScvProj" compares as ".scvproj". The unsigned char parameter keeps bytes
  // above 127 from reaching tolower as negative values, which would be undefined.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == kProjectExtension) {
    if (auto* view = dynamic_cast<CLumbraView*>(doc->GetFirstView())) view->DataOut().OpenProjectFile(path.string());
  } else {
    doc->LoadBitmapFile(path.string());
  }
}

CLumbraDoc* CLumbraApp::GetLumbraDoc() const {
  // Null when there is no template or it is of another type, so callers test the result. The
  // static_cast relies on InitInstance having given the template a CLumbraDoc.
  auto* single = dynamic_cast<CSingleDocTemplate*>(GetFirstDocTemplate());
  return single != nullptr ? static_cast<CLumbraDoc*>(single->GetDocument()) : nullptr;
}

void CLumbraApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}

BOOL CLumbraApp::OnOpenRecentFile(UINT nID) {
  const CRecentFileList* list = Context().recentFiles;
  const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
  CLumbraDoc* doc = GetLumbraDoc();
  // ID_FILE_MRU_FILE1 gives index 0. With two files in the list, the third entry's index 2 fails
  // the size test and nothing is loaded.
  if (list == nullptr || doc == nullptr || index < 0 || index >= list->GetSize()) return TRUE;
  // A copy: a successful load reorders the list.
  const std::string path = (*list)[index];
  doc->LoadBitmapFile(path);
  return TRUE;
}

bool CLumbraApp::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CLumbraApp> kCommands[] = {
      OnCommand<CLumbraApp>(ID_APP_ABOUT, &CLumbraApp::OnAppAbout),
      OnCommandRange<CLumbraApp>(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, &CLumbraApp::OnOpenRecentFile),
  };
  if (DispatchCommand<CLumbraApp>(this, kCommands, nID, pCmdUI)) return true;
  return CWinApp::OnCmdMsg(nID, pCmdUI);
}
