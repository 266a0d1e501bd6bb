/*
 * Start-up hands the template a ready document and two factories, one for the frame and one for
 * the view inside it, before asking for a new document.
 */
#include "installer/qt/install_app.h"

#include <memory>
#include <utility>

#include "installer/qt/install_doc.h"
#include "installer/qt/installview.h"
#include "installer/qt/main_frame.h"
#include "installer/resource.h"
#include "platform/qt/doc_template.h"

BOOL CInstallApp::InitInstance() {
  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  auto document = std::make_unique<CInstallDoc>();
  // Has to precede the std::move below, which leaves `document` null.
  document->SetContext(&Context());
  AddDocTemplate(std::make_unique<CFrameDocTemplate>(
      *this, IDR_MAINFRAME, std::move(document), [] { return std::make_unique<CMainFrame>(); },
      [](CFrameWnd& frame) -> std::pair<CView*, QWidget*> {
        auto* view = new installview(&frame);
        return {view, view};
      }));
  OnFileNew();
  return TRUE;
}
