/*
 * Keeps a document's name, modified flag and attached views in step while it is renewed, opened
 * and saved. Save and Save As arrive through OnCmdMsg and end in DoSave, which calls the virtual
 * OnSaveDocument and only then records the new names. CSingleDocTemplate owns the document and
 * reuses it: SaveModified may veto first, then the document is reset or opened, then its views get
 * their initial update. m_strWrittenPath decides whether Save may overwrite an existing file
 * without asking.
 */
#include "platform/framework/document.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/framework/afx_ids.h"
#include "platform/framework/app_context.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"

CView::~CView() {
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

CDocument::~CDocument() {
  // Clears the back pointers, so that a view outliving the document does not call RemoveView on a
  // destroyed object.
  for (CView* view : m_viewList) view->m_pDocument = nullptr;
}

void CDocument::SetTitle(const std::string& title) {
  m_strTitle = title;
  for (CView* view : m_viewList) view->OnDocumentTitleChanged();
}

void CDocument::SetPathName(const std::string& path, BOOL /*bAddToMRU*/) {
  m_strPathName = path;
  std::string title;
  // A path without a usable file name, such as "dir/", still becomes the path name, but the old
  // title stays.
  if (GetFileTitle(path, title)) SetTitle(title);
}

void CDocument::AddView(CView* pView) {
  if (std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end()) return;
  m_viewList.push_back(pView);
  pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
  auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
  if (it == m_viewList.end()) return;
  m_viewList.erase(it);
  pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, void* pHint) {
  // A view may be removed while being updated; walk a copy.
  const std::vector<CView*> views = m_viewList;
  for (CView* view : views) {
    if (view != pSender) view->OnUpdate(pSender, lHint, pHint);
  }
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  ForgetWrittenFile();
  SetModifiedFlag(FALSE);
  return TRUE;
}

AppContext& CDocument::Context() const { return m_pContext != nullptr ? *m_pContext : AfxGetContext(); }

IUserPrompt& CDocument::Prompt() const { return Context().prompt; }

BOOL CDocument::OnOpenDocument(const std::string& path) {
  // The file is only opened to prove it can be read; this document has no stored form.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ReportSaveLoadException(path, CFileException::FromErrno(errno), FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  std::fclose(file);
  // Reached only once the open has succeeded, so an unreadable file leaves the current contents,
  // modified flag and written path alone.
  DeleteContents();
  // The opened file is someone else's until this document writes it.
  ForgetWrittenFile();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// Writes nothing here and only clears the modified flag; a document with a stored form has to
// override it.
BOOL CDocument::OnSaveDocument(const std::string& /*path*/) {
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() { DeleteContents(); }

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  std::string name = m_strPathName.empty() ? m_strTitle : m_strPathName;
  if (name.empty()) name = std::string(LoadStringResource(AFX_IDS_UNTITLED));
  switch (AfxMessageBox(Prompt(), AfxFormatString1(AFX_IDP_ASK_TO_SAVE, name), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
      return DoFileSave();
    case IDNO:
      return TRUE;
    default:
      return FALSE;
  }
}

std::string CDocument::ProposedSaveName() const {
  // The title "My Drawing" is first cut to "My Drawi", then at the blank, giving "My"; a title
  // that starts with one of these characters gives an empty name.
  std::string name = m_strTitle.substr(0, 8);
  std::size_t bad = name.find_first_of(" #%;/\\");
  if (bad != std::string::npos) name.resize(bad);
  return name;
}

BOOL CDocument::DoSave(const char* path, BOOL bReplace) {
  std::string newName;
  if (path != nullptr && *path != '\0') {
    newName = path;
  } else {
    FileDialogRequest request;
    request.open = false;
    request.title = "File Save As";
    request.proposedName = m_strPathName.empty() ? ProposedSaveName() : m_strPathName;
    request.filters = {{"All Files (*.*)", "*.*"}};
    request.hideReadOnly = true;
    request.pathMustExist = true;
    std::optional<std::string> chosen = Prompt().AskFileName(request);
    if (!chosen || chosen->empty()) return FALSE;
    newName = *chosen;
  }

  CWaitCursor wait(Prompt());
  // Names change only after a successful save; on failure the document keeps its old path, title
  // and written path.
  if (!OnSaveDocument(newName)) return FALSE;
  // Recorded even when bReplace is FALSE. DoFileSave compares it with the path name, so after a
  // copy is saved elsewhere the next Save asks before replacing the existing original.
  m_strWrittenPath = newName;
  if (bReplace) SetPathName(newName);
  return TRUE;
}

BOOL CDocument::DoFileSave() {
  if (m_strPathName.empty()) return DoSave(nullptr);
  struct stat st {};
  if (::stat(m_strPathName.c_str(), &st) != 0) {
    // No file there yet: nothing to lose, so it is written unasked when its folder exists.
    const bool missing = errno == ENOENT;
    const std::size_t slash = m_strPathName.find_last_of('/');
    // "pic.bmp" gives ".", "/pic.bmp" gives "/" and "/a/pic.bmp" gives "/a"; without the root case
    // the folder name would be empty.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : m_strPathName.substr(0, slash);
    struct stat dir {};
    // The value of missing was taken before this second stat, which may overwrite errno. A failure
    // other than ENOENT leads to Save As.
    const bool writable = missing && ::stat(folder.c_str(), &dir) == 0 && S_ISDIR(dir.st_mode);
    return writable ? DoSave(m_strPathName.c_str()) : DoSave(nullptr);
  }
  if (::access(m_strPathName.c_str(), R_OK | W_OK) != 0) return DoSave(nullptr);
  // Only a file this document wrote for the current picture is replaced without a question; an
  // opened file or the data of an earlier picture is not.
  if (m_strPathName != m_strWrittenPath &&
      AfxMessageBox(Prompt(), AfxFormatString1(AFX_IDP_ASK_TO_REPLACE, m_strPathName), MB_YESNO | MB_ICONEXCLAMATION) !=
          IDYES) {
    return DoSave(nullptr);
  }
  return DoSave(m_strPathName.c_str());
}

void CDocument::ReportSaveLoadException(const std::string& path, const CFileException& e, BOOL /*bSaving*/,
                                        UINT nIDPDefault) {
  UINT id = nIDPDefault;
  switch (e.m_cause) {
    case CFileException::fileNotFound:
    case CFileException::badPath:
      id = AFX_IDP_FILE_NOT_FOUND;
      break;
    case CFileException::accessDenied:
      id = AFX_IDP_FILE_ACCESS_DENIED_READ;
      break;
    case CFileException::generic:
    case CFileException::tooManyOpenFiles:
    case CFileException::invalidFile:
    case CFileException::directoryFull:
    case CFileException::badSeek:
    case CFileException::hardIO:
      id = AFX_IDP_FILE_GENERIC_READ;
      break;
    case CFileException::diskFull:
      id = AFX_IDP_FILE_DISKFULL;
      break;
    // Causes not listed, such as sharingViolation or endOfFile, keep the caller's default text.
    default:
      break;
  }
  AfxMessageBox(Prompt(), AfxFormatString1(id, path), MB_OK | MB_ICONEXCLAMATION);
}

bool CDocument::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  // Neither row has an update handler, so DispatchCommand simply enables both commands on an
  // update request.
  static constexpr CommandEntry<CDocument> kCommands[] = {
      OnCommand<CDocument>(ID_FILE_SAVE, &CDocument::OnFileSave),
      OnCommand<CDocument>(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs),
  };
  return DispatchCommand<CDocument>(this, kCommands, nID, pCmdUI);
}

CSingleDocTemplate::CSingleDocTemplate(std::unique_ptr<CDocument> document) : m_pOnlyDoc(std::move(document)) {
  m_pOnlyDoc->m_pDocTemplate = this;
}

CSingleDocTemplate::~CSingleDocTemplate() = default;

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path) {
  CDocument* doc = m_pOnlyDoc.get();
  if (!doc->SaveModified()) return nullptr;
  if (path == nullptr) {
    doc->SetTitle(std::string(LoadStringResource(AFX_IDS_UNTITLED)));
    if (!doc->OnNewDocument()) return nullptr;
  } else {
    if (!doc->OnOpenDocument(path)) return nullptr;
    // Set only after the open succeeded, so a failed open leaves the old path and title in place.
    doc->SetPathName(path);
  }
  for (CView* view : std::vector<CView*>(doc->GetViews())) view->OnInitialUpdate();
  return doc;
}

BOOL GetFileTitle(const std::string& path, std::string& title) {
  std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // 255 characters plus a terminator fill the 256-character buffer; on FALSE the caller's title is
  // left untouched.
  if (name.empty() || name.size() > 255) return FALSE;
  title = name;
  return TRUE;
}
