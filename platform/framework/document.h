#pragma once
// The document/view base: a document with its modified flag, title, path name and views; the
// save-changes question; the Save and Save As commands; the single-document template that renews
// the one document.

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/command.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/types.h"

class CDocument;
class IUserPrompt;
struct AppContext;

class CView : public CCmdTarget {
 public:
  CView() = default;
  // A view destroyed before its document leaves the document's list.
  ~CView() override;
  CView(const CView&) = delete;
  CView& operator=(const CView&) = delete;

  CDocument* GetDocument() const { return m_pDocument; }

  // The first update after the document was created or renewed: hint 0.
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
  virtual void OnUpdate(CView* pSender, LPARAM lHint, void* pHint) = 0;
  // The document's title changed (the frame shows it in its caption).
  virtual void OnDocumentTitleChanged() {}

 private:
  friend class CDocument;
  CDocument* m_pDocument = nullptr;
};

class CDocTemplate {
 public:
  virtual ~CDocTemplate() = default;
  // path == nullptr: renew the document as New does. Returns the document, or nullptr when the
  // user cancelled or the document could not be opened.
  virtual CDocument* OpenDocumentFile(const char* path) = 0;
};

class CDocument : public CCmdTarget {
 public:
  CDocument() = default;
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  const std::string& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const std::string& title);
  const std::string& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(const std::string& path, BOOL bAddToMRU = TRUE);

  // The services this document uses: the context it was given (the application's, or a
  // session's own), else the installed one (app_context.h).
  AppContext& Context() const;
  // `context` is not owned and must outlive the document's use of it; nullptr: the installed one.
  void SetContext(AppContext* context) { m_pContext = context; }
  // Where this document's messages, questions and busy cursor go: its context's prompt.
  IUserPrompt& Prompt() const;

  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  void AddView(CView* pView);
  void RemoveView(CView* pView);
  const std::vector<CView*>& GetViews() const { return m_viewList; }
  CView* GetFirstView() const { return m_viewList.empty() ? nullptr : m_viewList.front(); }
  // Calls OnUpdate of every view except pSender.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, void* pHint = nullptr);

  // The framework's moments in a document's life.
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(const std::string& path);
  virtual BOOL OnSaveDocument(const std::string& path);
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}

  // Asks "Save Changes to %1?" when modified. Yes saves (FALSE if that fails), No discards,
  // Cancel returns FALSE. An unmodified document returns TRUE at once.
  virtual BOOL SaveModified();
  // Save As when path is null (asks for the name), else saves to path. bReplace: the document
  // takes the new name.
  BOOL DoSave(const char* path, BOOL bReplace = TRUE);
  // Save: to the current path without a question when this document wrote that file itself (see
  // ForgetWrittenFile) or no file is there yet; to any other file only after the replace question
  // (AFX_IDP_ASK_TO_REPLACE) is answered Yes, No running Save As; Save As when there is no path or
  // its file may not be read and written.
  BOOL DoFileSave();
  // The file last written is no longer this document's own: a new picture or an Open came in.
  void ForgetWrittenFile() { m_strWrittenPath.clear(); }

  void OnFileSave() { DoFileSave(); }
  void OnFileSaveAs() { DoSave(nullptr); }

  // The message box for a failed load or save; nIDPDefault names the text for causes without
  // one of their own.
  virtual void ReportSaveLoadException(const std::string& path, const CFileException& e, BOOL bSaving,
                                       UINT nIDPDefault);

  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  // The name Save As proposes for a document without a path: the title, at most 8 characters,
  // cut before the first blank, '#', '%', ';', '/' or '\'.
  virtual std::string ProposedSaveName() const;

  BOOL m_bModified = FALSE;
  std::string m_strTitle;
  std::string m_strPathName;
  std::string m_strWrittenPath;  // the file this document wrote, since ForgetWrittenFile
  std::vector<CView*> m_viewList;

 private:
  AppContext* m_pContext = nullptr;
};

// The template of a single-document program: one document, renewed in place.
class CSingleDocTemplate : public CDocTemplate {
 public:
  explicit CSingleDocTemplate(std::unique_ptr<CDocument> document);
  ~CSingleDocTemplate() override;

  CDocument* OpenDocumentFile(const char* path) override;
  CDocument* GetDocument() const { return m_pOnlyDoc.get(); }

 private:
  std::unique_ptr<CDocument> m_pOnlyDoc;
};

// The file name part of a path (after the last '/' or '\'). FALSE when the path has none or the
// name does not fit the 256-character buffer the caller provides.
BOOL GetFileTitle(const std::string& path, std::string& title);
