/*
 * Draws and edits a table of text cells whose state is read and written through named properties.
 * A change to size, position or layout goes through UpdateScrollBars, which copies the grid's own
 * top row and left column into the bars; the bars never set them directly. A user's scroll action
 * instead becomes a scroll code, is offered to a filter and, if not taken, moves the view. Keys
 * and clicks meet in MoveCurrent, which sets the current cell or stretches the selection and then
 * scrolls it into view. Painting and hit testing share VisibleSpans, so a click finds the cell
 * that was drawn there.
 */
#include "grid/grid_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "platform/framework/scroll_codes.h"

// Properties (numbers are 32-bit; rows and columns count from 0):
//   Rows, Cols              size of the grid; Rows > FixedRows, Cols > FixedCols
//   Row, Col                the current cell, which Text reads and writes
//   Text                    the current cell's text (string)
//   SelStartRow, SelEndRow, SelStartCol, SelEndCol   the selected block
//   TopRow, LeftCol         first scrolling row and column shown
//   FixedRows, FixedCols    rows and columns that do not scroll (0 unless set)
//   RowHeight(i), ColWidth(i)  in twips (1/1440 inch)
//   Width, Height           the control's size in pixels (read only)
//   ScrollBars              0 none, 1 horizontal, 2 vertical, 3 both (shown when needed)
// Event: "DBLCLICK" (no arguments) for a double click on a cell; "KEYDOWN" (key, shift state)
// and "KEYPRESS" (character) for keys.

namespace {

// Enough for any table typed by hand; protects against a runaway "Rows" value.
constexpr long kMostCells = 4'000'000;
constexpr int kCellMargin = 3;  // pixels between a cell's edge and its text
constexpr long kDefaultColWidthTwips = 1200;

// Turns a Qt slider action into the scroll code that the filter and DefaultScroll work with. Both
// bars share the vertical names, so SB_LINEUP also means one column to the left.
int ScrollCodeFor(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
      return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
      return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
      return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
      return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
      return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
      return SB_THUMBTRACK;
    default:
      // Marks an action without a scroll code; the caller drops it before it reaches the filter.
      return -1;
  }
}

}  // namespace

// Sizes the three tables to the default row and column counts, which must agree before any
// property is read. The row height comes from the font and is kept in twips: a 16 pixel font with
// both margins is 22 pixels, which at 96 dpi gives 22 * 1440 / 96 = 330.
CGridWidget::CGridWidget(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setObjectName(QStringLiteral("grid"));
  viewport()->setBackgroundRole(QPalette::Base);
  const long rowTwips = static_cast<long>(fontMetrics().height() + 2 * kCellMargin) * 1440 / std::max(1, logicalDpiY());
  m_rowHeights.assign(static_cast<std::size_t>(m_rows), rowTwips);
  m_colWidths.assign(static_cast<std::size_t>(m_cols), kDefaultColWidthTwips);
  m_text.assign(static_cast<std::size_t>(m_rows), std::vector<std::string>(static_cast<std::size_t>(m_cols)));

  // The connection is to actionTriggered, which only user-style actions emit. The setValue calls
  // in UpdateScrollBars do not emit it, so a scroll made by the program does not come back here as
  // a new request.
  for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
    QScrollBar* bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, orientation](int action) {
      const int code = ScrollCodeFor(action);
      if (code < 0) return;
      // Must be read before the bar is put back below: for a dragged thumb this is the row or
      // column asked for, and it is lost once the slider position is reset.
      const int position = bar->sliderPosition();
      // The bar moves only when the grid scrolls: undo its own step first.
      bar->setSliderPosition(orientation == Qt::Vertical ? m_topRow : m_leftCol);
      Scroll(orientation, code, position);
    });
  }
  UpdateScrollBars();
}

CGridWidget::~CGridWidget() = default;

// Names are matched exactly, and the index counts only for RowHeight and ColWidth. An unknown name
// or an index outside the table returns false and leaves value untouched.
bool CGridWidget::GetNumProperty(std::string_view name, int index, long& value) const {
  if (name == "Rows")
    value = m_rows;
  else if (name == "Cols")
    value = m_cols;
  else if (name == "Row")
    value = m_row;
  else if (name == "Col")
    value = m_col;
  else if (name == "SelStartRow")
    value = m_selStartRow;
  else if (name == "SelEndRow")
    value = m_selEndRow;
  else if (name == "SelStartCol")
    value = m_selStartCol;
  else if (name == "SelEndCol")
    value = m_selEndCol;
  else if (name == "TopRow")
    value = m_topRow;
  else if (name == "LeftCol")
    value = m_leftCol;
  else if (name == "FixedRows")
    value = m_fixedRows;
  else if (name == "FixedCols")
    value = m_fixedCols;
  else if (name == "Width")
    value = width();
  else if (name == "Height")
    value = height();
  else if (name == "ScrollBars")
    value = m_scrollBars;
  else if (name == "RowHeight" && index >= 0 && index < m_rows)
    value = m_rowHeights[static_cast<std::size_t>(index)];
  else if (name == "ColWidth" && index >= 0 && index < m_cols)
    value = m_colWidths[static_cast<std::size_t>(index)];
  else
    return false;
  return true;
}

// Checks the value against the present table before anything is changed, so a refused call returns
// false with the grid as it was. Out-of-range positions are refused here, not clamped as they are
// for user input.
bool CGridWidget::SetNumProperty(std::string_view name, int index, long value) {
  auto inRows = [this](long v) { return v >= 0 && v < m_rows; };
  auto inCols = [this](long v) { return v >= 0 && v < m_cols; };
  // Keeps the narrowing from wrapping where long has 64 bits: 4294967297 would otherwise become 1.
  // The range checks below still use the unclamped value, so such a number is refused and not
  // stored as the limit.
  const int v = static_cast<int>(std::clamp<long>(value, -1, 0x7FFFFFFF));
  // The current cell and the selection leave the bars as they are: the table logic sets them for
  // every cell it reads or writes, so they must cost nothing that grows with the table.
  bool barsChange = true;
  if (name == "Rows") {
    // The lower bound leaves at least one scrolling row, which the clamps to m_fixedRows and
    // m_rows - 1 rely on, and keeps m_rows from reaching 0 as a divisor in the Cols check.
    // Dividing avoids overflow in rows times columns: with 3 columns up to 1333333 rows are
    // accepted.
    if (value <= m_fixedRows || value > kMostCells / m_cols) return false;
    SetRows(v);
  } else if (name == "Cols") {
    if (value <= m_fixedCols || value > kMostCells / m_rows) return false;
    SetCols(v);
  } else if (name == "Row") {
    if (!inRows(value)) return false;
    m_row = v;
    barsChange = false;
  } else if (name == "Col") {
    if (!inCols(value)) return false;
    m_col = v;
    barsChange = false;
  } else if (name == "SelStartRow" || name == "SelEndRow") {
    if (!inRows(value)) return false;
    (name == "SelStartRow" ? m_selStartRow : m_selEndRow) = v;
    barsChange = false;
  } else if (name == "SelStartCol" || name == "SelEndCol") {
    if (!inCols(value)) return false;
    (name == "SelStartCol" ? m_selStartCol : m_selEndCol) = v;
    barsChange = false;
  } else if (name == "TopRow") {
    if (value < m_fixedRows || value >= m_rows) return false;
    SetTopRow(v);
  } else if (name == "LeftCol") {
    if (value < m_fixedCols || value >= m_cols) return false;
    SetLeftCol(v);
  } else if (name == "FixedRows") {
    // At least one row must still scroll. The top row is pushed down when the fixed rows grow over
    // it, but is not pulled back when they shrink; the current cell and the selection stay where
    // they are.
    if (value < 0 || value >= m_rows) return false;
    m_fixedRows = v;
    m_topRow = std::max(m_topRow, m_fixedRows);
  } else if (name == "FixedCols") {
    if (value < 0 || value >= m_cols) return false;
    m_fixedCols = v;
    m_leftCol = std::max(m_leftCol, m_fixedCols);
  } else if (name == "RowHeight") {
    if (index < 0 || index >= m_rows || value < 0) return false;
    long& height = m_rowHeights[static_cast<std::size_t>(index)];
    // Adjusts the cached sum by the difference, so setting one height does not add up the whole
    // table again. It has to run before the old height is overwritten: at 96 dpi a change from 240
    // to 480 twips adds 32 - 16 = 16 pixels. A stale sum is left alone, as TotalPixels will take
    // it afresh.
    if (m_rowPixels.dpi == logicalDpiY()) m_rowPixels.pixels += PixelsFromTwipsY(value) - PixelsFromTwipsY(height);
    height = value;
  } else if (name == "ColWidth") {
    if (index < 0 || index >= m_cols || value < 0) return false;
    long& width = m_colWidths[static_cast<std::size_t>(index)];
    if (m_colPixels.dpi == logicalDpiX()) m_colPixels.pixels += PixelsFromTwipsX(value) - PixelsFromTwipsX(width);
    width = value;
  } else if (name == "ScrollBars") {
    if (value < 0 || value > 3) return false;
    m_scrollBars = v;
  } else {
    return false;
  }
  if (barsChange) UpdateScrollBars();
  viewport()->update();
  return true;
}

// Text has no index of its own: it refers to the cell chosen by Row and Col, so a caller sets
// those first. The setters and clamps keep that cell inside m_text.
bool CGridWidget::GetStrProperty(std::string_view name, int /*index*/, std::string& value) const {
  if (name != "Text") return false;
  value = m_text[static_cast<std::size_t>(m_row)][static_cast<std::size_t>(m_col)];
  return true;
}

bool CGridWidget::SetStrProperty(std::string_view name, int /*index*/, std::string_view value) {
  if (name != "Text") return false;
  m_text[static_cast<std::size_t>(m_row)][static_cast<std::size_t>(m_col)] = std::string(value);
  viewport()->update();
  return true;
}

// Rows that remain keep their text and height, and those cut off lose theirs. Added rows are empty
// and take the height of the last row. The caller has checked that rows is greater than
// m_fixedRows, so pulling the top row back to rows - 1 cannot move it into the fixed ones.
void CGridWidget::SetRows(int rows) {
  m_rowHeights.resize(static_cast<std::size_t>(rows), m_rowHeights.empty() ? 240 : m_rowHeights.back());
  m_rowPixels.dpi = 0;
  m_text.resize(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(m_cols)));
  m_rows = rows;
  auto clampRow = [rows](int& r) { r = std::min(r, rows - 1); };
  for (int* r : {&m_row, &m_selStartRow, &m_selEndRow, &m_topRow}) clampRow(*r);
}

// Resizes every row's cells so that each has exactly cols of them, which the unchecked indexing
// elsewhere depends on. Unlike added rows, added columns get the default width and not that of
// their neighbour.
void CGridWidget::SetCols(int cols) {
  m_colWidths.resize(static_cast<std::size_t>(cols), kDefaultColWidthTwips);
  m_colPixels.dpi = 0;
  for (auto& row : m_text) row.resize(static_cast<std::size_t>(cols));
  m_cols = cols;
  auto clampCol = [cols](int& c) { c = std::min(c, cols - 1); };
  for (int* c : {&m_col, &m_selStartCol, &m_selEndCol, &m_leftCol}) clampCol(*c);
}

// Works from a mutable cache so that const callers can refresh it. UpdateScrollBars asks for both
// totals each time the view scrolls, and without the cache every step would walk all rows and
// columns.
long CGridWidget::TotalPixels(Qt::Orientation orientation) const {
  const bool rows = orientation == Qt::Vertical;
  PixelTotal& total = rows ? m_rowPixels : m_colPixels;
  const int dpi = rows ? logicalDpiY() : logicalDpiX();
  // Each size is truncated to pixels on its own, as the cells are drawn. The sum follows every
  // size set at the same resolution; it is taken afresh after a resize of the table or a change of
  // the screen's resolution (dpi 0 marks it stale).
  if (total.dpi != dpi) {
    total.pixels = 0;
    for (long size : rows ? m_rowHeights : m_colWidths)
      total.pixels += rows ? PixelsFromTwipsY(size) : PixelsFromTwipsX(size);
    total.dpi = dpi;
  }
  return total.pixels;
}

// The multiplication comes first, as dividing first would lose most of the size. The result is cut
// down to whole pixels: at 96 dpi 1200 twips give 80, and 250 twips give 16 rather than 16.67.
int CGridWidget::PixelsFromTwipsX(long twips) const { return static_cast<int>(twips * logicalDpiX() / 1440); }
int CGridWidget::PixelsFromTwipsY(long twips) const { return static_cast<int>(twips * logicalDpiY() / 1440); }

// The fixed rows use up height first but are not counted. A row that ends exactly at the lower
// edge counts as visible. With one fixed row, all rows 20 pixels high and a view of 70, the rows
// end at 40, 60 and 80, so the result is 2. It can be 0, so callers that need a step raise it to
// 1.
int CGridWidget::FullyVisibleRows() const {
  int y = 0;
  for (int r = 0; r < m_fixedRows; ++r) y += RowHeightPx(r);
  int count = 0;
  for (int r = m_topRow; r < m_rows; ++r) {
    y += RowHeightPx(r);
    if (y > viewport()->height()) break;
    ++count;
  }
  return count;
}

// Walks upwards from the row above the top one, because rows may differ in height and the count
// visible now need not fit the page before. Moving up by this count shows those rows whole,
// without skipping any. At the first scrolling row it returns 0.
int CGridWidget::RowsAbove() const {
  int y = 0;
  for (int r = 0; r < m_fixedRows; ++r) y += RowHeightPx(r);
  int count = 0;
  for (int r = m_topRow - 1; r >= m_fixedRows; --r) {
    y += RowHeightPx(r);
    if (y > viewport()->height()) break;
    ++count;
  }
  return count;
}

int CGridWidget::FullyVisibleCols() const {
  int x = 0;
  for (int c = 0; c < m_fixedCols; ++c) x += ColWidthPx(c);
  int count = 0;
  for (int c = m_leftCol; c < m_cols; ++c) {
    x += ColWidthPx(c);
    if (x > viewport()->width()) break;
    ++count;
  }
  return count;
}

// Lays out one direction from pixel 0, with the scrolling part starting where the fixed part ends.
// With one fixed row, top row 5, heights of 20 and a view of 50, the spans are row 0 at 0, row 5
// at 20 and row 6 at 40. The last span may reach past the view, since only its start is tested.
std::vector<CGridWidget::Span> CGridWidget::VisibleSpans(Qt::Orientation orientation) const {
  const bool rows = orientation == Qt::Vertical;
  const int count = rows ? m_rows : m_cols;
  const int fixed = rows ? m_fixedRows : m_fixedCols;
  const int first = rows ? m_topRow : m_leftCol;
  const int limit = rows ? viewport()->height() : viewport()->width();
  std::vector<Span> spans;
  int start = 0;
  auto add = [&](int index) {
    const int size = rows ? RowHeightPx(index) : ColWidthPx(index);
    spans.push_back({index, start, size});
    start += size;
  };
  for (int i = 0; i < fixed && start < limit; ++i) add(i);
  for (int i = first; i < count && start < limit; ++i) add(i);
  return spans;
}

QRect CGridWidget::CellRect(int row, int col) const {
  auto find = [](const std::vector<Span>& spans, int index) -> const Span* {
    for (const Span& span : spans) {
      if (span.index == index) return &span;
    }
    return nullptr;
  };
  const std::vector<Span> rows = VisibleSpans(Qt::Vertical);
  const std::vector<Span> cols = VisibleSpans(Qt::Horizontal);
  const Span* r = find(rows, row);
  const Span* c = find(cols, col);
  return r != nullptr && c != nullptr ? QRect(c->start, r->start, c->size, r->size) : QRect();
}

// Each span includes its start and excludes its end, so a pixel on a border belongs to one cell
// only and a row or column of size 0 is never hit. A point past the last cell gives no result.
// Fixed cells are returned too, and callers decide whether to accept them.
std::optional<CGridWidget::Cell> CGridWidget::CellAt(const QPoint& pos) const {
  auto find = [](const std::vector<Span>& spans, int p) -> std::optional<int> {
    for (const Span& span : spans) {
      if (p >= span.start && p < span.start + span.size) return span.index;
    }
    return std::nullopt;
  };
  const std::optional<int> row = find(VisibleSpans(Qt::Vertical), pos.y());
  const std::optional<int> col = find(VisibleSpans(Qt::Horizontal), pos.x());
  if (!row || !col) return std::nullopt;
  return Cell{*row, *col};
}

void CGridWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  const QPalette& pal = palette();
  painter.fillRect(viewport()->rect(), pal.color(QPalette::Base));
  // The ends are put in order first, because SelStartRow and SelEndRow are set separately and may
  // arrive reversed.
  const int rowLow = std::min(m_selStartRow, m_selEndRow), rowHigh = std::max(m_selStartRow, m_selEndRow);
  const int colLow = std::min(m_selStartCol, m_selEndCol), colHigh = std::max(m_selStartCol, m_selEndCol);
  // A selection of the current cell alone shows as the focus frame only.
  const bool blockSelected = rowLow != rowHigh || colLow != colHigh || rowLow != m_row || colLow != m_col;

  const std::vector<Span> cols = VisibleSpans(Qt::Horizontal);
  for (const Span& row : VisibleSpans(Qt::Vertical)) {
    const int r = row.index;
    for (const Span& col : cols) {
      const int c = col.index;
      const QRect cell(col.start, row.start, col.size, row.size);
      const bool fixed = r < m_fixedRows || c < m_fixedCols;
      const bool selected = blockSelected && !fixed && r >= rowLow && r <= rowHigh && c >= colLow && c <= colHigh;
      // Fixed cells keep their button colour even when the selected block covers their row or
      // column.
      const QColor background = fixed      ? pal.color(QPalette::Button)
                                : selected ? pal.color(QPalette::Highlight)
                                           : pal.color(QPalette::Base);
      painter.fillRect(cell, background);
      // The lines lie on the cell's own last row and column of pixels, so the neighbour's
      // background, which starts one pixel further, does not paint over them. They come after the
      // fill for the same reason.
      painter.setPen(pal.color(QPalette::Mid));
      painter.drawLine(cell.bottomLeft(), cell.bottomRight());
      painter.drawLine(cell.topRight(), cell.bottomRight());
      painter.setPen(fixed      ? pal.color(QPalette::ButtonText)
                     : selected ? pal.color(QPalette::HighlightedText)
                                : pal.color(QPalette::Text));
      // The stored bytes are decoded as UTF-8. The margin keeps the text off the cell's sides, and
      // the bottom is raised by one pixel to clear the line.
      painter.drawText(cell.adjusted(kCellMargin, 0, -kCellMargin, -1),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QString::fromStdString(m_text[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      if (r == m_row && c == m_col) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = cell.adjusted(1, 1, -2, -2);
        option.backgroundColor = background;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        // Without keyboard focus a plain outline in the text colour is added, so that the current
        // cell can still be found.
        if (!hasFocus()) painter.drawRect(cell.adjusted(1, 1, -2, -2));
      }
    }
  }
}

void CGridWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// The position shown comes from m_topRow and m_leftCol, not from the bars, so a changed bar value
// needs only a repaint and no shifting of pixels.
void CGridWidget::scrollContentsBy(int /*dx*/, int /*dy*/) { viewport()->update(); }

void CGridWidget::UpdateScrollBars() {
  // Changing a bar policy below can resize the viewport, which calls resizeEvent and so this
  // method again. The flag stops that inner call, and the outer one goes on to finish with the new
  // size.
  if (m_bUpdatingBars) return;
  m_bUpdatingBars = true;
  const long totalHeight = TotalPixels(Qt::Vertical);
  const long totalWidth = TotalPixels(Qt::Horizontal);
  // A bar shows when the cells do not fit (or the view is scrolled); each bar takes room from
  // the other direction, so the second decision may bring in the first bar after all.
  const QRect inside = contentsRect();
  const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // ScrollBars is used as two bits, 1 for horizontal and 2 for vertical, so 3 allows both.
  const bool verticalAllowed = (m_scrollBars & 2) != 0;
  const bool horizontalAllowed = (m_scrollBars & 1) != 0;
  auto needVertical = [&](int height) { return verticalAllowed && (totalHeight > height || m_topRow > m_fixedRows); };
  auto needHorizontal = [&](int width) { return horizontalAllowed && (totalWidth > width || m_leftCol > m_fixedCols); };
  // The size tested is that of the whole inside, not of the viewport, which already depends on the
  // bars now shown. With 100 pixels of height, 90 of rows and a bar of 16, no vertical bar is
  // needed at first; if the columns need a bar, 90 no longer fits in 84 and the vertical one
  // appears too.
  bool vertical = needVertical(inside.height());
  const bool horizontal = needHorizontal(inside.width() - (vertical ? barWidth : 0));
  if (horizontal && !vertical) vertical = needVertical(inside.height() - barWidth);
  // Setting a policy lays the bars out again even when it is the same one.
  const Qt::ScrollBarPolicy verticalPolicy = vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  const Qt::ScrollBarPolicy horizontalPolicy = horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (verticalScrollBarPolicy() != verticalPolicy) setVerticalScrollBarPolicy(verticalPolicy);
  if (horizontalScrollBarPolicy() != horizontalPolicy) setHorizontalScrollBarPolicy(horizontalPolicy);

  // The bars count whole rows and columns.
  verticalScrollBar()->setRange(m_fixedRows, vertical ? m_rows - 1 : m_fixedRows);
  verticalScrollBar()->setPageStep(std::max(1, FullyVisibleRows()));
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setValue(m_topRow);
  horizontalScrollBar()->setRange(m_fixedCols, horizontal ? m_cols - 1 : m_fixedCols);
  horizontalScrollBar()->setPageStep(std::max(1, FullyVisibleCols()));
  horizontalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setValue(m_leftCol);
  m_bUpdatingBars = false;
}

// Clamps to the scrolling rows, so callers may pass a target beyond either end. The new top row
// must be stored before UpdateScrollBars, which uses it both to decide whether a bar is needed and
// as the bar's value.
void CGridWidget::SetTopRow(int row) {
  m_topRow = std::clamp(row, m_fixedRows, m_rows - 1);
  UpdateScrollBars();
  viewport()->update();
}

void CGridWidget::SetLeftCol(int col) {
  m_leftCol = std::clamp(col, m_fixedCols, m_cols - 1);
  UpdateScrollBars();
  viewport()->update();
}

// A filter that returns true has dealt with the request and the grid does nothing more.
// DefaultScroll does not ask the filter, so a filter can call it to do the usual scroll without
// coming back to itself.
void CGridWidget::Scroll(Qt::Orientation orientation, int code, int position) {
  if (m_scrollFilter && m_scrollFilter(orientation, code, position)) return;
  DefaultScroll(orientation, code, position);
}

// Works out the new first row or column and leaves the limits to SetTopRow and SetLeftCol. Only
// the two thumb codes use position. With top row 10 and 5 rows fully visible, a page down goes to
// 15, the first row that was not wholly shown. An unknown code scrolls nothing.
void CGridWidget::DefaultScroll(Qt::Orientation orientation, int code, int position) {
  const bool vertical = orientation == Qt::Vertical;
  const int current = vertical ? m_topRow : m_leftCol;
  const int page = std::max(1, vertical ? FullyVisibleRows() : FullyVisibleCols());
  const int first = vertical ? m_fixedRows : m_fixedCols;
  const int last = (vertical ? m_rows : m_cols) - 1;
  int target = current;
  switch (code) {
    case SB_LINEUP:
      target = current - 1;
      break;
    case SB_LINEDOWN:
      target = current + 1;
      break;
    case SB_PAGEUP:
      target = current - std::max(1, vertical ? RowsAbove() : page);
      break;
    case SB_PAGEDOWN:
      target = current + page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      target = position;
      break;
    case SB_TOP:
      target = first;
      break;
    case SB_BOTTOM:
      target = last;
      break;
    default:
      return;
  }
  if (vertical) {
    SetTopRow(target);
  } else {
    SetLeftCol(target);
  }
}

void CGridWidget::EnsureVisible(int row, int col) {
  // Fixed rows do not scroll, so they need no move. A row above the view becomes the top row; one
  // below is approached a single row at a time, because the number that fits changes with the
  // heights at the top. A row taller than the view ends the loop once it is the top row itself.
  if (row >= m_fixedRows) {
    if (row < m_topRow) {
      SetTopRow(row);
    } else {
      while (m_topRow < row && row >= m_topRow + std::max(1, FullyVisibleRows())) SetTopRow(m_topRow + 1);
    }
  }
  if (col >= m_fixedCols) {
    if (col < m_leftCol) {
      SetLeftCol(col);
    } else {
      while (m_leftCol < col && col >= m_leftCol + std::max(1, FullyVisibleCols())) SetLeftCol(m_leftCol + 1);
    }
  }
}

void CGridWidget::MoveCurrent(int row, int col, bool extend) {
  // Keeps the current cell and the far corner out of the fixed part. The limits are in order
  // because the setters leave at least one scrolling row and column.
  row = std::clamp(row, m_fixedRows, m_rows - 1);
  col = std::clamp(col, m_fixedCols, m_cols - 1);
  if (extend) {
    // The current cell stays where the selection began; the far corner follows the user.
    m_selStartRow = std::min(m_row, row);
    // The block is stored in ascending order whichever way the user goes: with the current row at
    // 4 and a move to 2, it runs from 2 to 4 and m_row stays 4.
    m_selEndRow = std::max(m_row, row);
    m_selStartCol = std::min(m_col, col);
    m_selEndCol = std::max(m_col, col);
  } else {
    m_row = m_selStartRow = m_selEndRow = row;
    m_col = m_selStartCol = m_selEndCol = col;
  }
  EnsureVisible(row, col);
  viewport()->update();
}

void CGridWidget::keyPressEvent(QKeyEvent* event) {
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  // The events go out before the key is acted on, and the current cell and selection are read only
  // afterwards, so changes made by the handler are taken into account.
  Emit("KEYDOWN", {static_cast<long>(event->key()), shift ? 1L : 0L});
  if (!event->text().isEmpty() && event->text().at(0).isPrint())
    Emit("KEYPRESS", {static_cast<long>(event->text().at(0).unicode())});

  // With Shift the keys move the selection's far corner (the current cell is the other one),
  // else the current cell itself.
  const int rowLow = std::min(m_selStartRow, m_selEndRow), rowHigh = std::max(m_selStartRow, m_selEndRow);
  const int colLow = std::min(m_selStartCol, m_selEndCol), colHigh = std::max(m_selStartCol, m_selEndCol);
  // Finds the corner opposite the current cell. With the current row at 3 and a selection from 3
  // to 5 the far row is 5, and Down extends it to 6; with a selection from 1 to 3 it is 1, and
  // Down shrinks the block to 2.
  int row = !shift ? m_row : rowLow == m_row ? rowHigh : rowLow;
  int col = !shift ? m_col : colLow == m_col ? colHigh : colLow;
  switch (event->key()) {
    case Qt::Key_Up:
      --row;
      break;
    case Qt::Key_Down:
      ++row;
      break;
    case Qt::Key_Left:
      --col;
      break;
    case Qt::Key_Right:
      ++col;
      break;
    case Qt::Key_PageUp: {
      // The step is taken before SetTopRow, as it depends on the present top row. View and cell
      // move by the same number of rows, and each is clamped on its own near the ends of the
      // table.
      const int page = std::max(1, RowsAbove());
      SetTopRow(m_topRow - page);
      row -= page;
      break;
    }
    case Qt::Key_PageDown: {
      const int page = std::max(1, FullyVisibleRows());
      SetTopRow(m_topRow + page);
      row += page;
      break;
    }
    case Qt::Key_Home:
      col = m_fixedCols;
      if (event->modifiers() & Qt::ControlModifier) row = m_fixedRows;
      break;
    case Qt::Key_End:
      col = m_cols - 1;
      if (event->modifiers() & Qt::ControlModifier) row = m_rows - 1;
      break;
    default:
      // Other keys have already been reported as events; the base class decides what else happens
      // to them, and the selection is left as it is.
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  MoveCurrent(row, col, shift);
  event->accept();
}

void CGridWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const std::optional<Cell> cell = CellAt(event->position().toPoint());
  // A press on a fixed cell or beyond the table leaves the current cell and the selection alone.
  if (!cell || cell->row < m_fixedRows || cell->col < m_fixedCols) return;
  MoveCurrent(cell->row, cell->col, (event->modifiers() & Qt::ShiftModifier) != 0);
}

void CGridWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  // Dragging stretches the block from the current cell. Fixed cells are not refused here, as
  // MoveCurrent clamps them to the first scrolling row or column; outside the cells the selection
  // stays as it was.
  if (const std::optional<Cell> cell = CellAt(event->position().toPoint())) MoveCurrent(cell->row, cell->col, true);
}

void CGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const std::optional<Cell> cell = CellAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !cell || cell->row < m_fixedRows || cell->col < m_fixedCols) return;
  // The click before it normally made the cell current already; a lone double click does too.
  MoveCurrent(cell->row, cell->col, false);
  // Sent after the move, so that a handler reading Row, Col or Text gets the cell that was
  // double-clicked.
  Emit("DBLCLICK");
}

void CGridWidget::Emit(std::string_view name, std::vector<long> arguments) {
  // Without a sink the event is dropped.
  if (m_sink) m_sink(name, arguments);
}
