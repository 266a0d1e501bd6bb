#pragma once
// The main window: toolbar and status bar from the program's tables, the coordinate panes, and
// the palette messages; pictures dropped on it.

#include <QMimeData>

#include "platform/qt/control_bars.h"
#include "platform/qt/frame_wnd.h"
#include "view/qt/curve_box.h"
#include "view/qt/position_display.h"

class CMainFrame : public CFrameWnd, public IPositionDisplay {
  Q_OBJECT

 public:
  CMainFrame();
  ~CMainFrame() override;

  void OnUpdateIndicator(CCmdUI* pCmdUI);
  // Every display here shows true colour: with a view there is nothing left to realize.
  BOOL OnQueryNewPalette() override;
  // The cursor's plot coordinates in panes 2 and 3: "x: %.3g", "y: %.3g".
  void ShowPosition(double x, double y) override;
  // Panes 2 and 3 back to their start texts, strings 9 and 10, for a renewed document.
  void ResetPosition() override;

  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;
  CCurveBox* m_pCurveBox = nullptr;

 protected:
  int OnCreate() override;
  void OnUpdateControls() override;
  // Refused while the colour map is built: the build reads the document's picture.
  void closeEvent(QCloseEvent* event) override;
  // A picture file dropped anywhere on the window is loaded as Load Bitmap loads it (the same
  // save question and messages); refused while Load Bitmap is, during the colour map's build.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool AcceptsDrop(const QMimeData* mime) const;
};
