#pragma once
// The digitizing view: the document's picture at its natural size with the calibration markers and
// a marker per digitized point over it, the right-click workflow (three calibration clicks, then
// digitizing), the coordinate read-out, the Mode commands and their cursors.
//
// Drawing and updates: lumbra_view.cpp. The right-click workflow, the prompt and the calibration
// steps: view_calibration.cpp. The Mode commands and the commands refused during a colour-map
// build: view_modes.cpp; Follow Curve's command and settings: view_follow.cpp. Copy Bitmap and Paste
// Bitmap: view_clipboard.cpp. The zoom and the window <-> picture conversion: view_zoom.cpp. The
// keyboard: view_keyboard.cpp. The magnifier: magnifier.cpp.

#include <QPoint>
#include <QPointF>
#include <QRect>

#include "analysis/follow_curve.h"
#include "document/digitizing_view.h"
#include "document/export.h"
#include "platform/qt/scroll_view.h"
#include "view/qt/dib_picture.h"
#include "view/zoom.h"

class CFrameWnd;
class CLumbraDoc;
class CPromptDlg;
class CMagnifier;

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

  // --- Follow Curve (view_follow.cpp) ---
  void OnModeFollowCurve();
  void OnUpdateModeFollowCurve(CCmdUI* pCmdUI);
  // The settings dialog; on OK the settings are kept in the profile.
  void OnModeFollowSettings();
  // The settings, read from the profile the first time they are needed.
  const FollowCurveSettings& FollowSettings();
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

  // --- Zoom (view_zoom.cpp) ---
  ViewZoom Zoom() const { return m_zoom; }
  // Changes the zoom keeping the picture point under client point `anchor` in place.
  void SetZoom(ViewZoom zoom, QPoint anchor);
  void SetZoom(ViewZoom zoom);
  // The same with the picture position (in picture pixels) to bring under `anchor`.
  void SetZoom(ViewZoom zoom, QPoint anchor, QPointF picture);
  // The one conversion, client area <-> picture pixel, at the zoom and scroll position.
  CPoint ClientToPixel(QPoint client) const;
  QPoint PixelToClient(CPoint pixel) const;
  // The contents pixel (scroll position included) at the centre of a picture pixel.
  QPoint PixelToContents(CPoint pixel) const;
  // The picture pixel the cursor stands for at client point `client`: the pixel the arrow keys
  // moved to while the cursor stays where they put it (several pixels share one screen pixel
  // when reduced), else the pixel under it.
  CPoint CursorPixelAt(QPoint client) const;
  void OnViewZoomIn();
  void OnViewZoomOut();
  void OnViewActualSize();
  void OnViewFitWindow();
  void OnUpdateViewZoom(CCmdUI* pCmdUI);
  void OnUpdateIndicatorZoom(CCmdUI* pCmdUI);

  // --- Magnifier (magnifier.cpp) ---
  void OnViewMagnifier();
  void OnUpdateViewMagnifier(CCmdUI* pCmdUI);
  bool MagnifierOn() const;
  CMagnifier* Magnifier() const { return m_pMagnifier; }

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
  // Opens the project at `path` (asking for its picture when it moved); FALSE, with the reason
  // told and the document unchanged, when it cannot be used.
  BOOL OpenProjectFile(const std::string& path);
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
  // Mode > Follow Curve is on; at most one of the three modes is.
  BOOL m_bFollowMode = FALSE;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A new picture's zoom: Actual Size, or Fit in Window for a picture larger than the window
  // when the profile asks for it.
  void StartZoom();
  // Scrolls, if need be, so that the picture pixel is inside the client area.
  void EnsurePixelVisible(CPoint pixel);
  // Moves the cursor onto the centre of a picture pixel, as the arrow keys do.
  void MoveCursorToPixel(CPoint pixel);
  // The contents area covered by a marker's bounds (relative to its centre) at a pixel.
  void UpdateMagnifier(QPoint client);
  void HideMagnifier();
  bool Calibrating() const;
  // Paints a marker now, as drawing it on the window would: the user sees it while a step's
  // dialog waits for its value.
  void ShowMarker(const QRect& bounds);
  void DestroyPrompt();
  // The commands that would replace or discard the picture under a running colour-map build.
  bool RefusedWhileBuilding(UINT nID) const;

  CDibPicture m_picture;
  FollowCurveSettings m_followSettings;
  bool m_bFollowSettingsRead = false;
  ViewZoom m_zoom = kActualSize;
  // Turning the wheel again without moving the mouse zooms around the same picture point, even
  // where the scroll range kept the last step from bringing it under the cursor.
  bool m_bWheelAnchor = false;
  QPoint m_ptWheelClient;
  QPointF m_ptWheelPicture;
  bool m_bKeyPixel = false;
  CPoint m_ptKeyPixel;
  QPoint m_ptKeyClient;
  // The magnifier's two switches: while a calibration click is awaited, and otherwise.
  bool m_bMagnifierInCalibration = true;
  bool m_bMagnifierOtherwise = false;
  CMagnifier* m_pMagnifier = nullptr;
};

// The pixels a calibration marker or a point marker at `pt` may cover, on the screen: markers keep
// their size at every zoom, centred on the screen pixel at their picture pixel's centre.
QRect CalibrationMarkerBounds(QPoint centre);
QRect PointMarkerBounds(QPoint centre);
