#pragma once
// The digitizing view: the document's picture at its natural size with the calibration markers and
// a marker per digitized point over it, the right-click workflow (three calibration clicks, then
// digitizing), the coordinate read-out, the Mode commands and their cursors.
//
// Drawing and updates: lumbra_view.cpp. The right-click workflow, the prompt and the calibration
// steps: view_calibration.cpp. The Mode commands, the command dispatch and the commands refused
// during a colour-map build: view_modes.cpp. Each addition is a class of its own, held here once:
// the zoom (CViewZoom, view_zoom.cpp), the magnifier (CMagnifier, magnifier.cpp), the keyboard
// (CViewKeyboard, view_keyboard.cpp), Follow Curve's tool (CViewFollow, view_follow.cpp), the Ink
// Map (CViewInkMap, view_ink_map.cpp), Copy
// and Paste Bitmap (CViewClipboard, view_clipboard.cpp), the data-out commands (CViewDataOut,
// view_data_out.cpp), the Curve menu with the other curves' markers (CViewCurves,
// view_curves.cpp), and Edit > Find Axes (CViewFindAxes, view_find_axes.cpp). They reach the view through its public
// members.
//
// Errors in the window: a command that fails tells the user in a message box and returns; what the
// program calls from outside (OpenProjectFile) returns bool after telling.

#include <QPoint>
#include <QRect>

#include "document/digitizing_view.h"
#include "platform/qt/scroll_view.h"
#include "view/qt/dib_picture.h"
#include "view/qt/view_clipboard.h"
#include "view/qt/view_curves.h"
#include "view/qt/view_data_out.h"
#include "view/qt/view_find_axes.h"
#include "view/qt/view_follow.h"
#include "view/qt/view_ink_map.h"
#include "view/qt/view_keyboard.h"
#include "view/qt/view_zoom.h"

class CFrameWnd;
class CLumbraDoc;
struct AppContext;
class CPromptDlg;
class CMagnifier;

class CLumbraView : public CScrollView, public CDigitizingView {
  Q_OBJECT

 public:
  explicit CLumbraView(QWidget* pParent = nullptr);
  ~CLumbraView() override;

  CLumbraDoc* GetDocument() const;
  CFrameWnd* GetParentFrame() const;
  // The services of its document (app_context.h); the installed ones while it has none.
  AppContext& Context() const;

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
  // A calibration click is awaited: the prompt is shown.
  bool Calibrating() const;
  // The three calibration steps done, as after the third click: the prompt closed, the markers shown.
  void RestoreCalibrationSteps();

  // --- Mode commands (view_modes.cpp) ---
  void OnModeCentroid();
  void OnUpdateModeCentroid(CCmdUI* pCmdUI);
  void OnModeAutoLine();
  void OnUpdateModeAutoLine(CCmdUI* pCmdUI);
  BOOL AskToAnalyze();
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

  // --- The additions, one each ---
  CViewZoom& Zooming() { return m_zoom; }
  const CViewZoom& Zooming() const { return m_zoom; }
  CMagnifier* Magnifier() const { return m_pMagnifier; }
  CViewKeyboard& Keyboard() { return m_keyboard; }
  CViewFollow& Follow() { return m_follow; }
  CViewInkMap& InkMap() { return m_inkMap; }
  CViewClipboard& Clipboard() { return m_clipboard; }
  CViewDataOut& DataOut() { return m_dataOut; }
  CViewCurves& Curves() { return m_curves; }
  CViewFindAxes& FindAxes() { return m_findAxes; }

  // The view's state, in declaration order.
  BOOL m_bOriginSet = FALSE;
  BOOL m_bXLimitSet = FALSE;
  BOOL m_bYLimitSet = FALSE;
  BOOL m_bCentroidMode = FALSE;
  BOOL m_bAutoLineMode = FALSE;
  CPromptDlg* m_pPromptDlg = nullptr;
  // Mode > Follow Curve is on; at most one of the three modes is. Kept with the other two, which
  // the right click, the cursor and every update dispatch on together.
  BOOL m_bFollowMode = FALSE;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Paints a marker now, as drawing it on the window would: the user sees it while a step's
  // dialog waits for its value.
  void ShowMarker(const QRect& bounds);
  void DestroyPrompt();
  // The commands that would replace or discard the picture under a running colour-map build.
  bool RefusedWhileBuilding(UINT nID) const;

  CDibPicture m_picture;
  CViewZoom m_zoom{*this};
  CMagnifier* m_pMagnifier = nullptr;
  CViewKeyboard m_keyboard{*this};
  CViewFollow m_follow{*this};
  CViewInkMap m_inkMap{*this};
  CViewClipboard m_clipboard{*this};
  CViewDataOut m_dataOut{*this};
  CViewCurves m_curves{*this};
  CViewFindAxes m_findAxes{*this};
};

// The pixels a calibration marker or a point marker at `pt` may cover, on the screen: markers keep
// their size at every zoom, centred on the screen pixel at their picture pixel's centre.
QRect CalibrationMarkerBounds(QPoint centre);
QRect PointMarkerBounds(QPoint centre);
