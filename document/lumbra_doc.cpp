#include "document/lumbra_doc.h"

#include <algorithm>

#include "datagrid/data_table.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"

CLumbraDoc::CLumbraDoc() = default;

CLumbraDoc::~CLumbraDoc() = default;

BOOL CLumbraDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  m_hDib.Free();
  m_pPalette.reset();
  m_strPicturePath.clear();
  m_bPastedPictureUnsaved = false;
  return TRUE;
}

void CLumbraDoc::DeleteContents() {
  m_xValues.DeleteAll();
  m_yValues.DeleteAll();
  m_bXLog = FALSE;
  m_bYLog = FALSE;
  m_pixelPositions.RemoveAll();
  // The other curves' tables go with the current one's: the document starts again from one curve.
  ResetCurves();
  FreeColorMap();
  // Nothing left to undo; and the table to come (a new picture's, or none after Open) is not the
  // one written to the last saved file.
  m_nLastAdded = 0;
  m_nFollowBatch = 0;
  m_followPoints.clear();
  m_followBeforeJoin.reset();
  m_nFollowStartedFrom = -1;
  m_followRenamedFrom.reset();
  ForgetWrittenFile();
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
  // A second Follow Curve click joined the trace before it: Undo takes back that click alone.
  if (m_followBeforeJoin && LastFollowEnds()) {
    FollowTrace before = std::move(*m_followBeforeJoin);
    m_followBeforeJoin.reset();
    AddFollowBatch(before.points, true);
    m_followPoints = std::move(before.points);
    m_followEnds = before.ends;
    m_followInk = before.ink;
    UpdateAllViews(nullptr, HINT_REPAINT);
    return;
  }
  // A trace that started a curve of its own takes that curve with it, back to the one before; one
  // that named the curve it filled gives the curve its name back.
  const int startedFrom = LastFollowEnds() ? m_nFollowStartedFrom : -1;
  if (LastFollowEnds() && m_followRenamedFrom)
    m_curves[static_cast<std::size_t>(m_nCurrentCurve)].name = *m_followRenamedFrom;
  m_followRenamedFrom.reset();
  // The count can exceed the table after rows were deleted or the table emptied: never remove
  // more rows than there are.
  while (m_nLastAdded != 0) {
    if (GetPointCount() > 0) RemoveLastPoint();
    m_nLastAdded = static_cast<std::int16_t>(m_nLastAdded - 1);
  }
  if (startedFrom >= 0 && startedFrom < CurveCount() && GetPointCount() == 0) {
    const int made = m_nCurrentCurve;
    SelectCurve(startedFrom);
    m_curves.erase(m_curves.begin() + made);
    if (made < m_nCurrentCurve) --m_nCurrentCurve;
  }
  UpdateAllViews(nullptr, HINT_REPAINT);
}

void CLumbraDoc::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nLastAdded != 0); }

void CLumbraDoc::OnEditData() {
  const CDoubleArray xBefore = m_xValues;
  const CDoubleArray yBefore = m_yValues;
  if (!Prompt().EditDataTable(&m_xValues, &m_yValues)) return;
  RebuildPixelPositions();
  // Edited values are the user's work: a change asks to be saved, and Undo no longer takes back
  // rows that may have been edited, moved or typed in.
  if (TableDiffers(xBefore, yBefore, m_xValues, m_yValues)) {
    SetModifiedFlag(TRUE);
    m_nLastAdded = 0;
  }
  // Emptying the table leaves nothing to save, unless the picture itself was pasted and never saved
  // with a table; a table that was empty already says nothing about the rest of the document.
  if (xBefore.GetSize() > 0 && m_pixelPositions.GetSize() == 0 && !m_bPastedPictureUnsaved) SetModifiedFlag(FALSE);
  UpdateAllViews(nullptr, HINT_REPAINT);
}

bool CLumbraDoc::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CLumbraDoc> kCommands[] = {
      OnCommand<CLumbraDoc>(ID_AXIS_SETTINGS, &CLumbraDoc::OnAxisSettings, &CLumbraDoc::OnUpdateAxisSettings),
      OnCommand<CLumbraDoc>(ID_EDIT_UNDO, &CLumbraDoc::OnEditUndo, &CLumbraDoc::OnUpdateEditUndo),
      OnCommand<CLumbraDoc>(ID_EDIT_DATA, &CLumbraDoc::OnEditData),
      OnCommand<CLumbraDoc>(ID_LOAD_BITMAP, &CLumbraDoc::OnLoadBitmap),
  };
  if (DispatchCommand<CLumbraDoc>(this, kCommands, nID, pCmdUI)) return true;
  return CDocument::OnCmdMsg(nID, pCmdUI);
}
