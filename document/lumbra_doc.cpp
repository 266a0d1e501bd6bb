#include "document/lumbra_doc.h"

#include <algorithm>

#include "resources/resource.h"

CLumbraDoc::CLumbraDoc() = default;

CLumbraDoc::~CLumbraDoc() = default;

BOOL CLumbraDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  m_hDib.Free();
  m_pPalette.reset();
  return TRUE;
}

void CLumbraDoc::DeleteContents() {
  m_xValues.DeleteAll();
  m_yValues.DeleteAll();
  m_bXLog = FALSE;
  m_bYLog = FALSE;
  m_pixelPositions.RemoveAll();
  FreeColorMap();
}

void CLumbraDoc::StartNewDocument() {
  if (m_pDocTemplate != nullptr) m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CLumbraDoc::RemoveLastPoint() {
  const int last = GetPointCount() - 1;
  m_xValues.RemoveAt(last);
  m_yValues.RemoveAt(last);
  m_pixelPositions.RemoveAt(last);
}

void CLumbraDoc::OnEditUndo() {
  // The count can exceed the table after rows were deleted or the table emptied: never remove
  // more rows than there are.
  while (m_nLastAdded != 0) {
    if (GetPointCount() > 0) RemoveLastPoint();
    m_nLastAdded = static_cast<std::int16_t>(m_nLastAdded - 1);
  }
  UpdateAllViews(nullptr, HINT_REPAINT);
}

void CLumbraDoc::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nLastAdded != 0); }

bool CLumbraDoc::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CLumbraDoc> kCommands[] = {
      OnCommand<CLumbraDoc>(ID_AXIS_SETTINGS, &CLumbraDoc::OnAxisSettings, &CLumbraDoc::OnUpdateAxisSettings),
      OnCommand<CLumbraDoc>(ID_EDIT_UNDO, &CLumbraDoc::OnEditUndo, &CLumbraDoc::OnUpdateEditUndo),
      OnCommand<CLumbraDoc>(ID_LOAD_BITMAP, &CLumbraDoc::OnLoadBitmap),
  };
  if (DispatchCommand<CLumbraDoc>(this, kCommands, nID, pCmdUI)) return true;
  return CDocument::OnCmdMsg(nID, pCmdUI);
}
