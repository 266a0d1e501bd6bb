#pragma once
// A scrolling window in the text mapping mode: one logical unit per device pixel, x to the right,
// y downwards, logical (0, 0) at the top-left of the scrolled contents. The total size is set by
// the view; page and line sizes default to a tenth of the total size and a tenth of a page.
// Painting hands OnDraw a painter in logical coordinates and the damaged area, so only what was
// exposed is drawn; scrolling moves what is already on screen and paints the strip that appears.

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

#include "platform/framework/types.h"

class QPainter;

class CScrollView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit CScrollView(QWidget* pParent = nullptr);
  ~CScrollView() override;

  // A page or line size of 0 (either way) takes its default.
  void SetScrollSizes(CSize sizeTotal, CSize sizePage = CSize(), CSize sizeLine = CSize());
  CSize GetTotalSize() const { return m_sizeTotal; }
  CSize GetPageSize() const { return m_sizePage; }
  CSize GetLineSize() const { return m_sizeLine; }
  // A zoomed view: the scrolled contents are `contents` device pixels (32 bits wide, unlike the
  // logical total), and the page and line steps their default tenths. Scroll positions, DPtoLP
  // and the painter of OnDraw are then in contents pixels.
  void SetContentsSize(QSize contents);
  QSize GetContentsSize() const { return m_contents; }
  // The logical point shown at the client area's top-left corner.
  QPoint GetScrollPosition() const;
  void ScrollToPosition(QPoint logical);

  // A client-area point in logical units; like every pixel position, 16 bits wide.
  CPoint DPtoLP(QPoint device) const;
  QRect LPtoDP(const QRect& logical) const;
  // Repaints a logical area later, or at once.
  void InvalidateLogical(const QRect& logical);
  void RepaintLogical(const QRect& logical);

 protected:
  // `dc` draws in logical units; `damaged` is the logical area to paint.
  virtual void OnDraw(QPainter& dc, const QRect& damaged) = 0;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBars();

  CSize m_sizeTotal;
  CSize m_sizePage;
  CSize m_sizeLine;
  QSize m_contents;
  QSize m_pageStep;
  QSize m_lineStep;
};
