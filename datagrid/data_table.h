#pragma once
// The table operations of the Edit Data dialog. The grid is the working copy of the document's
// table: it is filled from the two value lists when the dialog opens, edited in place, and read
// back into the lists only when the user confirms.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "datagrid/grid_access.h"
#include "document/double_array.h"
#include "platform/framework/types.h"

// Empty rows below the points, for new ones.
inline constexpr long kNewPointRows = 5;
// Pixels of the grid's width kept clear of the two columns (its border and vertical scroll bar).
inline constexpr long kColumnAllowancePixels = 15;

// A value as a cell shows it: "%g".
std::string CellTextOf(double value);

// Each of the two equal columns: the grid's width less the allowance, in twips at the screen's
// horizontal resolution, halved (both divisions round toward zero).
long DataColumnWidth(long gridWidthPixels, int pixelsPerInchX);

// The numbers behind the grid's cells, beside their texts: a cell shows six digits, and one that
// still shows the text it was given reads back as the number it was given, every digit kept. A
// cell that has no number of its own, or whose text has changed since, reads as its text (atof).
class CCellValues {
 public:
  // Row i holds point i; the rows after them hold none.
  void Fill(const CDoubleArray& xValues, const CDoubleArray& yValues);
  // The cell now shows CellTextOf(value): an edited value, kept as it was entered.
  void Set(long row, long col, double value);
  // Rows first … first + count - 1 go, the rows below them move up.
  void RemoveRows(long first, long count);
  void Clear() { m_cells.clear(); }
  // The number of cell (row, col) that shows `text`.
  double ValueOf(long row, long col, const std::string& text) const;

 private:
  std::vector<std::array<std::optional<double>, 2>> m_cells;
};

// n + 5 rows of 2 columns, row i holding point i, the column widths from the grid's width, and the
// first cell current and selected alone. `pValues`, when given, learns the numbers shown.
void FillDataGrid(IGridControl& grid, const CDoubleArray& xValues, const CDoubleArray& yValues, int pixelsPerInchX,
                  CCellValues* pValues = nullptr);

// The selected rows are removed: the rows below move up, as many empty rows appear at the bottom
// (the grid keeps its size), and the first cell of the first selected row becomes current. The
// numbers of `pValues` move with their cells.
void DeleteSelectedRows(IGridControl& grid, CCellValues* pValues = nullptr);

// After the user agreed (a Yes/No question, string 6): every cell emptied, the first cell current.
// FALSE, and nothing changed, when the user said No.
BOOL ClearAllCells(IGridControl& grid, CCellValues* pValues = nullptr);

// The selected block as text: the cells of a row separated by three spaces, each row ended by
// CR LF. The current cell is the same afterwards.
std::string SelectionText(IGridControl& grid);

// The lists rebuilt from the grid: every row whose x cell is not empty adds a point (an empty y
// cell reads 0); rows with an empty x cell are dropped. A cell reads as its number in `pValues`
// while it shows that number's text, else with the atof rules.
void ReadDataGrid(IGridControl& grid, CDoubleArray& xValues, CDoubleArray& yValues,
                  const CCellValues* pValues = nullptr);

// Whether a table differs from another: in its number of points or in any value, digits the cells
// do not show included (the data files carry them). Values are compared bit for bit, so a value
// that is no number is the same as itself.
bool TableDiffers(const CDoubleArray& xBefore, const CDoubleArray& yBefore, const CDoubleArray& xAfter,
                  const CDoubleArray& yAfter);
