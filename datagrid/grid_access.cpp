/*
 * Reaches a cell by making it current first, then using "Text"; the current cell stays there
 * afterwards.
 */
#include "datagrid/grid_access.h"

std::string GetCellText(IGridControl& grid, long row, long col) {
  SetCurrentCell(grid, row, col);
  return grid.GetStrProperty("Text");
}

void SetCellText(IGridControl& grid, long row, long col, std::string_view text) {
  SetCurrentCell(grid, row, col);
  grid.SetStrProperty("Text", text);
}

void SetCurrentCell(IGridControl& grid, long row, long col) {
  grid.SetNumProperty("Row", row);
  grid.SetNumProperty("Col", col);
}
