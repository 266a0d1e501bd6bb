/*
 * Backs the grid interface with plain public fields, so code under test goes through named
 * properties while a test sets or inspects the same state directly. Text is read and written at
 * the current cell, so Row and Col must be set before it. Row and column counts go through Resize,
 * which keeps the text, heights and widths as long as the counts say; assigning `rows` or `cols`
 * by hand would break that.
 */
#pragma once
// A grid control in memory, with the component's property rules: rows and columns from 0, a
// current cell that "Text" reads and writes, refused values that change nothing. Its own handling
// of a scroll request is recorded and, for page and line codes, moves the view by `pageRows` rows
// (or one row or column), never past the first or last.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datagrid/grid_access.h"

class FakeGrid : public IGridWindow {
 public:
  FakeGrid(long nRows, long nCols) { Resize(nRows, nCols); }

  // An unknown name and an index out of range both give 0, which a caller cannot tell from a
  // property that is really 0.
  long GetNumProperty(std::string_view name, int index = 0) const override {
    if (name == "Rows") return rows;
    if (name == "Cols") return cols;
    if (name == "Row") return row;
    if (name == "Col") return col;
    if (name == "SelStartRow") return selStartRow;
    if (name == "SelEndRow") return selEndRow;
    if (name == "SelStartCol") return selStartCol;
    if (name == "SelEndCol") return selEndCol;
    if (name == "TopRow") return topRow;
    if (name == "LeftCol") return leftCol;
    if (name == "FixedRows") return fixedRows;
    if (name == "FixedCols") return fixedCols;
    if (name == "Width") return width;
    if (name == "Height") return height;
    if (name == "ScrollBars") return scrollBars;
    if (name == "RowHeight" && index >= 0 && index < rows) return rowHeights[static_cast<std::size_t>(index)];
    if (name == "ColWidth" && index >= 0 && index < cols) return colWidths[static_cast<std::size_t>(index)];
    return 0;
  }

  // The range test is part of each condition, so a known name with a bad value falls through to
  // the last else and returns false: with 10 rows, Row takes 0 to 9 and refuses 10. FixedRows,
  // Width and ScrollBars, among others, can be read by name but are refused here.
  bool SetNumProperty(std::string_view name, long value, int index = 0) override {
    auto inRows = [&] { return value >= 0 && value < rows; };
    auto inCols = [&] { return value >= 0 && value < cols; };
    if (name == "Rows" && value > 0)
      Resize(value, cols);
    else if (name == "Cols" && value > 0)
      Resize(rows, value);
    else if (name == "Row" && inRows())
      row = value;
    else if (name == "Col" && inCols())
      col = value;
    else if (name == "SelStartRow" && inRows())
      selStartRow = value;
    else if (name == "SelEndRow" && inRows())
      selEndRow = value;
    else if (name == "SelStartCol" && inCols())
      selStartCol = value;
    else if (name == "SelEndCol" && inCols())
      selEndCol = value;
    else if (name == "TopRow" && inRows())
      topRow = value;
    else if (name == "LeftCol" && inCols())
      leftCol = value;
    else if (name == "RowHeight" && index >= 0 && index < rows)
      rowHeights[static_cast<std::size_t>(index)] = value;
    else if (name == "ColWidth" && index >= 0 && index < cols)
      colWidths[static_cast<std::size_t>(index)] = value;
    else
      return false;
    return true;
  }

  std::string GetStrProperty(std::string_view name, int /*index*/ = 0) const override {
    return name == "Text" ? text[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] : std::string();
  }

  bool SetStrProperty(std::string_view name, std::string_view value, int /*index*/ = 0) override {
    if (name != "Text") return false;
    text[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::string(value);
    return true;
  }

  int PixelsPerInchX() const override { return dpiX; }
  int PixelsPerInchY() const override { return dpiY; }
  int HorizontalScrollBarHeight() const override { return horizontalBar; }
  int VerticalScrollBarWidth() const override { return verticalBar; }

  // The request is recorded first, so codes that move nothing still appear in `defaultScrolls`.
  // With 12 rows and topRow 8, page down gives min(11, 13) = 11.
  void DefaultScroll(bool bVertical, int nCode) override {
    defaultScrolls.emplace_back(bVertical, nCode);
    long& first = bVertical ? topRow : leftCol;
    const long last = (bVertical ? rows : cols) - 1;
    const long step = nCode == 2 || nCode == 3 ? pageRows : 1;  // SB_PAGEUP, SB_PAGEDOWN
    if (nCode == 0 || nCode == 2) first = std::max(0L, first - step);
    if (nCode == 1 || nCode == 3) first = std::min(last, first + step);
  }

  std::string& Cell(long r, long c) { return text[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
  // Bypasses the range test of SetNumProperty, so a reversed selection can be set up as well.
  void Select(long startRow, long endRow, long startCol, long endCol) {
    selStartRow = startRow;
    selEndRow = endRow;
    selStartCol = startCol;
    selEndCol = endCol;
  }

  long rows = 0, cols = 0;
  long row = 0, col = 0;
  long selStartRow = 0, selEndRow = 0, selStartCol = 0, selEndCol = 0;
  long topRow = 0, leftCol = 0;
  long fixedRows = 0, fixedCols = 0;
  long width = 200, height = 100;
  long scrollBars = 0;
  int dpiX = 96, dpiY = 96;
  int horizontalBar = 17, verticalBar = 17;
  long pageRows = 5;
  std::vector<std::vector<std::string>> text;
  std::vector<long> rowHeights;                      // twips
  std::vector<long> colWidths;                       // twips
  std::vector<std::pair<bool, int>> defaultScrolls;  // (vertical, code)

 private:
  // Cells inside both the old and new size keep their contents. Each row is resized because added
  // rows start without columns. The defaults of 240 and 1440 twips are 16 and 96 pixels at 96
  // pixels per inch.
  void Resize(long newRows, long newCols) {
    rows = newRows;
    cols = newCols;
    text.resize(static_cast<std::size_t>(rows));
    for (auto& r : text) r.resize(static_cast<std::size_t>(cols));
    rowHeights.resize(static_cast<std::size_t>(rows), 240);
    colWidths.resize(static_cast<std::size_t>(cols), 1440);
  }
};
