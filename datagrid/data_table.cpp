/*
 * Fills the grid from the two value lists, edits it in place and reads it back. Each cell exists
 * twice: as six-digit text in the grid and, when CCellValues is passed, as the full double at the
 * same row and column. Operations that move or clear texts do the same to the numbers, or a row
 * could pair with another row's value. Reading trusts a stored number only while its text still
 * matches, so a text changed elsewhere wins.
 */
#include "datagrid/data_table.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/framework/number_text.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"

std::string CellTextOf(double value) { return FormatNumber(value, 6); }

long DataColumnWidth(long gridWidthPixels, int pixelsPerInchX) {
  if (pixelsPerInchX <= 0) return 0;
  // Twips are 1/1440 inch. A 315 pixel grid at 96 per inch gives 300 * 1440 / 96 = 4500 twips, so
  // 2250 for each column.
  const long twips = (gridWidthPixels - kColumnAllowancePixels) * 1440L / pixelsPerInchX;
  return twips / 2;
}

// The x list sets the row count, so yValues must hold at least as many values. Numbers from an
// earlier fill are dropped.
void CCellValues::Fill(const CDoubleArray& xValues, const CDoubleArray& yValues) {
  m_cells.assign(static_cast<std::size_t>(xValues.GetSize()), {});
  for (int i = 0; i < xValues.GetSize(); ++i)
    m_cells[static_cast<std::size_t>(i)] = {xValues.GetValue(i), yValues.GetValue(i)};
}

void CCellValues::Set(long row, long col, double value) {
  if (row < 0 || col < 0 || col > 1) return;
  // A value entered in an empty row below the points grows the store; rows skipped over hold no
  // number and read as their text.
  if (static_cast<std::size_t>(row) >= m_cells.size()) m_cells.resize(static_cast<std::size_t>(row) + 1);
  m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = value;
}

void CCellValues::RemoveRows(long first, long count) {
  const auto size = static_cast<long>(m_cells.size());
  if (first < 0 || count <= 0 || first >= size) return;
  // The grid has more rows than the store, so the range is cut at the store's end: with 3 stored
  // rows, removing 4 from row 2 erases just row 2.
  const long last = std::min(size, first + count);
  m_cells.erase(m_cells.begin() + first, m_cells.begin() + last);
}

double CCellValues::ValueOf(long row, long col, const std::string& text) const {
  if (row >= 0 && col >= 0 && col <= 1 && static_cast<std::size_t>(row) < m_cells.size()) {
    const std::optional<double>& value = m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // 0.123456789 shows as 0.123457; while the cell reads that, the full value is returned. Once
    // it reads 0.5, the comparison fails and the text is parsed.
    if (value && CellTextOf(*value) == text) return *value;
  }
  return ParseDecimal(text);
}

void FillDataGrid(IGridControl& grid, const CDoubleArray& xValues, const CDoubleArray& yValues, int pixelsPerInchX,
                  CCellValues* pValues) {
  const int n = xValues.GetSize();
  grid.SetNumProperty("Rows", n + kNewPointRows);
  grid.SetNumProperty("Cols", 2);
  const long width = DataColumnWidth(grid.GetNumProperty("Width"), pixelsPerInchX);
  grid.SetNumProperty("ColWidth", width, 0);
  grid.SetNumProperty("ColWidth", width, 1);
  for (int i = 0; i < n; ++i) {
    SetCellText(grid, i, 0, CellTextOf(xValues.GetValue(i)));
    SetCellText(grid, i, 1, CellTextOf(yValues.GetValue(i)));
  }
  if (pValues != nullptr) pValues->Fill(xValues, yValues);
  SetCurrentCell(grid, 0, 0);
  for (const char* name : {"SelStartRow", "SelEndRow", "SelStartCol", "SelEndCol"}) grid.SetNumProperty(name, 0);
}

void DeleteSelectedRows(IGridControl& grid, CCellValues* pValues) {
  // The control keeps the first row first; a block given the other way round is the same rows.
  const long first = std::min(grid.GetNumProperty("SelStartRow"), grid.GetNumProperty("SelEndRow"));
  const long last = std::max(grid.GetNumProperty("SelStartRow"), grid.GetNumProperty("SelEndRow"));
  const long rows = grid.GetNumProperty("Rows");
  const long count = last - first + 1;
  // Copying upward in ascending order reads each row before it is overwritten. With 10 rows and
  // rows 2 to 3 selected, rows 4 to 9 land in 2 to 7, and the loop below empties 8 and 9.
  for (long r = last + 1; r < rows; ++r) {
    for (long c = 0; c < 2; ++c) SetCellText(grid, r - count, c, GetCellText(grid, r, c));
  }
  for (long r = std::max(first, rows - count); r < rows; ++r) {
    for (long c = 0; c < 2; ++c) SetCellText(grid, r, c, "");
  }
  if (pValues != nullptr) pValues->RemoveRows(first, count);
  SetCurrentCell(grid, first, 0);
}

BOOL ClearAllCells(IGridControl& grid, CCellValues* pValues) {
  if (AfxMessageBox(IDS_CONFIRM_CLEAR_ALL, MB_YESNO) != IDYES) return FALSE;
  const long rows = grid.GetNumProperty("Rows");
  for (long r = 0; r < rows; ++r) {
    for (long c = 0; c < 2; ++c) SetCellText(grid, r, c, "");
  }
  if (pValues != nullptr) pValues->Clear();
  SetCurrentCell(grid, 0, 0);
  return TRUE;
}

std::string SelectionText(IGridControl& grid) {
  const long r0 = grid.GetNumProperty("SelStartRow");
  const long r1 = grid.GetNumProperty("SelEndRow");
  const long c0 = grid.GetNumProperty("SelStartCol");
  const long c1 = grid.GetNumProperty("SelEndCol");
  // Reading a cell makes it current, so the user's position is saved here and restored after the
  // loop.
  const long row = grid.GetNumProperty("Row");
  const long col = grid.GetNumProperty("Col");
  const long lastCol = c0 > c1 ? c0 : c1;
  std::string text;
  for (long r = r0; r <= r1; ++r) {
    for (long c = c0; c < c1; ++c) text += GetCellText(grid, r, c) + "   ";
    text += GetCellText(grid, r, lastCol) + "\r\n";
  }
  SetCurrentCell(grid, row, col);
  return text;
}

void ReadDataGrid(IGridControl& grid, CDoubleArray& xValues, CDoubleArray& yValues, const CCellValues* pValues) {
  xValues.DeleteAll();
  yValues.DeleteAll();
  auto value = [pValues](long row, long col, const std::string& text) {
    return pValues != nullptr ? pValues->ValueOf(row, col, text) : ParseDecimal(text);
  };
  const long rows = grid.GetNumProperty("Rows");
  for (long r = 0; r < rows; ++r) {
    const std::string x = GetCellText(grid, r, 0);
    if (x.empty()) continue;
    // The lookup uses grid row r, not the list position: skipped rows make the two drift apart,
    // while the stored numbers stay aligned with the grid.
    xValues.AddValue(value(r, 0, x));
    yValues.AddValue(value(r, 1, GetCellText(grid, r, 1)));
  }
}

bool TableDiffers(const CDoubleArray& xBefore, const CDoubleArray& yBefore, const CDoubleArray& xAfter,
                  const CDoubleArray& yAfter) {
  auto differs = [](const CDoubleArray& before, const CDoubleArray& after) {
    if (before.GetSize() != after.GetSize()) return true;
    for (int i = 0; i < before.GetSize(); ++i) {
      // Unlike ==, this finds 0.0 and -0.0 different and a NaN equal to an identical NaN.
      if (std::bit_cast<std::uint64_t>(before.GetValue(i)) != std::bit_cast<std::uint64_t>(after.GetValue(i)))
        return true;
    }
    return false;
  };
  return differs(xBefore, xAfter) || differs(yBefore, yAfter);
}
