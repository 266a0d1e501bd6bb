#pragma once
// The grid component: a table of text cells with a current cell, a selected block, fixed rows
// and columns that do not scroll, and scrolling by whole rows and columns. Everything the
// program needs is reached through named properties (IVbxControl); see grid_widget.cpp for the
// list.

#include <QAbstractScrollArea>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/grid_control.h"

class CGridWidget : public QAbstractScrollArea, public IVbxControl {
  Q_OBJECT

 public:
  explicit CGridWidget(QWidget* parent = nullptr);
  ~CGridWidget() override;

  QWidget* Widget() override { return this; }
  bool GetNumProperty(std::string_view name, int index, long& value) const override;
  bool SetNumProperty(std::string_view name, int index, long value) override;
  bool GetStrProperty(std::string_view name, int index, std::string& value) const override;
  bool SetStrProperty(std::string_view name, int index, std::string_view value) override;
  void SetEventSink(EventSink sink) override { m_sink = std::move(sink); }
  void DefaultScroll(Qt::Orientation orientation, int code, int position) override;
  void SetScrollFilter(ScrollFilter filter) override { m_scrollFilter = std::move(filter); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  struct Cell {
    int row;
    int col;
  };
  // A row or column on screen: its number, where it starts and its size, in pixels.
  struct Span {
    int index;
    int start;
    int size;
  };

  void SetRows(int rows);
  void SetCols(int cols);
  // The height of all rows (width of all columns) in pixels, for the scroll bars.
  long TotalPixels(Qt::Orientation orientation) const;
  int PixelsFromTwipsX(long twips) const;
  int PixelsFromTwipsY(long twips) const;
  int RowHeightPx(int row) const { return PixelsFromTwipsY(m_rowHeights[static_cast<std::size_t>(row)]); }
  int ColWidthPx(int col) const { return PixelsFromTwipsX(m_colWidths[static_cast<std::size_t>(col)]); }
  // Scrolling rows (columns) that fit wholly below (right of) the fixed ones from the top row.
  int FullyVisibleRows() const;
  int FullyVisibleCols() const;
  // Rows that would fill the view above the top row: the step of a page up.
  int RowsAbove() const;
  // The fixed rows (columns), then the scrolling ones from the top row (left column), as far as
  // the view reaches.
  std::vector<Span> VisibleSpans(Qt::Orientation orientation) const;
  std::optional<Cell> CellAt(const QPoint& pos) const;
  // The rectangle of a cell in viewport coordinates, or an empty one when it is scrolled away.
  QRect CellRect(int row, int col) const;
  void MoveCurrent(int row, int col, bool extend);
  void EnsureVisible(int row, int col);
  void SetTopRow(int row);
  void SetLeftCol(int col);
  void Scroll(Qt::Orientation orientation, int code, int position);
  void UpdateScrollBars();
  void Emit(std::string_view name, std::vector<long> arguments = {});

  int m_rows = 2;
  int m_cols = 2;
  int m_fixedRows = 0;
  int m_fixedCols = 0;
  std::vector<std::vector<std::string>> m_text;  // [row][col]
  std::vector<long> m_rowHeights;                // twips
  std::vector<long> m_colWidths;                 // twips
  // The pixel sums of m_rowHeights and m_colWidths at the resolution `dpi`; 0 when not taken.
  struct PixelTotal {
    long pixels = 0;
    int dpi = 0;
  };
  mutable PixelTotal m_rowPixels;
  mutable PixelTotal m_colPixels;
  int m_row = 0;
  int m_col = 0;
  int m_selStartRow = 0;
  int m_selEndRow = 0;
  int m_selStartCol = 0;
  int m_selEndCol = 0;
  int m_topRow = 0;
  int m_leftCol = 0;
  int m_scrollBars = 3;  // 0 none, 1 horizontal, 2 vertical, 3 both
  bool m_bUpdatingBars = false;
  EventSink m_sink;
  ScrollFilter m_scrollFilter;
};
