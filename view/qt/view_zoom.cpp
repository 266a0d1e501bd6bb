// Every window <-> picture conversion of the view is made here, with the core's one conversion
// (view/zoom.h).

#include "view/qt/view_zoom.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/framework/app_context.h"
#include "resources/resource.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/magnifier.h"
#include "view/qt/view_settings.h"

namespace {

WindowPoint ToWindow(QPoint p) { return {p.x(), p.y()}; }
QPoint ToQPoint(WindowPoint p) { return {p.x, p.y}; }

// Limits a 64-bit length or scroll position to what an int holds. A negative scroll becomes 0, and
// two results can still be added without overflow.
int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, INT32_MAX / 2)); }

}  // namespace

CPoint CViewZoom::ClientToPixel(QPoint client) const {
  // The leading :: picks the conversion from view/zoom.h; without it the name would find this
  // member.
  return ::ClientToPixel(ToWindow(client), ToWindow(m_view.GetScrollPosition()), m_zoom);
}

QPoint CViewZoom::PixelToClient(CPoint pixel) const {
  return ToQPoint(::PixelToClient(pixel, ToWindow(m_view.GetScrollPosition()), m_zoom));
}

QPoint CViewZoom::PixelToContents(CPoint pixel) const {
  // A zero scroll position makes the client point a contents point.
  return ToQPoint(::PixelToClient(pixel, WindowPoint{}, m_zoom));
}

void CViewZoom::SetZoom(ViewZoom zoom) { SetZoom(zoom, m_view.viewport()->rect().center()); }

// The picture position is worked out with the old m_zoom, before the overload below replaces it.
void CViewZoom::SetZoom(ViewZoom zoom, QPoint anchor) {
  const QPoint scroll = m_view.GetScrollPosition();
  SetZoom(
      zoom, anchor,
      QPointF(PicturePositionAt(anchor.x(), scroll.x(), m_zoom), PicturePositionAt(anchor.y(), scroll.y(), m_zoom)));
}

// Each zoom change ends here. The contents get their new size before the scroll, so that the
// position is applied to the new extent.
void CViewZoom::SetZoom(ViewZoom zoom, QPoint anchor, QPointF picture) {
  m_zoom = zoom;
  // OnWheel sets its anchor again after this call; after any other zoom change the old one no
  // longer holds.
  m_bWheelAnchor = false;
  m_view.Keyboard().Forget();
  const CLumbraDoc* doc = m_view.GetDocument();
  const CSize total = doc != nullptr ? doc->m_sizeDib : m_view.GetTotalSize();
  m_view.SetContentsSize(QSize(ClampToInt(ZoomedLength(total.cx, zoom)), ClampToInt(ZoomedLength(total.cy, zoom))));
  // At zoom 2/1, picture position 100.25 under client pixel 50 needs scroll 150. Position 10.25
  // would need -30, which becomes 0, so that point shows at client pixel 20 instead.
  m_view.ScrollToPosition(QPoint(ClampToInt(ScrollShowingAt(picture.x(), anchor.x(), zoom)),
                                 ClampToInt(ScrollShowingAt(picture.y(), anchor.y(), zoom))));
  m_view.viewport()->update();
  // The cursor may be still, but another picture pixel now lies under it.
  m_view.Magnifier()->Update(m_view.viewport()->mapFromGlobal(QCursor::pos()));
}

void CViewZoom::Start() {
  const CLumbraDoc* doc = m_view.GetDocument();
  ViewZoom zoom = kActualSize;
  if (doc != nullptr && doc->m_hDib && FitLargePictures(m_view.Context().app)) {
    const QSize client = m_view.viewport()->size();
    // A picture that fits both ways keeps Actual Size, as FitZoom could magnify it.
    if (doc->m_sizeDib.cx > client.width() || doc->m_sizeDib.cy > client.height()) {
      zoom = FitZoom(doc->m_sizeDib, client.width(), client.height());
    }
  }
  // The previous picture's zoom must not enter the position SetZoom computes. The scroll it
  // chooses is then overridden by the move to the top-left.
  m_zoom = kActualSize;
  SetZoom(zoom, QPoint());
  m_view.ScrollToPosition(QPoint());
}

void CViewZoom::OnViewZoomIn() { SetZoom(ZoomIn(m_zoom)); }

void CViewZoom::OnViewZoomOut() { SetZoom(ZoomOut(m_zoom)); }

void CViewZoom::OnViewActualSize() { SetZoom(kActualSize); }

void CViewZoom::OnViewFitWindow() {
  const CLumbraDoc* doc = m_view.GetDocument();
  if (doc == nullptr) return;
  // The fit leaves no scroll bars: it is measured without them.
  const QScrollBar* vertical = m_view.verticalScrollBar();
  const QScrollBar* horizontal = m_view.horizontalScrollBar();
  const QSize client = m_view.viewport()->size() + QSize(vertical->isVisible() ? vertical->width() : 0,
                                                         horizontal->isVisible() ? horizontal->height() : 0);
  // A 2000 x 1000 picture in an 800 x 600 area gets 2/5: the width fills 800 and the height takes
  // 400.
  SetZoom(FitZoom(doc->m_sizeDib, client.width(), client.height()), QPoint());
  m_view.ScrollToPosition(QPoint());
}

void CViewZoom::OnUpdateViewZoom(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = m_view.GetDocument();
  const bool picture = doc != nullptr && doc->m_hDib;
  bool can = picture;
  // At the last step ZoomIn returns the zoom it was given, which greys the command; ZoomOut does
  // the same at the other end. Actual Size and Fit in Window need only a picture.
  if (picture && pCmdUI->m_nID == ID_VIEW_ZOOM_IN) can = ZoomIn(m_zoom) != m_zoom;
  if (picture && pCmdUI->m_nID == ID_VIEW_ZOOM_OUT) can = ZoomOut(m_zoom) != m_zoom;
  pCmdUI->Enable(can ? TRUE : FALSE);
}

void CViewZoom::OnUpdateIndicatorZoom(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText(ZoomText(m_zoom).c_str());
}

bool CViewZoom::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CViewZoom> kCommands[] = {
      OnCommand<CViewZoom>(ID_VIEW_ZOOM_IN, &CViewZoom::OnViewZoomIn, &CViewZoom::OnUpdateViewZoom),
      OnCommand<CViewZoom>(ID_VIEW_ZOOM_OUT, &CViewZoom::OnViewZoomOut, &CViewZoom::OnUpdateViewZoom),
      OnCommand<CViewZoom>(ID_VIEW_ACTUAL_SIZE, &CViewZoom::OnViewActualSize, &CViewZoom::OnUpdateViewZoom),
      OnCommand<CViewZoom>(ID_VIEW_FIT_WINDOW, &CViewZoom::OnViewFitWindow, &CViewZoom::OnUpdateViewZoom),
      OnUpdateOnly<CViewZoom>(ID_INDICATOR_ZOOM, &CViewZoom::OnUpdateIndicatorZoom),
  };
  return DispatchCommand<CViewZoom>(this, kCommands, nID, pCmdUI);
}

bool CViewZoom::OnWheel(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return false;
  // Accepted before the checks below: with Ctrl held the wheel does not scroll, even when there is
  // nothing to zoom.
  event->accept();
  const CLumbraDoc* doc = m_view.GetDocument();
  if (doc == nullptr || !doc->m_hDib) return true;
  const int delta = event->angleDelta().y();
  // A purely sideways turn has no vertical part and would otherwise count as zooming out.
  if (delta == 0) return true;
  // One step per notch, around the picture point under the cursor.
  const QPoint anchor = event->position().toPoint();
  QPointF picture;
  if (m_bWheelAnchor && anchor == m_ptWheelClient) {
    // Reading the position afresh here would let the point drift after a step whose scroll was
    // clamped.
    picture = m_ptWheelPicture;
  } else {
    const QPoint scroll = m_view.GetScrollPosition();
    picture =
        QPointF(PicturePositionAt(anchor.x(), scroll.x(), m_zoom), PicturePositionAt(anchor.y(), scroll.y(), m_zoom));
  }
  SetZoom(delta > 0 ? ZoomIn(m_zoom) : ZoomOut(m_zoom), anchor, picture);
  // Stored only after SetZoom, which clears the flag.
  m_bWheelAnchor = true;
  m_ptWheelClient = anchor;
  m_ptWheelPicture = picture;
  return true;
}
