#pragma once
// The view's zoom and its window <-> picture conversion: Zoom In, Zoom Out, Actual Size, Fit in
// Window, Ctrl + wheel around the cursor, and the zoom pane.

#include <QPoint>
#include <QPointF>

#include "platform/framework/types.h"
#include "view/zoom.h"

class CCmdUI;
class CLumbraView;
class QWheelEvent;

class CViewZoom {
 public:
  explicit CViewZoom(CLumbraView& view) : m_view(view) {}

  ViewZoom Zoom() const { return m_zoom; }
  // Changes the zoom keeping the picture point under client point `anchor` in place.
  void SetZoom(ViewZoom zoom, QPoint anchor);
  void SetZoom(ViewZoom zoom);
  // The same with the picture position (in picture pixels) to bring under `anchor`.
  void SetZoom(ViewZoom zoom, QPoint anchor, QPointF picture);
  // A new picture's zoom: Actual Size, or Fit in Window for a picture larger than the window
  // when the profile asks for it.
  void Start();

  // The one conversion, client area <-> picture pixel, at the zoom and scroll position.
  CPoint ClientToPixel(QPoint client) const;
  QPoint PixelToClient(CPoint pixel) const;
  // The contents pixel (scroll position included) at the centre of a picture pixel.
  QPoint PixelToContents(CPoint pixel) const;

  void OnViewZoomIn();
  void OnViewZoomOut();
  void OnViewActualSize();
  void OnViewFitWindow();
  void OnUpdateViewZoom(CCmdUI* pCmdUI);
  void OnUpdateIndicatorZoom(CCmdUI* pCmdUI);
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI);

  // Ctrl + wheel; false for a wheel turn that scrolls.
  bool OnWheel(QWheelEvent* event);

 private:
  CLumbraView& m_view;
  ViewZoom m_zoom = kActualSize;
  // Turning the wheel again without moving the mouse zooms around the same picture point, even
  // where the scroll range kept the last step from bringing it under the cursor.
  bool m_bWheelAnchor = false;
  QPoint m_ptWheelClient;
  QPointF m_ptWheelPicture;
};
