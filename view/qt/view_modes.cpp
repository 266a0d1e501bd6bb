// The Mode menu: Centroid and Auto Line (Follow Curve: view_follow.cpp), each offered once the calibration is complete
// and each building the colour map first, after asking. While that build runs, the commands that would replace or
// discard the picture it reads are refused. The view's commands are dispatched here, its own first, then those of
// each addition.

#include "document/lumbra_doc.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/app_context.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/magnifier.h"

BOOL CLumbraView::AskToAnalyze() {
  // Help id 8, the question's own string number: F1 explains the smart modes.
  return AfxMessageBox(Context().prompt, IDS_ANALYZE_BITMAP, MB_YESNO | MB_ICONQUESTION, IDS_ANALYZE_BITMAP) == IDYES
             ? TRUE
             : FALSE;
}

void CLumbraView::OnModeCentroid() {
  if (m_bCentroidMode) {
    m_bCentroidMode = FALSE;
  } else {
    // In this order, stopping early: no question while a map exists, no build without a Yes.
    CLumbraDoc* doc = GetDocument();
    if (doc->HasColorMap() || (AskToAnalyze() && doc->EnsureColorMap())) {
      m_bCentroidMode = TRUE;
      m_bAutoLineMode = FALSE;
      m_bFollowMode = FALSE;
    }
  }
  OnSetCursor();
}

void CLumbraView::OnModeAutoLine() {
  if (m_bAutoLineMode) {
    m_bAutoLineMode = FALSE;
  } else {
    CLumbraDoc* doc = GetDocument();
    if (doc->HasColorMap() || (AskToAnalyze() && doc->EnsureColorMap())) {
      m_bAutoLineMode = TRUE;
      m_bCentroidMode = FALSE;
      m_bFollowMode = FALSE;
    }
  }
  OnSetCursor();
}

void CLumbraView::OnUpdateModeCentroid(CCmdUI* pCmdUI) {
  // During a build the map it would switch to is not there yet.
  const CLumbraDoc* doc = GetDocument();
  if (m_bYLimitSet && (doc == nullptr || !doc->IsBuildingColorMap())) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bCentroidMode);
  } else {
    // A grey item shows no tick, whatever mode was on before.
    pCmdUI->Enable(FALSE);
    pCmdUI->SetCheck(FALSE);
  }
}

void CLumbraView::OnUpdateModeAutoLine(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = GetDocument();
  if (m_bYLimitSet && (doc == nullptr || !doc->IsBuildingColorMap())) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bAutoLineMode);
  } else {
    // A grey item shows no tick, whatever mode was on before.
    pCmdUI->Enable(FALSE);
    pCmdUI->SetCheck(FALSE);
  }
}

bool CLumbraView::RefusedWhileBuilding(UINT nID) const {
  const CLumbraDoc* doc = GetDocument();
  if (doc == nullptr || !doc->IsBuildingColorMap()) return false;
  switch (nID) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_LOAD_BITMAP:
    case ID_EDIT_PASTE:
    case ID_FILE_OPEN_PROJECT:
    case ID_FILE_LOAD_CALIBRATION:
    case ID_APP_EXIT:
      return true;
    default:
      return nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_FILE4;
  }
}

bool CLumbraView::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  // The view is asked first: a refusal here greys the command for menu, button and key alike,
  // and a grey command never runs.
  if (pCmdUI != nullptr && pCmdUI->m_mode == CommandMode::kUpdate && RefusedWhileBuilding(nID)) {
    pCmdUI->Enable(FALSE);
    return true;
  }
  static constexpr CommandEntry<CLumbraView> kCommands[] = {
      OnCommand<CLumbraView>(ID_MODE_CENTROID, &CLumbraView::OnModeCentroid, &CLumbraView::OnUpdateModeCentroid),
      OnCommand<CLumbraView>(ID_MODE_AUTOLINE, &CLumbraView::OnModeAutoLine, &CLumbraView::OnUpdateModeAutoLine),
  };
  if (DispatchCommand<CLumbraView>(this, kCommands, nID, pCmdUI)) return true;
  // Then each addition's own commands.
  return m_follow.OnCmdMsg(nID, pCmdUI) || m_inkMap.OnCmdMsg(nID, pCmdUI) || m_clipboard.OnCmdMsg(nID, pCmdUI) ||
         m_zoom.OnCmdMsg(nID, pCmdUI) || m_pMagnifier->OnCmdMsg(nID, pCmdUI) || m_dataOut.OnCmdMsg(nID, pCmdUI) ||
         m_curves.OnCmdMsg(nID, pCmdUI) || m_findAxes.OnCmdMsg(nID, pCmdUI);
}
