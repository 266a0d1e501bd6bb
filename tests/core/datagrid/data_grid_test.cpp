// CDataGrid: when the next row or column needs a scroll, the key table, the scroll-bar line steps
// and Shift, on a grid in memory.

#include "datagrid/data_grid.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/framework/resource_types.h"
#include "platform/framework/scroll_codes.h"
#include "tests/support/fake_grid.h"

namespace {

// --- The arithmetic ---

struct AxisCase {
  // Becomes the end of the test's name, so it must be unique within the table and hold only
  // letters, digits or underscores.
  const char* name;
  long extent;
  int dpi;
  // Added to the sum as a plain count, one pixel for each fixed row. The fixed rows' own sizes are
  // added as well: in FixedRowCounted that is 1 + 16 for row 0, then 64 for rows 1..4.
  long fixed;
  long first;
  // Twips, 1440 to the inch, so 240 become 240 * 96 / 1440 = 16 pixels at 96 dpi.
  std::vector<long> sizes;
  bool bar;
  // The row the question is asked from. The sum runs one row further, to index + 1, and J is then
  // index + 2 unless the first shown row is already larger.
  long index;
  BOOL expected;
  // fixed + P + J + 2, for the reader: the value compared with the extent.
  long measured;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// failure messages; without it the struct would appear as raw bytes.
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class NextNeedsScrollTest : public ::testing::TestWithParam<AxisCase> {};

// Fills a GridAxis straight from the row, so the arithmetic is tested without a grid. A sum equal
// to the extent already needs a scroll, which is why many cases come in pairs one pixel apart: 87
// answers TRUE for an extent of 87 and FALSE for 88.
TEST_P(NextNeedsScrollTest, ComparesTheNextRowsEndWithTheExtent) {
  const AxisCase& c = GetParam();
  GridAxis axis;
  axis.extentPixels = c.extent;
  axis.pixelsPerInch = c.dpi;
  axis.fixedCount = c.fixed;
  axis.firstShown = c.first;
  axis.sizes = c.sizes;
  axis.scrollBarAcross = c.bar;
  // Set for each case, but it can enter the sum only where the case's bar flag is on.
  axis.scrollBarPixels = 17;
  EXPECT_EQ(NextNeedsScroll(axis, c.index), c.expected);
  // Guards the table itself: the hand-computed sum must lead to the expected answer, so a mistyped
  // row fails here even if the function agrees with it.
  EXPECT_EQ(c.expected, c.measured >= c.extent) << "the row's own sum disagrees with its answer";
}

const std::vector<long> kTenRows(10, 240);  // 16 pixels each at 96 dpi

// The truncated cases pin down where rounding happens. Two rows of 250 twips are added first, and
// 500 * 96 / 1440 = 33.3 gives 33 pixels, so the sum is 33 + 2 + 2 = 37. Truncating each row on
// its own would give 16 + 16 = 32 and a sum of 36, and the case with extent 37 would answer FALSE.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextNeedsScrollTest,
    ::testing::Values(
        // Rows 0..1 = 480 twips = 32 px, J = 2.
        AxisCase{"WellInside", 100, 96, 0, 0, kTenRows, false, 0, FALSE, 36},
        // Rows 0..4 = 80 px, J = 5.
        AxisCase{"RowBeforeTheLastWhole", 100, 96, 0, 0, kTenRows, false, 3, FALSE, 87},
        AxisCase{"EqualCounts", 87, 96, 0, 0, kTenRows, false, 3, TRUE, 87},
        AxisCase{"OnePixelMore", 88, 96, 0, 0, kTenRows, false, 3, FALSE, 87},
        // Rows 0..5 = 96 px, J = 6.
        AxisCase{"LastWholeRow", 100, 96, 0, 0, kTenRows, false, 4, TRUE, 104},
        // Rows 3..6 = 64 px, J = 7.
        AxisCase{"ScrolledDown", 100, 96, 0, 3, kTenRows, false, 5, FALSE, 73},
        // Fixed row 0 (16 px) and fixedCount 1; rows 1..4 = 64 px, J = 5.
        AxisCase{"FixedRowCounted", 88, 96, 1, 1, kTenRows, false, 3, TRUE, 1 + 80 + 5 + 2},
        AxisCase{"FixedRowCountedFits", 89, 96, 1, 1, kTenRows, false, 3, FALSE, 88},
        // Nothing summed, J is the first shown.
        AxisCase{"FirstShownBeyond", 10, 96, 0, 8, kTenRows, false, 2, TRUE, 10},
        AxisCase{"FirstShownBeyondFits", 11, 96, 0, 8, kTenRows, false, 2, FALSE, 10},
        // Rows 5..9 and a row past the last that adds nothing: 80 px, J = 11.
        AxisCase{"PastTheLastRow", 93, 96, 0, 5, kTenRows, false, 9, TRUE, 93},
        AxisCase{"TheLastRowFits", 93, 96, 0, 5, kTenRows, false, 8, FALSE, 80 + 10 + 2},
        // 250 twips at 96 dpi = 16.67 px, truncated: rows 0..1 = 500 twips = 33 px.
        AxisCase{"PixelsTruncated", 37, 96, 0, 0, {250, 250, 250}, false, 0, TRUE, 37},
        AxisCase{"PixelsTruncatedFits", 38, 96, 0, 0, {250, 250, 250}, false, 0, FALSE, 37},
        // 120 dpi: rows 0..1 = 40 px.
        AxisCase{"At120Dpi", 44, 120, 0, 0, kTenRows, false, 0, TRUE, 44},
        // Rows 0..2 = 48 px and the bar's 17 px, as 2400 twips exceed 70 px.
        AxisCase{"BarAllowance", 70, 96, 0, 0, kTenRows, true, 1, TRUE, 48 + 17 + 3 + 2},
        AxisCase{"NoBarWithoutIt", 70, 96, 0, 0, kTenRows, false, 1, FALSE, 48 + 3 + 2},
        // One pixel per twip: all rows' 60 twips exceed 20 px and bring the bar in; 10 twips do not.
        AxisCase{"BarWhenAllTheTwipsExceed", 20, 1440, 0, 0, {5, 5, 50}, true, 0, TRUE, 10 + 17 + 2 + 2},
        AxisCase{"NoBarWhileTheTwipsDoNot", 20, 1440, 0, 0, {5, 5}, true, 0, FALSE, 10 + 2 + 2}),
    [](const ::testing::TestParamInfo<AxisCase>& row) { return row.param.name; });

// The grid is changed after Attach and between calls, so each answer must come from the grid's
// present values; a copy of the sizes, resolution or top row kept from an earlier call would fail
// here.
TEST(CDataGrid, NextRowNeedsScrollReadsTheGridsRowsAndScreen) {
  FakeGrid grid(10, 2);
  grid.height = 104;
  grid.topRow = 0;
  CDataGrid dataGrid;
  dataGrid.Attach(&grid);
  EXPECT_TRUE(dataGrid.NextRowNeedsScroll(4));  // 96 + 6 + 2 = 104
  grid.height = 105;
  EXPECT_FALSE(dataGrid.NextRowNeedsScroll(4));
  grid.dpiY = 120;  // 120 + 6 + 2
  EXPECT_TRUE(dataGrid.NextRowNeedsScroll(4));
  grid.dpiY = 96;
  grid.topRow = 1;  // rows 1..5: 80 + 6 + 2
  EXPECT_FALSE(dataGrid.NextRowNeedsScroll(4));
  // 600 twips are 40 pixels, so the sum is 112 against a height of 105. Row 5 is the next row
  // after row 4, which shows that its own height counts and not that of the row asked about.
  grid.rowHeights[5] = 600;  // rows 1..5: 64 + 40 = 104, + 6 + 2
  EXPECT_TRUE(dataGrid.NextRowNeedsScroll(4));
}

struct BarCase {
  const char* name;
  // The grid's scroll bar setting: 0 for none, 1 for horizontal, 2 for vertical and 3 for both.
  // The two flags below give the direction whose sum is expected to grow by a bar.
  long scrollBars;
  bool rowsCountTheBar;
  bool colsCountTheBar;
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class ScrollBarsSettingTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(ScrollBarsSettingTest, DecidesWhichDirectionCountsTheBar) {
  // Both directions just fit without a bar and not with one.
  FakeGrid grid(10, 4);
  grid.scrollBars = GetParam().scrollBars;
  grid.horizontalBar = 10;
  grid.verticalBar = 20;
  // The sum without a bar is 36 against a height of 37, and 196 against a width of 197 for the
  // columns. Either bar size, 10 or 20, is therefore enough to turn the answer to TRUE.
  grid.height = 32 + 2 + 2 + 1;  // rows 0..1 and J = 2
  grid.width = 192 + 2 + 2 + 1;  // columns 0..1 of 1440 twips and J = 2
  CDataGrid dataGrid;
  dataGrid.Attach(&grid);
  EXPECT_EQ(dataGrid.NextRowNeedsScroll(0) != FALSE, GetParam().rowsCountTheBar);
  EXPECT_EQ(dataGrid.NextColNeedsScroll(0) != FALSE, GetParam().colsCountTheBar);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollBarsSettingTest,
                         ::testing::Values(BarCase{"None", 0, false, false}, BarCase{"Horizontal", 1, false, true},
                                           BarCase{"Vertical", 2, true, false}, BarCase{"Both", 3, true, true}),
                         [](const ::testing::TestParamInfo<BarCase>& row) { return row.param.name; });

// Works like the row version, with widths and dpiX in place of heights and dpiY. The last step
// sets the width to exactly 128 + 2 + 2 = 132, where equality again means a scroll.
TEST(CDataGrid, NextColNeedsScrollReadsTheColumnsAndTheHorizontalResolution) {
  FakeGrid grid(10, 3);
  grid.width = 150;  // columns 0..1 = 192 px
  // If the columns were measured with this value, two of 1440 twips would come to 2 pixels, and
  // the first check would fail.
  grid.dpiY = 1;     // the vertical resolution plays no part
  CDataGrid dataGrid;
  dataGrid.Attach(&grid);
  EXPECT_TRUE(dataGrid.NextColNeedsScroll(0));
  grid.colWidths = {480, 480, 480};  // 64 + 2 + 2
  EXPECT_FALSE(dataGrid.NextColNeedsScroll(0));
  grid.dpiX = 192;  // 128 + 2 + 2
  EXPECT_FALSE(dataGrid.NextColNeedsScroll(0));
  grid.width = 132;
  EXPECT_TRUE(dataGrid.NextColNeedsScroll(0));
}

// --- The key table ---

// 20 rows of 16 px in a view of 100 px (rows 0..4 show wholly, the next needs a scroll from row
// 4), two columns of 96 px in 150 px, and a page of 5 rows.
struct KeyState {
  long row, col, topRow, leftCol;
};

struct KeyCase {
  const char* name;
  UINT key;
  // Written straight into the grid's Shift flag, so the table does not depend on how key-down and
  // key-up messages set it.
  BOOL shiftDown;
  KeyState before;
  // TRUE means the grid has dealt with the key, even if nothing could move. FALSE leaves the key
  // to the control, so the state after must equal the state before.
  BOOL handled;
  KeyState after;
  std::vector<std::pair<bool, int>> controlScrolls;  // what reached the control's own scrolling
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTableTest : public ::testing::TestWithParam<KeyCase> {};

// Each case starts from a selected block of rows 0..10 and both columns. A handled key must shrink
// it to the current cell as it stands after the move; a key left to the control must keep the
// block whole.
TEST_P(KeyTableTest, HandlesTheKeyAtTheEdgeOfTheView) {
  const KeyCase& c = GetParam();
  FakeGrid grid(20, 2);
  grid.width = 150;
  grid.row = c.before.row;
  grid.col = c.before.col;
  grid.topRow = c.before.topRow;
  grid.leftCol = c.before.leftCol;
  // A block around the current cell, to see whether it collapses.
  grid.Select(0, 10, 0, 1);
  CDataGrid dataGrid;
  dataGrid.Attach(&grid);
  dataGrid.m_bShiftDown = c.shiftDown;

  EXPECT_EQ(dataGrid.OnKeyDown(c.key), c.handled);
  EXPECT_EQ(grid.row, c.after.row);
  EXPECT_EQ(grid.col, c.after.col);
  EXPECT_EQ(grid.topRow, c.after.topRow);
  EXPECT_EQ(grid.leftCol, c.after.leftCol);
  EXPECT_EQ(grid.defaultScrolls, c.controlScrolls);
  // This holds for handled keys that move nothing too: Up in row 0 stays where it is but still
  // collapses the block.
  if (c.handled) {
    EXPECT_EQ((std::vector<long>{grid.selStartRow, grid.selEndRow, grid.selStartCol, grid.selEndCol}),
              (std::vector<long>{grid.row, grid.row, grid.col, grid.col}));
  } else {
    EXPECT_EQ((std::vector<long>{grid.selStartRow, grid.selEndRow, grid.selStartCol, grid.selEndCol}),
              (std::vector<long>{0, 10, 0, 1}));
  }
  EXPECT_EQ(dataGrid.m_bShiftDown, c.shiftDown);
}

const std::vector<std::pair<bool, int>> kNone;

// Down follows NextRowNeedsScroll. From row 3 the sum is 80 + 5 + 2 = 87, below 100, so the
// control moves; from row 4 it is 96 + 6 + 2 = 104, so the grid scrolls. In the last row, top row
// 15 gives 80 + 21 + 2 = 103 and still scrolls to 16, where 64 + 21 + 2 = 87 leaves the key to the
// control. Paging keeps the current row's distance from the top row: row 5 under top row 2 becomes
// row 10 under top row 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTableTest,
    ::testing::Values(
        KeyCase{"UpInsideTheView", VK_UP, FALSE, {2, 0, 0, 0}, FALSE, {2, 0, 0, 0}, kNone},
        KeyCase{"UpInTheTopRowScrolls", VK_UP, FALSE, {3, 1, 3, 0}, TRUE, {2, 1, 2, 0}, kNone},
        KeyCase{"UpInRowZero", VK_UP, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 0, 0}, kNone},
        KeyCase{"DownInsideTheView", VK_DOWN, FALSE, {3, 0, 0, 0}, FALSE, {3, 0, 0, 0}, kNone},
        KeyCase{"DownOnTheLastVisibleRowScrolls", VK_DOWN, FALSE, {4, 0, 0, 0}, TRUE, {5, 0, 1, 0}, kNone},
        KeyCase{"DownInTheLastRow", VK_DOWN, FALSE, {19, 0, 15, 0}, TRUE, {19, 0, 16, 0}, kNone},
        KeyCase{"DownWithTheLastRowInView", VK_DOWN, FALSE, {19, 0, 16, 0}, FALSE, {19, 0, 16, 0}, kNone},
        KeyCase{"PageDownKeepsTheDistance", VK_NEXT, FALSE, {5, 1, 2, 0}, TRUE, {10, 1, 7, 0}, {{true, SB_PAGEDOWN}}},
        KeyCase{"PageUpKeepsTheDistance", VK_PRIOR, FALSE, {12, 0, 10, 0}, TRUE, {7, 0, 5, 0}, {{true, SB_PAGEUP}}},
        KeyCase{"PageUpAtTheTop", VK_PRIOR, FALSE, {4, 0, 2, 0}, TRUE, {2, 0, 0, 0}, {{true, SB_PAGEUP}}},
        // The new top row is the last one: row 21 does not exist, the current row stays.
        KeyCase{"PageDownPastTheEnd", VK_NEXT, FALSE, {19, 0, 17, 0}, TRUE, {19, 0, 19, 0}, {{true, SB_PAGEDOWN}}},
        KeyCase{"LeftInColumnZero", VK_LEFT, FALSE, {1, 0, 0, 0}, TRUE, {1, 0, 0, 0}, kNone},
        KeyCase{"LeftInTheLeftColumnScrolls", VK_LEFT, FALSE, {1, 1, 0, 1}, TRUE, {1, 0, 0, 0}, kNone},
        KeyCase{"RightWhereTheNextColumnIsCut", VK_RIGHT, FALSE, {1, 0, 0, 0}, TRUE, {1, 1, 0, 1}, kNone},
        KeyCase{"RightWithRoom", VK_RIGHT, FALSE, {1, 1, 0, 1}, FALSE, {1, 1, 0, 1}, kNone},
        KeyCase{"OtherKeys", VK_HOME, FALSE, {4, 0, 0, 0}, FALSE, {4, 0, 0, 0}, kNone},
        KeyCase{"ShiftUpAtTheTop", VK_UP, TRUE, {3, 0, 3, 0}, FALSE, {3, 0, 3, 0}, kNone},
        KeyCase{"ShiftDownAtTheBottom", VK_DOWN, TRUE, {4, 0, 0, 0}, FALSE, {4, 0, 0, 0}, kNone},
        KeyCase{"ShiftPageDown", VK_NEXT, TRUE, {5, 0, 2, 0}, FALSE, {5, 0, 2, 0}, kNone},
        KeyCase{"ShiftPageUp", VK_PRIOR, TRUE, {12, 0, 10, 0}, FALSE, {12, 0, 10, 0}, kNone},
        KeyCase{"ShiftLeft", VK_LEFT, TRUE, {1, 0, 0, 0}, FALSE, {1, 0, 0, 0}, kNone},
        KeyCase{"ShiftRight", VK_RIGHT, TRUE, {1, 0, 0, 0}, FALSE, {1, 0, 0, 0}, kNone}),
    [](const ::testing::TestParamInfo<KeyCase>& row) { return row.param.name; });

TEST(CDataGrid, ShiftIsHeldFromItsKeyDownToItsKeyUp) {
  FakeGrid grid(20, 2);
  // With the current row also the top row, Up is a key the grid handles itself, so a FALSE below
  // can come only from Shift being held.
  grid.row = grid.topRow = 3;
  CDataGrid dataGrid;
  dataGrid.Attach(&grid);
  EXPECT_FALSE(dataGrid.m_bShiftDown);

  EXPECT_FALSE(dataGrid.OnKeyDown(VK_SHIFT));  // noted, and the control sees it too
  EXPECT_TRUE(dataGrid.m_bShiftDown);
  EXPECT_FALSE(dataGrid.OnKeyDown(VK_UP));
  // Other keys coming up change nothing.
  dataGrid.OnKeyUp(VK_UP);
  dataGrid.OnKeyUp('A');
  EXPECT_TRUE(dataGrid.m_bShiftDown);
  EXPECT_FALSE(dataGrid.OnKeyDown(VK_UP));
  EXPECT_EQ(grid.topRow, 3);

  dataGrid.OnKeyUp(VK_SHIFT);
  EXPECT_FALSE(dataGrid.m_bShiftDown);
  // The same key in the same position is handled now that Shift is up, and row and top row move
  // together from 3 to 2.
  EXPECT_TRUE(dataGrid.OnKeyDown(VK_UP));
  EXPECT_EQ(grid.topRow, 2);
  EXPECT_EQ(grid.row, 2);
}

// The flag follows only the key messages the grid receives, so a lost key-up leaves it set. Up,
// Left and Page Down would be handled in row 0 with Shift up, which makes their FALSE here
// meaningful.
TEST(CDataGrid, ShiftReleasedElsewhereStaysHeldUntilItsNextKeyUp) {
  FakeGrid grid(20, 2);
  CDataGrid dataGrid;
  dataGrid.Attach(&grid);
  dataGrid.OnKeyDown(VK_SHIFT);
  // The key-up went to another window: the grid never saw it. Every key stays the control's.
  for (UINT key : {VK_UP, VK_PRIOR, VK_NEXT, VK_LEFT}) EXPECT_FALSE(dataGrid.OnKeyDown(key)) << key;
  EXPECT_TRUE(grid.defaultScrolls.empty());
  EXPECT_EQ(grid.topRow, 0);
  // A second Shift press and release ends it.
  dataGrid.OnKeyDown(VK_SHIFT);
  // The press alone leaves the flag set; this release clears it, and Page Down then moves the top
  // row by one page, from 0 to 5.
  dataGrid.OnKeyUp(VK_SHIFT);
  EXPECT_TRUE(dataGrid.OnKeyDown(VK_NEXT));
  EXPECT_EQ(grid.topRow, 5);
}

// --- Scroll requests ---

struct ScrollCase {
  const char* name;
  // Chooses the handler as well as the property that is checked. The Windows line codes have the
  // same values in both directions, SB_LINEUP and SB_LINELEFT for example, so the code alone
  // cannot tell them apart.
  bool vertical;
  int code;
  long before;  // TopRow or LeftCol
  BOOL handled;
  long after;
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollTableTest : public ::testing::TestWithParam<ScrollCase> {};

// With 20 rows and 3 columns the last positions are 19 and 2. A line step at either end is still
// handled, so the control does not act on it, but the position stays put. The other direction must
// remain at 0.
TEST_P(ScrollTableTest, LineStepsMoveByExactlyOne) {
  const ScrollCase& c = GetParam();
  FakeGrid grid(20, 3);
  (c.vertical ? grid.topRow : grid.leftCol) = c.before;
  CDataGrid dataGrid;
  dataGrid.Attach(&grid);
  EXPECT_EQ(c.vertical ? dataGrid.OnVScroll(c.code) : dataGrid.OnHScroll(c.code), c.handled);
  EXPECT_EQ(c.vertical ? grid.topRow : grid.leftCol, c.after);
  EXPECT_EQ(c.vertical ? grid.leftCol : grid.topRow, 0);
  // Also holds for the codes that are refused: the handler only returns FALSE and does not pass
  // the request on to the control itself.
  EXPECT_TRUE(grid.defaultScrolls.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollTableTest,
                         ::testing::Values(ScrollCase{"LineUp", true, SB_LINEUP, 3, TRUE, 2},
                                           ScrollCase{"LineUpAtTheTop", true, SB_LINEUP, 0, TRUE, 0},
                                           ScrollCase{"LineDown", true, SB_LINEDOWN, 3, TRUE, 4},
                                           ScrollCase{"LineDownAtTheLastRow", true, SB_LINEDOWN, 19, TRUE, 19},
                                           ScrollCase{"PageDownIsTheControls", true, SB_PAGEDOWN, 3, FALSE, 3},
                                           ScrollCase{"PageUpIsTheControls", true, SB_PAGEUP, 3, FALSE, 3},
                                           ScrollCase{"ThumbIsTheControls", true, SB_THUMBTRACK, 3, FALSE, 3},
                                           ScrollCase{"TopIsTheControls", true, SB_TOP, 3, FALSE, 3},
                                           ScrollCase{"EndScrollIsTheControls", true, SB_ENDSCROLL, 3, FALSE, 3},
                                           ScrollCase{"LineLeft", false, SB_LINELEFT, 1, TRUE, 0},
                                           ScrollCase{"LineLeftAtColumnZero", false, SB_LINELEFT, 0, TRUE, 0},
                                           ScrollCase{"LineRight", false, SB_LINERIGHT, 1, TRUE, 2},
                                           ScrollCase{"LineRightAtTheLastColumn", false, SB_LINERIGHT, 2, TRUE, 2},
                                           ScrollCase{"PageRightIsTheControls", false, SB_PAGERIGHT, 1, FALSE, 1}),
                         [](const ::testing::TestParamInfo<ScrollCase>& row) { return row.param.name; });

// SendScroll offers the request to the grid's own handler and goes on to the control only when
// that returns FALSE. The line step is used up by the handler, moving the top row to 1; the page
// step reaches the control, which adds its page of 5 and ends at 6.
TEST(CDataGrid, SentScrollsPassThroughItsHandlersFirst) {
  FakeGrid grid(20, 2);
  CDataGrid dataGrid;
  dataGrid.Attach(&grid);
  dataGrid.SendScroll(true, SB_LINEDOWN);
  EXPECT_TRUE(grid.defaultScrolls.empty());
  EXPECT_EQ(grid.topRow, 1);
  dataGrid.SendScroll(true, SB_PAGEDOWN);
  EXPECT_EQ(grid.defaultScrolls, (std::vector<std::pair<bool, int>>{{true, SB_PAGEDOWN}}));
  EXPECT_EQ(grid.topRow, 6);
}

TEST(CDataGrid, CollapseSelectionLeavesTheCurrentCellAlone) {
  FakeGrid grid(20, 2);
  // Row 7 lies inside the selected rows 3..9 but at neither end, so collapsing to the block's
  // first or last row instead of the current one would be noticed.
  grid.row = 7;
  grid.col = 1;
  grid.Select(3, 9, 0, 1);
  CDataGrid dataGrid;
  dataGrid.Attach(&grid);
  dataGrid.CollapseSelection();
  EXPECT_EQ((std::vector<long>{grid.selStartRow, grid.selEndRow, grid.selStartCol, grid.selEndCol}),
            (std::vector<long>{7, 7, 1, 1}));
}

// Before Attach, questions and key presses answer FALSE, a numeric property reads as 0 and setting
// a property reports failure, so callers need no check of their own for these calls.
TEST(CDataGrid, WithoutAGridNothingHappens) {
  CDataGrid dataGrid;
  EXPECT_FALSE(dataGrid.NextRowNeedsScroll(0));
  EXPECT_FALSE(dataGrid.OnKeyDown(VK_DOWN));
  EXPECT_EQ(dataGrid.GetNumProperty("Rows"), 0);
  EXPECT_FALSE(dataGrid.SetStrProperty("Text", "1"));
}

}  // namespace
