// The View menu's zoom: Zoom In, Zoom Out, Actual Size, Fit in Window, Ctrl + wheel around the
// cursor, and the zoom pane. Every window <-> picture conversion of the view is made here, with the
// core's one conversion (view/zoom.h).

#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "resources/resource.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/magnifier.h"
#include "view/qt/view_settings.h"

namespace {

WindowPoint ToWindow(QPoint p) { return {p.x(), p.y()}; }
QPoint ToQPoint(WindowPoint p) { return {p.x, p.y}; }

// Negative scroll positions become 0. The upper bound of half INT32_MAX lets two such values be
// added without overflowing int.
int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, INT32_MAX / 2)); }

}  // namespace

CPoint CLumbraView::ClientToPixel(QPoint client) const {
  return ::ClientToPixel(ToWindow(client), ToWindow(GetScrollPosition()), m_zoom);
}

QPoint CLumbraView::PixelToClient(CPoint pixel) const {
  return ToQPoint(::PixelToClient(pixel, ToWindow(GetScrollPosition()), m_zoom));
}

// With a scroll position of zero the result is in contents coordinates and does not change as the
// view scrolls.
QPoint CLumbraView::PixelToContents(CPoint pixel) const {
  return ToQPoint(::PixelToClient(pixel, WindowPoint{}, m_zoom));
}

// Reduced zooms show several picture pixels in one window pixel, so the way back is ambiguous: at
// 1/8, pixel 0 maps to window pixel 0, which maps back to pixel 4. While the point equals
// m_ptKeyClient, the stored pixel is returned instead.
CPoint CLumbraView::CursorPixelAt(QPoint client) const {
  if (m_bKeyPixel && client == m_ptKeyClient) return m_ptKeyPixel;
  return ClientToPixel(client);
}

void CLumbraView::SetZoom(ViewZoom zoom) { SetZoom(zoom, viewport()->rect().center()); }

// The picture point under the anchor is worked out with the old zoom and scroll position, before
// the overload below replaces m_zoom.
void CLumbraView::SetZoom(ViewZoom zoom, QPoint anchor) {
  const QPoint scroll = GetScrollPosition();
  SetZoom(
      zoom, anchor,
      QPointF(PicturePositionAt(anchor.x(), scroll.x(), m_zoom), PicturePositionAt(anchor.y(), scroll.y(), m_zoom)));
}

// Both other overloads end here. The contents size is set before scrolling, because the scroll
// range follows from it and the old range could cut the new position short. The two flags are
// cleared because their stored points were taken at the previous zoom. The magnifier comes last,
// since another pixel may now be under the cursor.
void CLumbraView::SetZoom(ViewZoom zoom, QPoint anchor, QPointF picture) {
  m_zoom = zoom;
  m_bWheelAnchor = false;
  m_bKeyPixel = false;
  const CLumbraDoc* doc = GetDocument();
  const CSize total = doc != nullptr ? doc->m_sizeDib : GetTotalSize();
  SetContentsSize(QSize(ClampToInt(ZoomedLength(total.cx, zoom)), ClampToInt(ZoomedLength(total.cy, zoom))));
  ScrollToPosition(QPoint(ClampToInt(ScrollShowingAt(picture.x(), anchor.x(), zoom)),
                          ClampToInt(ScrollShowingAt(picture.y(), anchor.y(), zoom))));
  viewport()->update();
  UpdateMagnifier(viewport()->mapFromGlobal(QCursor::pos()));
}

void CLumbraView::StartZoom() {
  const CLumbraDoc* doc = GetDocument();
  ViewZoom zoom = kActualSize;
  if (doc != nullptr && doc->m_hDib && FitLargePictures()) {
    const QSize client = viewport()->size();
    // Only a picture larger than the viewport is fitted. Without this test FitZoom would enlarge
    // small ones: 100 x 100 in 800 x 600 would open at 6/1.
    if (doc->m_sizeDib.cx > client.width() || doc->m_sizeDib.cy > client.height()) {
      zoom = FitZoom(doc->m_sizeDib, client.width(), client.height());
    }
  }
  m_zoom = kActualSize;
  SetZoom(zoom, QPoint());
  // Overrides the position SetZoom derived from the previous scroll position, so the picture
  // starts at its top-left corner.
  ScrollToPosition(QPoint());
}

void CLumbraView::OnViewZoomIn() { SetZoom(ZoomIn(m_zoom)); }

void CLumbraView::OnViewZoomOut() { SetZoom(ZoomOut(m_zoom)); }

void CLumbraView::OnViewActualSize() { SetZoom(kActualSize); }

void CLumbraView::OnViewFitWindow() {
  const CLumbraDoc* doc = GetDocument();
  if (doc == nullptr) return;
  // The fit leaves no scroll bars: it is measured without them.
  const QSize client =
      viewport()->size() + QSize(verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0,
                                 horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0);
  SetZoom(FitZoom(doc->m_sizeDib, client.width(), client.height()), QPoint());
  ScrollToPosition(QPoint());
}

void CLumbraView::OnUpdateViewZoom(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = GetDocument();
  const bool picture = doc != nullptr && doc->m_hDib;
  bool can = picture;
  // At the end of the steps ZoomIn and ZoomOut return their argument, so an equal result disables
  // the command. A fit below 1/8 likewise disables Zoom Out but not Zoom In.
  if (picture && pCmdUI->m_nID == ID_VIEW_ZOOM_IN) can = ZoomIn(m_zoom) != m_zoom;
  if (picture && pCmdUI->m_nID == ID_VIEW_ZOOM_OUT) can = ZoomOut(m_zoom) != m_zoom;
  pCmdUI->Enable(can ? TRUE : FALSE);
}

void CLumbraView::OnUpdateIndicatorZoom(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText(ZoomText(m_zoom).c_str());
}

void CLumbraView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    CScrollView::wheelEvent(event);
    return;
  }
  event->accept();
  const CLumbraDoc* doc = GetDocument();
  if (doc == nullptr || !doc->m_hDib) return;
  const int delta = event->angleDelta().y();
  // A purely horizontal wheel movement has no vertical delta, and would otherwise fall into the
  // zoom-out branch below.
  if (delta == 0) return;
  // One step per notch, around the picture point under the cursor.
  const QPoint anchor = event->position().toPoint();
  QPointF picture;
  // Further notches at the same window point reuse the first picture point. Recomputing it from a
  // scroll position that was rounded and clamped would let the picture drift, most of all after
  // zooming out until it no longer fills the window.
  if (m_bWheelAnchor && anchor == m_ptWheelClient) {
    picture = m_ptWheelPicture;
  } else {
    const QPoint scroll = GetScrollPosition();
    picture =
        QPointF(PicturePositionAt(anchor.x(), scroll.x(), m_zoom), PicturePositionAt(anchor.y(), scroll.y(), m_zoom));
  }
  SetZoom(delta > 0 ? ZoomIn(m_zoom) : ZoomOut(m_zoom), anchor, picture);
  // Must follow SetZoom, which clears the flag. A zoom change from elsewhere therefore ends the
  // run of notches.
  m_bWheelAnchor = true;
  m_ptWheelClient = anchor;
  m_ptWheelPicture = picture;
}

// The zoom is not recalculated here, so a fitted picture keeps its fraction when the window
// changes size.
void CLumbraView::resizeEvent(QResizeEvent* event) {
  CScrollView::resizeEvent(event);
  HideMagnifier();
}
