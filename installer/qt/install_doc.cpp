/*
 * Titles the empty document from the installer's string table and turns the File Close command
 * into closing the main window, or just the document when there is no main window.
 */
#include "installer/qt/install_doc.h"

#include <string_view>

#include "installer/install_resources.h"
#include "installer/resource.h"
#include "platform/framework/afx_ids.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/win_app.h"

BOOL CInstallDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  // Resource 2 is "window title\ndocument name\ndocument type".
  const std::string_view names = InstallerString(IDR_MAINFRAME);
  const std::size_t first = names.find('\n');
  const std::size_t second = names.find('\n', first + 1);
  // For the current string the newlines are at 15 and 17, which gives one character. Without a
  // second newline, substr clamps the huge count and takes the rest.
  if (first != std::string_view::npos) SetTitle(std::string(names.substr(first + 1, second - first - 1)));
  return TRUE;
}

void CInstallDoc::OnFileClose() {
  // SaveModified can veto the close.
  if (!SaveModified()) return;
  if (CFrameWnd* frame = AfxGetMainWnd()) {
    frame->close();
  } else {
    OnCloseDocument();
  }
}

bool CInstallDoc::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CInstallDoc> kCommands[] = {
      OnCommand<CInstallDoc>(ID_FILE_CLOSE, &CInstallDoc::OnFileClose),
  };
  if (DispatchCommand<CInstallDoc>(this, kCommands, nID, pCmdUI)) return true;
  return CDocument::OnCmdMsg(nID, pCmdUI);
}
