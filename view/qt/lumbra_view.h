#pragma once
// The digitizing view: the document's picture at its natural size with the calibration markers and
// a marker per digitized point over it, the right-click workflow (three calibration clicks, then
// digitizing), the coordinate read-out, the Mode commands and their cursors.
//
// Drawing and updates: lumbra_view.cpp. The right-click workflow, the prompt and the calibration
// steps: view_calibration.cpp. The Mode commands and the commands refused during a colour-map
// build: view_modes.cpp. Copy Bitmap and Paste Bitmap: view_clipboard.cpp.

#include <QPoint>
#include <QRect>

#include "document/digitizing_view.h"
#include "document/export.h"
#include "platform/qt/scroll_view.h"
#include "view/qt/dib_picture.h"

class CFrameWnd;
class CLumbraDoc;
class CPromptDlg;

class CLumbraView : public CScrollView, public CDigitizingView {
  Q_OBJECT

 public:
  explicit CLumbraView(QWidget* pParent = nullptr);
  ~CLumbraView() override;

  CLumbraDoc* GetDocument() const;
  CFrameWnd* GetParentFrame() const;

  // --- Display (lumbra_view.cpp) ---
  void OnUpdate(CView* pSender, LPARAM lHint, void* pHint) override;
  void OnDraw(QPainter& dc, const QRect& damaged) override;
  // Realizes the document's palette. A display without palettes has nothing to realize.
  void RealizeDibPalette();
  void DrawOriginMarker(QPainter& dc);
  void DrawXLimitMarker(QPainter& dc);
  void DrawYLimitMarker(QPainter& dc);
  void DrawCalibrationMarker(QPainter& dc, CPoint pt);
  void DrawPointMarker(QPainter& dc, CPoint pt);
  // The client-area cursor: IDC_CENTROID or IDC_AUTOLINE in their modes, else the cross-hair.
  void OnSetCursor();
  const CDibPicture& Picture() const { return m_picture; }

  // --- Right-click workflow (view_calibration.cpp) ---
  void StartCalibration() override;
  void CancelCalibration();
  void ShowPrompt(UINT nIDString);
  BOOL AskOrigin();
  BOOL AskXLimit();
  BOOL AskYLimit();
  // `point` in client coordinates.
  void OnRButtonDown(QPoint point);
  void OnMouseMove(QPoint point);

  // --- Mode commands (view_modes.cpp) ---
  void OnModeCentroid();
  void OnUpdateModeCentroid(CCmdUI* pCmdUI);
  void OnModeAutoLine();
  void OnUpdateModeAutoLine(CCmdUI* pCmdUI);
  BOOL AskToAnalyze();
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

  // --- Clipboard (view_clipboard.cpp) ---
  void OnCopyBitmap();
  void OnPasteBitmap();
  void OnUpdateCopyBitmap(CCmdUI* pCmdUI);
  void OnUpdatePasteBitmap(CCmdUI* pCmdUI);

  // --- Data out and work kept (view_data_out.cpp) ---
  void OnFileExport();
  // Export and Copy Data as Table: enabled while there are points.
  void OnUpdateFileExport(CCmdUI* pCmdUI);
  void OnEditCopyTable();
  void OnFileSaveCalibration();
  void OnUpdateFileSaveCalibration(CCmdUI* pCmdUI);
  void OnFileLoadCalibration();
  void OnUpdateFileLoadCalibration(CCmdUI* pCmdUI);
  void OnFileSaveProject();
  void OnUpdateFileSaveProject(CCmdUI* pCmdUI);
  void OnFileOpenProject();
  // The three calibration steps done, as after the third click: the prompt closed, the markers shown.
  void RestoreCalibrationSteps();
  bool OnDataOutCommand(UINT nID, CCmdUI* pCmdUI);
  // The Export dialog's last choices, offered again.
  ExportOptions m_exportOptions;

  // The view's state, in declaration order.
  BOOL m_bOriginSet = FALSE;
  BOOL m_bXLimitSet = FALSE;
  BOOL m_bYLimitSet = FALSE;
  BOOL m_bCentroidMode = FALSE;
  BOOL m_bAutoLineMode = FALSE;
  CPromptDlg* m_pPromptDlg = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // Paints a marker now, as drawing it on the window would: the user sees it while a step's
  // dialog waits for its value.
  void ShowMarker(const QRect& bounds);
  void DestroyPrompt();
  // The commands that would replace or discard the picture under a running colour-map build.
  bool RefusedWhileBuilding(UINT nID) const;

  CDibPicture m_picture;
};

// The logical pixels a calibration marker or a point marker at `pt` may cover.
QRect CalibrationMarkerBounds(CPoint pt);
QRect PointMarkerBounds(CPoint pt);
