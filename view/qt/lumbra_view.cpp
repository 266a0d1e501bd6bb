#include "view/qt/lumbra_view.h"

#include "document/lumbra_doc.h"

CLumbraView::CLumbraView(QWidget* pParent) : QScrollArea(pParent) {
  setObjectName(QStringLiteral("view"));
  setFrameShape(QFrame::NoFrame);
  setBackgroundRole(QPalette::Base);
}

CLumbraView::~CLumbraView() = default;

CLumbraDoc* CLumbraView::GetDocument() const { return static_cast<CLumbraDoc*>(CView::GetDocument()); }

void CLumbraView::OnUpdate(CView* /*pSender*/, LPARAM /*lHint*/, void* /*pHint*/) { viewport()->update(); }

void CLumbraView::StartCalibration() {}

void CLumbraView::RealizeDibPalette() {}

bool CLumbraView::OnCmdMsg(UINT /*nID*/, CCmdUI* /*pCmdUI*/) { return false; }
