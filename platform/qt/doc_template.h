#pragma once
// The single-document template of the window layer: on its first use it creates the frame from
// its resource and the view inside it, then renews or opens the one document as the framework's
// template does. A frame that cannot be created is reported ("Failed to create empty document.").

#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

#include "platform/framework/document.h"
#include "platform/qt/frame_wnd.h"

class CFrameDocTemplate : public CSingleDocTemplate {
 public:
  using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;
  // The view and its widget, created inside the frame (usually one object that is both).
  using ViewFactory = std::function<std::pair<CView*, QWidget*>(CFrameWnd& frame)>;

  // `app` takes the frame as its main window while it has none, and ends the frame's command chain.
  CFrameDocTemplate(CWinApp& app, UINT nIDResource, std::unique_ptr<CDocument> document, FrameFactory frameFactory,
                    ViewFactory viewFactory);
  ~CFrameDocTemplate() override;

  CDocument* OpenDocumentFile(const char* path) override;
  CFrameWnd* GetFrame() const { return m_pFrame.get(); }

 private:
  BOOL CreateFrame();

  CWinApp& m_app;
  UINT m_nIDResource;
  FrameFactory m_frameFactory;
  ViewFactory m_viewFactory;
  std::unique_ptr<CFrameWnd> m_pFrame;
};
