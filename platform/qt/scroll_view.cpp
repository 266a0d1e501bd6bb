/*
 * Maps between the viewport and larger contents, with the two scroll bar values as the one record
 * of the scroll position. Setting the sizes or resizing the window recomputes the bars' ranges and
 * steps; painting and the coordinate conversions then read the position back from the bars.
 */
#include "platform/qt/scroll_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

CScrollView::CScrollView(QWidget* pParent) : QAbstractScrollArea(pParent) {}

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(CSize sizeTotal, CSize sizePage, CSize sizeLine) {
  m_sizeTotal = sizeTotal;
  // Defaults cascade in integer steps: a total of 640 gives a page of 64, and that page gives a
  // line of 6. The page must therefore be settled before the line.
  m_sizePage = CSize(Int16(sizePage.cx != 0 ? sizePage.cx : sizeTotal.cx / 10),
                     Int16(sizePage.cy != 0 ? sizePage.cy : sizeTotal.cy / 10));
  m_sizeLine = CSize(Int16(sizeLine.cx != 0 ? sizeLine.cx : m_sizePage.cx / 10),
                     Int16(sizeLine.cy != 0 ? sizeLine.cy : m_sizePage.cy / 10));
  m_contents = QSize(m_sizeTotal.cx, m_sizeTotal.cy);
  m_pageStep = QSize(m_sizePage.cx, m_sizePage.cy);
  m_lineStep = QSize(m_sizeLine.cx, m_sizeLine.cy);
  UpdateScrollBars();
}

void CScrollView::SetContentsSize(QSize contents) {
  // The logical sizes stay as they were, so GetTotalSize still reports the unzoomed total. A later
  // SetScrollSizes overwrites the contents size again.
  m_contents = contents;
  // Whole tenths, as the logical sizes take them.
  m_pageStep = QSize(contents.width() / 10, contents.height() / 10);
  m_lineStep = QSize(m_pageStep.width() / 10, m_pageStep.height() / 10);
  UpdateScrollBars();
}

void CScrollView::UpdateScrollBars() {
  const QSize client = viewport()->size();
  // A step of less than one pixel would not move at all.
  auto setUp = [](QScrollBar* bar, int total, int shown, int page, int line) {
    // Contents of 1000 in a client area of 300 scroll from 0 to 700; contents that fit get the
    // range 0 to 0.
    bar->setRange(0, std::max(0, total - shown));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(std::max(1, line));
  };
  setUp(horizontalScrollBar(), m_contents.width(), client.width(), m_pageStep.width(), m_lineStep.width());
  setUp(verticalScrollBar(), m_contents.height(), client.height(), m_pageStep.height(), m_lineStep.height());
}

QPoint CScrollView::GetScrollPosition() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CScrollView::ScrollToPosition(QPoint logical) {
  // The scroll bar clamps the value to its range, so a position beyond the end stops at the end.
  horizontalScrollBar()->setValue(logical.x());
  verticalScrollBar()->setValue(logical.y());
}

CPoint CScrollView::DPtoLP(QPoint device) const {
  // With the view scrolled to (100, 50), device point (10, 20) is logical (110, 70).
  const QPoint logical = device + GetScrollPosition();
  return CPoint::Wrap(logical.x(), logical.y());
}

QRect CScrollView::LPtoDP(const QRect& logical) const { return logical.translated(-GetScrollPosition()); }

void CScrollView::InvalidateLogical(const QRect& logical) { viewport()->update(LPtoDP(logical)); }

void CScrollView::RepaintLogical(const QRect& logical) { viewport()->repaint(LPtoDP(logical)); }

void CScrollView::paintEvent(QPaintEvent* event) {
  QPainter dc(viewport());
  const QPoint origin = GetScrollPosition();
  // The painter moves by minus the origin and the damaged rectangle by plus the origin, so both
  // describe the same pixels in contents coordinates.
  dc.translate(-origin);
  OnDraw(dc, event->rect().translated(origin));
}

void CScrollView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Scrolling down from 100 to 130 arrives as dy = -30: the pixels move up by 30 and Qt schedules a
// paint for the uncovered strip.
void CScrollView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }
