/*
 * Creates the frame and view around the one document when it is first opened, and leaves the
 * opening itself to CSingleDocTemplate. CreateFrame works on a local pointer and fills m_pFrame
 * only after each step has succeeded, so a null m_pFrame tells OpenDocumentFile that there is no
 * frame yet.
 */
#include "platform/qt/doc_template.h"

#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/win_app.h"

CFrameDocTemplate::CFrameDocTemplate(CWinApp& app, UINT nIDResource, std::unique_ptr<CDocument> document,
                                     FrameFactory frameFactory, ViewFactory viewFactory)
    : CSingleDocTemplate(std::move(document)),
      m_app(app),
      m_nIDResource(nIDResource),
      m_frameFactory(std::move(frameFactory)),
      m_viewFactory(std::move(viewFactory)) {}

CFrameDocTemplate::~CFrameDocTemplate() {
  // The application holds a plain pointer to the frame, so it is cleared before the frame is
  // deleted.
  if (m_app.m_pMainWnd == m_pFrame.get()) m_app.m_pMainWnd = nullptr;
  // The view leaves the document before the document goes.
  m_pFrame.reset();
}

BOOL CFrameDocTemplate::CreateFrame() {
  std::unique_ptr<CFrameWnd> frame = m_frameFactory ? m_frameFactory() : nullptr;
  if (frame == nullptr) return FALSE;
  frame->SetApp(&m_app);
  if (!frame->LoadFrame(m_nIDResource)) return FALSE;
  const auto [view, widget] = m_viewFactory(*frame);
  if (view == nullptr) return FALSE;
  frame->SetActiveView(view, widget);
  GetDocument()->AddView(view);
  m_pFrame = std::move(frame);
  if (m_app.m_pMainWnd == nullptr) m_app.m_pMainWnd = m_pFrame.get();
  return TRUE;
}

CDocument* CFrameDocTemplate::OpenDocumentFile(const char* path) {
  const bool first = m_pFrame == nullptr;
  if (first && !CreateFrame()) {
    AfxMessageBox(GetDocument()->Prompt(), AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  CDocument* doc = CSingleDocTemplate::OpenDocumentFile(path);
  if (first) {
    // A failed first open removes the new frame again, so the next call starts with CreateFrame. A
    // frame from an earlier open stays.
    if (doc == nullptr) {
      if (m_app.m_pMainWnd == m_pFrame.get()) m_app.m_pMainWnd = nullptr;
      m_pFrame.reset();
      return nullptr;
    }
    m_pFrame->InitialUpdateFrame();
  } else {
    m_pFrame->UpdateCommandUI();
  }
  return doc;
}
