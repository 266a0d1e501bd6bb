#pragma once
// The table operations of the Edit Data dialog. The grid is the working copy of the document's
// table: it is filled from the two value lists when the dialog opens, edited in place, and read
// back into the lists only when the user confirms.

#include <string>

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

// n + 5 rows of 2 columns, row i holding point i, the column widths from the grid's width, and the
// first cell current and selected alone.
void FillDataGrid(IGridControl& grid, const CDoubleArray& xValues, const CDoubleArray& yValues, int pixelsPerInchX);

// The selected rows are removed: the rows below move up, as many empty rows appear at the bottom
// (the grid keeps its size), and the first cell of the first selected row becomes current.
void DeleteSelectedRows(IGridControl& grid);

// After the user agreed (a Yes/No question, string 6): every cell emptied, the first cell current.
// FALSE, and nothing changed, when the user said No.
BOOL ClearAllCells(IGridControl& grid);

// The selected block as text: the cells of a row separated by three spaces, each row ended by
// CR LF. The current cell is the same afterwards.
std::string SelectionText(IGridControl& grid);

// The lists rebuilt from the grid with the atof rules: every row whose x cell is not empty adds a
// point (an empty y cell reads 0); rows with an empty x cell are dropped.
void ReadDataGrid(IGridControl& grid, CDoubleArray& xValues, CDoubleArray& yValues);

// Whether a table differs from another as the user sees it: in its number of points or in any
// value's cell text. Rounding a value to its cell text is no change.
bool TableTextDiffers(const CDoubleArray& xBefore, const CDoubleArray& yBefore, const CDoubleArray& xAfter,
                      const CDoubleArray& yAfter);
