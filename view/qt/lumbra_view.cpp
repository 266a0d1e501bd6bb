#include "view/qt/lumbra_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <vector>

#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/framework/app_context.h"
#include "platform/qt/frame_wnd.h"
#include "resources/resource.h"
#include "view/markers.h"
#include "view/qt/magnifier.h"
#include "view/qt/position_display.h"
#include "view/qt/prompt_dlg.h"
#include "view/qt/view_cursors.h"

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// One-pixel pen lines, exactly the pixels the marker's runs name.
void DrawRuns(QPainter& dc, const std::vector<PixelRun>& runs, COLORREF colour) {
  const QColor pen = ToQColor(colour);
  for (const PixelRun& run : runs) {
    dc.fillRect(QRect(run.x, run.y, run.vertical ? 1 : run.length, run.vertical ? run.length : 1), pen);
  }
}

}  // namespace

// Lines end one short of x+10 and y+10, the circle stays inside (x-8, y-8, x+8, y+8).
QRect CalibrationMarkerBounds(QPoint centre) { return QRect(centre.x() - 10, centre.y() - 10, 20, 20); }

QRect PointMarkerBounds(QPoint centre) { return QRect(centre.x() - 8, centre.y() - 8, 17, 17); }

CLumbraView::CLumbraView(QWidget* pParent) : CScrollView(pParent) {
  // Hidden until a switch of its own puts it beside the cursor; every handler may reach it.
  m_pMagnifier = new CMagnifier(*this);
  setObjectName(QStringLiteral("view"));
  setFrameShape(QFrame::NoFrame);
  // The window's background is the menu colour, white on the classic desktop.
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // Moves without a button pressed feed the coordinate read-out.
  viewport()->setMouseTracking(true);
  // The arrow keys, Space and Enter work in the view.
  setFocusPolicy(Qt::StrongFocus);
  OnSetCursor();
}

CLumbraView::~CLumbraView() = default;

CLumbraDoc* CLumbraView::GetDocument() const { return static_cast<CLumbraDoc*>(CView::GetDocument()); }

AppContext& CLumbraView::Context() const {
  const CDocument* doc = CView::GetDocument();
  return doc != nullptr ? doc->Context() : AfxGetContext();
}

CFrameWnd* CLumbraView::GetParentFrame() const { return dynamic_cast<CFrameWnd*>(window()); }

void CLumbraView::OnUpdate(CView* /*pSender*/, LPARAM lHint, void* /*pHint*/) {
  viewport()->update();
  if (lHint == HINT_REPAINT) return;
  m_bOriginSet = FALSE;
  m_bXLimitSet = FALSE;
  m_bYLimitSet = FALSE;
  m_bCentroidMode = FALSE;
  m_bAutoLineMode = FALSE;
  m_bFollowMode = FALSE;
  // Without a picture (after New) there is nothing to calibrate: the prompt of the picture just
  // dropped goes with it. A new picture brings its own prompt.
  if (const CLumbraDoc* doc = GetDocument(); doc == nullptr || !doc->m_hDib) DestroyPrompt();
  // The last position read out belongs to the calibration just cleared.
  if (auto* display = dynamic_cast<IPositionDisplay*>(GetParentFrame())) display->ResetPosition();
  // Any other hint may bring a new block: its display copy is made when it is first painted.
  m_picture.Reset();
  m_keyboard.Forget();
  m_inkMap.Forget();
  if (const CLumbraDoc* doc = GetDocument()) SetScrollSizes(doc->m_sizeDib);
  m_zoom.Start();
  RealizeDibPalette();
  OnSetCursor();
}

void CLumbraView::OnDraw(QPainter& dc, const QRect& damaged) {
  CLumbraDoc* doc = GetDocument();
  if (doc == nullptr) return;
  if (doc->m_hDib && !m_inkMap.Draw(dc, damaged)) {
    const int width = static_cast<std::int16_t>(ImageWidth(doc->m_hDib));
    const int height = static_cast<std::int16_t>(ImageHeight(doc->m_hDib));
    const CRect rect{0, 0, width, height};
    if (m_zoom.Zoom() == kActualSize) {
      DrawDib(dc, rect, doc->m_hDib, rect, doc->m_pPalette.get(), m_picture, damaged);
    } else {
      m_picture.DrawZoomed(dc, doc->m_hDib, m_zoom.Zoom(), damaged);
    }
  }
  auto calibration = [&](CPoint pt) { return CalibrationMarkerBounds(m_zoom.PixelToContents(pt)).intersects(damaged); };
  if (m_bOriginSet && calibration(doc->m_ptOrigin)) DrawOriginMarker(dc);
  if (m_bXLimitSet && calibration(doc->m_ptXLimit)) DrawXLimitMarker(dc);
  if (m_bYLimitSet && calibration(doc->m_ptYLimit)) DrawYLimitMarker(dc);
  // The other curves under the current one, whose markers are drawn as they always were.
  m_curves.DrawOtherCurves(dc, damaged);
  const int points = doc->m_xValues.GetSize();
  for (int i = 0; i < points && i < doc->m_pixelPositions.GetSize(); ++i) {
    const CPoint pt = doc->m_pixelPositions.GetAt(i);
    if (PointMarkerBounds(m_zoom.PixelToContents(pt)).intersects(damaged)) DrawPointMarker(dc, pt);
  }
  m_findAxes.Draw(dc, damaged);
}

void CLumbraView::RealizeDibPalette() {
  const CLumbraDoc* doc = GetDocument();
  if (doc == nullptr || !doc->m_hDib || doc->m_pPalette == nullptr) return;
  // Every display here shows true colour: the picture's colours come straight from its table.
}

void CLumbraView::DrawOriginMarker(QPainter& dc) { DrawCalibrationMarker(dc, GetDocument()->m_ptOrigin); }
void CLumbraView::DrawXLimitMarker(QPainter& dc) { DrawCalibrationMarker(dc, GetDocument()->m_ptXLimit); }
void CLumbraView::DrawYLimitMarker(QPainter& dc) { DrawCalibrationMarker(dc, GetDocument()->m_ptYLimit); }

// Markers keep their screen size: drawn around the screen pixel at the centre of their pixel.
void CLumbraView::DrawCalibrationMarker(QPainter& dc, CPoint pt) {
  dc.save();
  dc.translate(m_zoom.PixelToContents(pt));
  DrawRuns(dc, CalibrationMarkerRuns(CPoint()), kCalibrationMarkerColor);
  dc.restore();
}

void CLumbraView::DrawPointMarker(QPainter& dc, CPoint pt) {
  dc.save();
  dc.translate(m_zoom.PixelToContents(pt));
  DrawRuns(dc, PointMarkerRuns(CPoint()), kPointMarkerColor);
  dc.restore();
}

void CLumbraView::ShowMarker(const QRect& bounds) { RepaintLogical(bounds); }

void CLumbraView::OnSetCursor() {
  // Follow Curve shares Auto Line's cursor: both take a whole curve from one click.
  const UINT cursor = m_bCentroidMode ? IDC_CENTROID : (m_bAutoLineMode || m_bFollowMode) ? IDC_AUTOLINE : 0;
  viewport()->setCursor(LoadViewCursor(cursor));
}

void CLumbraView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    OnRButtonDown(event->position().toPoint());
    event->accept();
    return;
  }
  CScrollView::mousePressEvent(event);
}

void CLumbraView::mouseMoveEvent(QMouseEvent* event) {
  OnMouseMove(event->position().toPoint());
  CScrollView::mouseMoveEvent(event);
}

void CLumbraView::wheelEvent(QWheelEvent* event) {
  if (!m_zoom.OnWheel(event)) CScrollView::wheelEvent(event);
}

void CLumbraView::keyPressEvent(QKeyEvent* event) {
  if (!m_keyboard.OnKeyPress(event)) CScrollView::keyPressEvent(event);
}

void CLumbraView::leaveEvent(QEvent* event) {
  m_pMagnifier->hide();
  CScrollView::leaveEvent(event);
}

void CLumbraView::resizeEvent(QResizeEvent* event) {
  CScrollView::resizeEvent(event);
  m_pMagnifier->hide();
}
