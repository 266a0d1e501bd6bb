// The right-click workflow: the three calibration clicks, each storing its pixel, showing its
// marker and asking for its value, and then one digitized point (or traced line) per click.

#include <new>

#include "analysis/ocr/text_reader.h"
#include "document/lumbra_doc.h"
#include "document/qt/calibration_dlgs.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/frame_wnd.h"
#include "resources/resource.h"
#include "view/qt/dialog_placement.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/magnifier.h"
#include "view/qt/position_display.h"
#include "view/qt/prompt_dlg.h"

void CLumbraView::StartCalibration() {
  OnSetCursor();
  ShowPrompt(IDS_PROMPT_ORIGIN);
  m_findAxes.OnPictureLoaded();
}

void CLumbraView::DestroyPrompt() {
  if (m_pPromptDlg == nullptr) return;
  CPromptDlg* prompt = m_pPromptDlg;
  m_pPromptDlg = nullptr;
  prompt->DestroyWindow();
}

void CLumbraView::ShowPrompt(UINT nIDString) {
  const std::string_view text = LoadStringResource(nIDString);
  DestroyPrompt();
  auto* prompt = new (std::nothrow) CPromptDlg(this, text);
  if (prompt != nullptr && !prompt->Created()) {
    delete prompt;
    prompt = nullptr;
  }
  m_pPromptDlg = prompt;
}

void CLumbraView::CancelCalibration() {
  DestroyPrompt();
  CLumbraDoc* doc = GetDocument();
  // A colour-map build reads the picture that a new document would discard.
  if (doc == nullptr || doc->IsBuildingColorMap()) return;
  doc->StartNewDocument();
}

BOOL CLumbraView::AskOrigin() {
  COriginDlg dlg(this);
  if (dlg.DoModal() != IDOK) {
    CancelCalibration();
    return FALSE;
  }
  GetDocument()->m_dOriginX = dlg.m_dOriginX;
  GetDocument()->m_dOriginY = dlg.m_dOriginY;
  return TRUE;
}

BOOL CLumbraView::AskXLimit() {
  CXLimitDlg dlg(this);
  if (dlg.DoModal() != IDOK) {
    CancelCalibration();
    return FALSE;
  }
  GetDocument()->m_dXLimit = dlg.m_dValue;
  return TRUE;
}

BOOL CLumbraView::AskYLimit() {
  CYLimitDlg dlg(this);
  if (dlg.DoModal() != IDOK) {
    CancelCalibration();
    return FALSE;
  }
  GetDocument()->m_dYLimit = dlg.m_dValue;
  return TRUE;
}

void CLumbraView::OnRButtonDown(QPoint point) {
  CLumbraDoc* doc = GetDocument();
  // No picture, no calibration and no points: a click on the empty window does nothing.
  if (doc == nullptr || !doc->m_hDib) return;
  const CPoint pt = m_keyboard.CursorPixelAt(point);

  if (m_pPromptDlg != nullptr) {
    // The step's dialog, and Plot Axes Settings after the third, open beside the clicked point.
    m_pMagnifier->hide();
    const CDialogsBeside beside(viewport()->mapToGlobal(m_zoom.PixelToClient(pt)));
    // Each step stores its pixel and sets its flag before the dialog runs, and closes the prompt
    // before it.
    if (!m_bOriginSet) {
      m_bOriginSet = TRUE;
      doc->m_ptOrigin = pt;
      DestroyPrompt();
      ShowMarker(CalibrationMarkerBounds(m_zoom.PixelToContents(pt)));
      if (AskOrigin()) ShowPrompt(IDS_PROMPT_XLIMIT);
    } else if (!m_bXLimitSet) {
      m_bXLimitSet = TRUE;
      doc->m_ptXLimit = pt;
      DestroyPrompt();
      ShowMarker(CalibrationMarkerBounds(m_zoom.PixelToContents(pt)));
      if (AskXLimit()) ShowPrompt(IDS_PROMPT_YLIMIT);
    } else if (!m_bYLimitSet) {
      m_bYLimitSet = TRUE;
      doc->m_ptYLimit = pt;
      DestroyPrompt();
      ShowMarker(CalibrationMarkerBounds(m_zoom.PixelToContents(pt)));
      AskYLimit();
      // OK or Cancel: the settings dialog completes the values, and its end computes the axes.
      doc->OnAxisSettings();
    }
    return;
  }

  if (!m_bYLimitSet) return;
  if (m_bFollowMode) {
    // As for Auto Line: the repaint draws the batch; nothing found, nothing drawn.
    m_inkMap.NoteCurveClick(pt);
    const bool newCurve = m_curves.FollowStartsNewCurve();
    // A curve of its own is named as its legend names it, read by the process's text reader.
    doc->m_pLegendReader = newCurve ? &TesseractTextReader::Shared() : nullptr;
    if (doc->FollowCurve(pt, m_follow.Settings(), nullptr, newCurve)) {
      viewport()->update();
      // Where a trace stopped short is told where the user looks next, until the next prompt.
      const std::string stopped = doc->FollowStatusText();
      if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && !stopped.empty())
        frame->SetMessageText(QString::fromStdString(stopped));
    }
  } else if (m_bAutoLineMode) {
    // The repaint draws every traced point; a trace that found no ink adds and draws nothing.
    if (doc->TraceLine(pt)) viewport()->update();
  } else {
    const CPoint stored = doc->AddPoint(pt, m_bCentroidMode);
    ShowMarker(PointMarkerBounds(m_zoom.PixelToContents(stored)));
  }
}

void CLumbraView::OnMouseMove(QPoint point) {
  // The mouse has moved the cursor away from where the arrow keys put it.
  m_keyboard.OnMouseMove(point);
  const CPoint pt = m_keyboard.CursorPixelAt(point);
  m_pMagnifier->Update(point);
  if (!m_bYLimitSet) return;
  const CLumbraDoc* doc = GetDocument();
  auto* display = dynamic_cast<IPositionDisplay*>(GetParentFrame());
  if (doc == nullptr || display == nullptr) return;
  double x = 0.0;
  double y = 0.0;
  doc->PixelToPlot(pt, &x, &y);
  display->ShowPosition(x, y);
}

bool CLumbraView::Calibrating() const { return m_pPromptDlg != nullptr; }

void CLumbraView::RestoreCalibrationSteps() {
  DestroyPrompt();
  m_bOriginSet = TRUE;
  m_bXLimitSet = TRUE;
  m_bYLimitSet = TRUE;
  viewport()->update();
}
