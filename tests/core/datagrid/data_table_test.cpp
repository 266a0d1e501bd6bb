// The Edit Data dialog's table operations on a grid in memory: filling, Delete Row, Clear All,
// the Copy text and reading the table back.

#include "datagrid/data_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/fake_grid.h"
#include "tests/support/scripted_prompt.h"

namespace {

// Numbers are appended in the order given, so element i of the list is the i-th argument, which is
// also the row it fills in the grid.
CDoubleArray Values(std::initializer_list<double> values) {
  CDoubleArray array;
  for (double v : values) array.AddValue(v);
  return array;
}

// Copying to a vector lets a check compare a whole list at once, its length included. The
// comparison is exact, with no tolerance, so a value that lost digits on its way through the grid
// fails the test.
std::vector<double> Contents(const CDoubleArray& array) {
  std::vector<double> values;
  for (int i = 0; i < array.GetSize(); ++i) values.push_back(array.GetValue(i));
  return values;
}

// Row r reads "x<r>" and "y<r>".
FakeGrid NumberedGrid(long rows) {
  // Column 0 holds the x values and column 1 the y values. With the row number in each text, a
  // moved row can be recognised wherever it ends up.
  FakeGrid grid(rows, 2);
  for (long r = 0; r < rows; ++r) {
    // Appended rather than "x" + ...: GCC 12's optimiser misreads that operator+ as an overlap.
    grid.Cell(r, 0) = std::string("x").append(std::to_string(r));
    grid.Cell(r, 1) = std::string("y").append(std::to_string(r));
  }
  return grid;
}

// Reads as many cells as the grid has rows at the time of the call, so comparing the result with a
// fixed list checks the row count as well as the texts.
std::vector<std::string> Column(FakeGrid& grid, long col) {
  std::vector<std::string> cells;
  for (long r = 0; r < grid.rows; ++r) cells.push_back(grid.Cell(r, col));
  return cells;
}

// The grid's width is in pixels and the expected column width in twips, of which there are 1440 to
// the inch: 15 to a pixel at 96 dpi, 12 at 120 dpi.
struct WidthCase {
  const char* name;
  long gridWidth;
  int dpi;
  long expected;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class DataColumnWidthTest : public ::testing::TestWithParam<WidthCase> {};

// 15 pixels come off the grid's width, the rest is turned into twips, and each of the two columns
// gets half. For 201 pixels at 120 dpi: 201 - 15 = 186, times 12 is 2232, halved is 1116.
TEST_P(DataColumnWidthTest, IsHalfTheWidthLessTheAllowanceInTwips) {
  EXPECT_EQ(DataColumnWidth(GetParam().gridWidth, GetParam().dpi), GetParam().expected);
}

// The lambda makes each row's name part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DataColumnWidthTest,
                         ::testing::Values(WidthCase{"At96Dpi", 215, 96, 1500},             // 200 px = 3000 twips
                                           WidthCase{"OddTwipsHalvedDown", 200, 96, 1387},  // 185 px = 2775 twips
                                           WidthCase{"At120Dpi", 201, 120, 1116},           // 186 px = 2232 twips
                                           WidthCase{"TwipsTruncated", 16, 120, 6},         // 1 px = 12 twips
                                           WidthCase{"NothingLeft", 15, 96, 0}),
                         [](const ::testing::TestParamInfo<WidthCase>& row) { return row.param.name; });

TEST(FillDataGrid, GivesEveryPointARowAndFiveEmptyRowsBelow) {
  FakeGrid grid(2, 2);
  grid.width = 215;
  // The current cell and the selection start away from the first cell, so the zeros checked at the
  // end can only come from the fill.
  grid.row = 1;
  grid.Select(1, 1, 1, 1);
  const CDoubleArray x = Values({1.23456789, 1e6, -0.5});
  const CDoubleArray y = Values({2.5e-7, 0.0, 100.0});
  FillDataGrid(grid, x, y, 96);

  // Three points and five empty rows make 8, although the grid began with 2.
  EXPECT_EQ(grid.rows, 8);
  EXPECT_EQ(grid.cols, 2);
  EXPECT_EQ(grid.colWidths, (std::vector<long>{1500, 1500}));
  // Cells show six significant digits, and exponents are written with three digits: 1.23456789
  // becomes "1.23457" and 1e6, too long for six digits, becomes "1e+006".
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"1.23457", "1e+006", "-0.5", "", "", "", "", ""}));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"2.5e-007", "0", "100", "", "", "", "", ""}));
  EXPECT_EQ(grid.row, 0);
  EXPECT_EQ(grid.col, 0);
  EXPECT_EQ((std::vector<long>{grid.selStartRow, grid.selEndRow, grid.selStartCol, grid.selEndCol}),
            (std::vector<long>{0, 0, 0, 0}));
}

TEST(FillDataGrid, AnEmptyTableGivesFiveEmptyRows) {
  FakeGrid grid(2, 2);
  // With no points only the five spare rows remain, so the grid still has room for typing.
  FillDataGrid(grid, CDoubleArray(), CDoubleArray(), 96);
  EXPECT_EQ(grid.rows, 5);
  EXPECT_EQ(Column(grid, 0), std::vector<std::string>(5));
}

// The rows `first` to `last` are both included and may be given in either order. `xAfter` lists
// column 0 for the whole grid, with the emptied rows at the bottom, so it has `rows` entries.
struct DeleteCase {
  const char* name;
  long rows, first, last;
  std::vector<std::string> xAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteSelectedRowsTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteSelectedRowsTest, MovesTheRowsBelowUpAndEmptiesTheBottom) {
  const DeleteCase& c = GetParam();
  FakeGrid grid = NumberedGrid(c.rows);
  // Only column 1 is selected, yet whole rows must go: the selected columns play no part in what
  // is deleted.
  grid.Select(c.first, c.last, 1, 1);
  grid.row = c.last;
  grid.col = 1;
  DeleteSelectedRows(grid);

  EXPECT_EQ(grid.rows, c.rows);
  EXPECT_EQ(Column(grid, 0), c.xAfter);
  // Both columns move together.
  for (long r = 0; r < grid.rows; ++r) {
    const std::string& x = grid.Cell(r, 0);
    // The expected y text is built from the x text found in the same row: "x5" calls for "y5", and
    // an emptied x cell for an emptied y cell.
    EXPECT_EQ(grid.Cell(r, 1), x.empty() ? "" : "y" + x.substr(1)) << "row " << r;
  }
  // The current cell goes to the top row of the block, whichever end was given first: for a
  // selection from 3 up to 1 that is row 1.
  EXPECT_EQ(grid.row, std::min(c.first, c.last));
  EXPECT_EQ(grid.col, 0);
  // The selection is left as it was.
  EXPECT_EQ(grid.selStartRow, c.first);
  EXPECT_EQ(grid.selEndRow, c.last);
}

// In the first case three rows go, so x5 moves from row 5 to row 2 and rows 7 to 9 are left empty.
// The row count stays at 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteSelectedRowsTest,
    ::testing::Values(DeleteCase{"Rows2To4Of10", 10, 2, 4, {"x0", "x1", "x5", "x6", "x7", "x8", "x9", "", "", ""}},
                      DeleteCase{"OneRow", 4, 1, 1, {"x0", "x2", "x3", ""}},
                      DeleteCase{"TheLastRows", 5, 3, 4, {"x0", "x1", "x2", "", ""}},
                      DeleteCase{"EveryRow", 3, 0, 2, {"", "", ""}},
                      // A block given bottom first is the same rows.
                      DeleteCase{"SelectedUpwards", 6, 3, 1, {"x0", "x4", "x5", "", "", ""}}),
    [](const ::testing::TestParamInfo<DeleteCase>& row) { return row.param.name; });

TEST(ClearAllCells, YesEmptiesEveryCellAndKeepsTheRows) {
  ScriptedPrompt prompt;
  // The answer has to be in place before ClearAllCells runs, because the question is put and
  // answered inside that call.
  prompt.answers = {IDYES};
  FakeGrid grid = NumberedGrid(7);
  grid.row = 4;
  grid.col = 1;
  grid.Select(2, 5, 0, 1);
  EXPECT_TRUE(ClearAllCells(grid));

  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "Are you sure that you want to delete all digitized points?");
  EXPECT_EQ(prompt.messages[0].caption, "Scrivel");
  // The mask keeps only the bits that choose the buttons, so an icon or a default button in the
  // type does not affect this check.
  EXPECT_EQ(prompt.messages[0].type & MB_TYPEMASK, MB_YESNO);
  EXPECT_EQ(grid.rows, 7);
  EXPECT_EQ(Column(grid, 0), std::vector<std::string>(7));
  EXPECT_EQ(Column(grid, 1), std::vector<std::string>(7));
  EXPECT_EQ(grid.row, 0);
  EXPECT_EQ(grid.col, 0);
  EXPECT_EQ(grid.selStartRow, 2);
  EXPECT_EQ(grid.selEndRow, 5);
}

TEST(ClearAllCells, NoChangesNothing) {
  ScriptedPrompt prompt;
  prompt.answers = {IDNO};
  FakeGrid grid = NumberedGrid(7);
  grid.row = 4;
  grid.col = 1;
  EXPECT_FALSE(ClearAllCells(grid));
  EXPECT_EQ(prompt.messages.size(), 1u);
  // A second grid filled the same way serves as the reference, since answering No must leave every
  // text as it was.
  FakeGrid untouched = NumberedGrid(7);
  EXPECT_EQ(Column(grid, 0), Column(untouched, 0));
  EXPECT_EQ(Column(grid, 1), Column(untouched, 1));
  EXPECT_EQ(grid.row, 4);
  EXPECT_EQ(grid.col, 1);
}

struct CopyCase {
  const char* name;
  long startRow, endRow, startCol, endCol;
  std::string expected;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class SelectionTextTest : public ::testing::TestWithParam<CopyCase> {};

// The separator stands between cells only, while CR LF follows each row, the last one included. A
// single cell therefore copies as "y1" and a line end.
TEST_P(SelectionTextTest, SeparatesCellsByThreeSpacesAndEndsRowsWithCrLf) {
  const CopyCase& c = GetParam();
  FakeGrid grid = NumberedGrid(6);
  // Rows 4 and 5 become empty like the spare rows of the dialog. Copied with both columns, such a
  // row still gives its three spaces and a line end.
  grid.Cell(4, 0) = grid.Cell(4, 1) = grid.Cell(5, 0) = grid.Cell(5, 1) = "";
  grid.Select(c.startRow, c.endRow, c.startCol, c.endCol);
  // The current cell starts at (1, 1) and must be there again afterwards, so copying does not move
  // the user's place in the grid.
  grid.row = 1;
  grid.col = 1;
  EXPECT_EQ(SelectionText(grid), c.expected);
  EXPECT_EQ(grid.row, 1);
  EXPECT_EQ(grid.col, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionTextTest,
                         ::testing::Values(CopyCase{"TwoRowsBothColumns", 2, 3, 0, 1, "x2   y2\r\nx3   y3\r\n"},
                                           CopyCase{"OneCell", 1, 1, 1, 1, "y1\r\n"},
                                           CopyCase{"OneColumn", 0, 2, 0, 0, "x0\r\nx1\r\nx2\r\n"},
                                           CopyCase{"IntoTheEmptyRows", 3, 5, 0, 1, "x3   y3\r\n   \r\n   \r\n"},
                                           // Columns given right to left: the first one's cells only.
                                           CopyCase{"ColumnsReversed", 0, 1, 1, 0, "y0\r\ny1\r\n"}),
                         [](const ::testing::TestParamInfo<CopyCase>& row) { return row.param.name; });

// The x cell decides whether a row counts. Rows 1 and 5 have none and are dropped, but reading
// goes on past them to row 6, so seven rows give five points.
TEST(ReadDataGrid, TakesEveryRowWithAnXValueByTheAtofRules) {
  FakeGrid grid(7, 2);
  const char* cells[7][2] = {
      {"1.5", "2"},         //
      {"", "99"},           // no x: dropped whatever y holds
      {"  -3e2", ""},       // no y: 0
      {"4abc", "junk"},     // the numeric prefix, or 0
      {"1e+006", "1e-3x"},  //
      {"", ""},             //
      {"7", "8"},
  };
  for (long r = 0; r < 7; ++r) {
    grid.Cell(r, 0) = cells[r][0];
    grid.Cell(r, 1) = cells[r][1];
  }
  // The lists start with other numbers to show that reading replaces their contents rather than
  // adding to them.
  CDoubleArray x = Values({10, 20});
  CDoubleArray y = Values({30, 40});
  ReadDataGrid(grid, x, y);
  EXPECT_EQ(Contents(x), (std::vector<double>{1.5, -300, 4, 1e6, 7}));
  EXPECT_EQ(Contents(y), (std::vector<double>{2, 0, 0, 1e-3, 8}));
}

TEST(ReadDataGrid, AnEmptyGridEmptiesTheLists) {
  FakeGrid grid(5, 2);
  CDoubleArray x = Values({1});
  CDoubleArray y = Values({2});
  ReadDataGrid(grid, x, y);
  EXPECT_EQ(x.GetSize(), 0);
  EXPECT_EQ(y.GetSize(), 0);
}

// OK after editing in the dialog, with the numbers the cells were filled with: what the user did
// not touch keeps every digit, what was edited reads as entered.
struct CellValuesCase {
  const char* name;
  // Runs between filling the grid and reading it back, in place of the user's work in the dialog.
  // It gets the grid's texts and the remembered numbers, because some edits change both and some
  // only the text.
  std::function<void(FakeGrid&, CCellValues&)> edit;
  std::vector<double> xAfter, yAfter;
};

void PrintTo(const CellValuesCase& c, std::ostream* os) { *os << c.name; }

class CellValuesTest : public ::testing::TestWithParam<CellValuesCase> {};

TEST_P(CellValuesTest, KeepTheNumbersOfTheCellsNobodyEdited) {
  ScriptedPrompt prompt;
  // Needed by the case that calls ClearAllCells, which asks before it empties the grid.
  prompt.answers = {IDYES};
  FakeGrid grid(2, 2);
  grid.width = 215;
  // These numbers have more digits than a cell shows: 1.0 / 3 appears as "0.333333" and 1e6 + 0.25
  // as "1e+006". Getting them back in full proves that they came from `values` and not from the
  // texts.
  CDoubleArray x = Values({1.23456789, 1.0 / 3, 98.7654321});
  CDoubleArray y = Values({2.5e-7 / 3, 1e6 + 0.25, -1.0 / 7});
  CCellValues values;
  FillDataGrid(grid, x, y, 96, &values);
  GetParam().edit(grid, values);
  // The same `values` must go to the fill and to the read, as it carries the full numbers from one
  // to the other.
  ReadDataGrid(grid, x, y, &values);
  EXPECT_EQ(Contents(x), GetParam().xAfter);
  EXPECT_EQ(Contents(y), GetParam().yAfter);
}

// Sets the text and the remembered number together, as an entry through Edit Value does. The
// number matters even when the text stays the same: 1.23457 entered over 1.23456789 shows the same
// digits but must read back as 1.23457.
void EditCell(FakeGrid& grid, CCellValues& values, long row, long col, double value) {
  grid.Cell(row, col) = CellTextOf(value);
  values.Set(row, col, value);
}

// PointTypedIn writes to row 4 and leaves row 3 empty. The gap is skipped, so the new point comes
// fourth, and its empty y cell reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellValuesTest,
    ::testing::Values(CellValuesCase{"Untouched",
                                     [](FakeGrid&, CCellValues&) {},
                                     {1.23456789, 1.0 / 3, 98.7654321},
                                     {2.5e-7 / 3, 1e6 + 0.25, -1.0 / 7}},
                      // Edit Value: the entered number, all of it; the other cell of the row keeps its own.
                      CellValuesCase{"ValueEntered",
                                     [](FakeGrid& g, CCellValues& v) { EditCell(g, v, 1, 0, 3.14159265358); },
                                     {1.23456789, 3.14159265358, 98.7654321},
                                     {2.5e-7 / 3, 1e6 + 0.25, -1.0 / 7}},
                      // Entered with the digits the cell already showed: the entry, not the old number.
                      CellValuesCase{"ShownTextEntered",
                                     [](FakeGrid& g, CCellValues& v) { EditCell(g, v, 0, 0, 1.23457); },
                                     {1.23457, 1.0 / 3, 98.7654321},
                                     {2.5e-7 / 3, 1e6 + 0.25, -1.0 / 7}},
                      // A text changed in the grid itself reads as its text.
                      CellValuesCase{"TextChanged",
                                     [](FakeGrid& g, CCellValues&) { g.Cell(2, 1) = "-0.5"; },
                                     {1.23456789, 1.0 / 3, 98.7654321},
                                     {2.5e-7 / 3, 1e6 + 0.25, -0.5}},
                      CellValuesCase{"PointTypedIn",
                                     [](FakeGrid& g, CCellValues& v) { EditCell(g, v, 4, 0, 1.0 / 9); },
                                     {1.23456789, 1.0 / 3, 98.7654321, 1.0 / 9},
                                     {2.5e-7 / 3, 1e6 + 0.25, -1.0 / 7, 0}},
                      // The numbers move up with the rows below a deleted one.
                      CellValuesCase{"RowDeleted",
                                     [](FakeGrid& g, CCellValues& v) {
                                       g.Select(0, 0, 0, 1);
                                       // Passing `v` lets the numbers move with the texts: 1.0 / 3
                                       // goes from row 1 to row 0 and still reads back in full.
                                       DeleteSelectedRows(g, &v);
                                     },
                                     {1.0 / 3, 98.7654321},
                                     {1e6 + 0.25, -1.0 / 7}},
                      // After Clear All a retyped text is only a text, even the one a point showed before.
                      CellValuesCase{"ClearedAndRetyped",
                                     [](FakeGrid& g, CCellValues& v) {
                                       // Passing `v` makes the clearing forget the numbers along
                                       // with the texts.
                                       ClearAllCells(g, &v);
                                       // This is the text that 1.23456789 showed in this very
                                       // cell. The expected 1.23457 shows that the old number does
                                       // not come back with it.
                                       g.Cell(0, 0) = "1.23457";
                                       g.Cell(0, 1) = "0.333333";
                                     },
                                     {1.23457},
                                     {0.333333}}),
    [](const ::testing::TestParamInfo<CellValuesCase>& row) { return row.param.name; });

struct DiffersCase {
  const char* name;
  std::vector<double> xAfter, yAfter;
  bool differs;
  // Left out in most rows, where it stays false.
  bool yIsNoNumber = false;  // the last y value, before and after, is a NaN
};

void PrintTo(const DiffersCase& c, std::ostream* os) { *os << c.name; }

class TableDiffersTest : public ::testing::TestWithParam<DiffersCase> {};

TEST_P(TableDiffersTest, ComparesEveryDigit) {
  const CDoubleArray x = Values({1.23456789, 2});
  CDoubleArray y = Values({3, 4});
  CDoubleArray xAfter;
  CDoubleArray yAfter;
  for (double v : GetParam().xAfter) xAfter.AddValue(v);
  for (double v : GetParam().yAfter) yAfter.AddValue(v);
  // The NaN replaces the second y value on both sides. A NaN is unequal even to itself, so a plain
  // comparison would report a change in a table nobody touched.
  if (GetParam().yIsNoNumber) {
    y.SetValue(1, std::nan(""));
    yAfter.SetValue(1, std::nan(""));
  }
  EXPECT_EQ(TableDiffers(x, y, xAfter, yAfter), GetParam().differs);
}

// APointFewer and APointMore agree in all the points both tables have, so only the lengths can
// tell them apart.
INSTANTIATE_TEST_SUITE_P(Cases, TableDiffersTest,
                         ::testing::Values(DiffersCase{"Same", {1.23456789, 2}, {3, 4}, false},
                                           // The cell shows the same text; the data file would not.
                                           DiffersCase{"OnlyInDigitsNotShown", {1.23457, 2}, {3, 4}, true},
                                           DiffersCase{"NoNumberStaysTheSame", {1.23456789, 2}, {3, 4}, false, true},
                                           DiffersCase{"AnXValue", {1.23456789, 2.5}, {3, 4}, true},
                                           DiffersCase{"AYValue", {1.23456789, 2}, {3, -4}, true},
                                           DiffersCase{"APointFewer", {1.23456789}, {3}, true},
                                           DiffersCase{"APointMore", {1.23456789, 2, 5}, {3, 4, 6}, true},
                                           DiffersCase{"Emptied", {}, {}, true}),
                         [](const ::testing::TestParamInfo<DiffersCase>& row) { return row.param.name; });

}  // namespace
