// A cell's text through the grid's properties: "Row" then "Col" select the cell, then "Text" reads
// or writes it, and the cell stays current afterwards.

#include "datagrid/grid_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_grid.h"

namespace {

// A control that answers "Text" with the cell last selected and records every property call.
class RecordingGrid final : public IGridControl {
 public:
  long GetNumProperty(std::string_view name, int) const override {
    calls.push_back("get " + std::string(name));
    return 0;
  }
  bool SetNumProperty(std::string_view name, long value, int) override {
    calls.push_back("set " + std::string(name) + " " + std::to_string(value));
    (name == "Row" ? row : col) = value;
    return true;
  }
  std::string GetStrProperty(std::string_view name, int) const override {
    calls.push_back("get " + std::string(name));
    return std::to_string(row) + "," + std::to_string(col);
  }
  bool SetStrProperty(std::string_view name, std::string_view value, int) override {
    calls.push_back("set " + std::string(name) + " " + std::string(value));
    return true;
  }

  mutable std::vector<std::string> calls;
  long row = -1;
  long col = -1;
};

TEST(GridAccessTest, TheCellIsSelectedRowFirstBeforeItsTextIsTouched) {
  RecordingGrid grid;
  EXPECT_EQ(GetCellText(grid, 4, 1), "4,1");
  SetCellText(grid, 2, 0, "1.5");
  SetCurrentCell(grid, 7, 3);
  EXPECT_EQ(grid.calls, (std::vector<std::string>{"set Row 4", "set Col 1", "get Text", "set Row 2", "set Col 0",
                                                  "set Text 1.5", "set Row 7", "set Col 3"}));
}

TEST(GridAccessTest, TextWrittenToACellIsReadBackFromItAloneAndTheCellStaysCurrent) {
  FakeGrid grid(4, 2);
  SetCellText(grid, 2, 1, "3.25");
  SetCellText(grid, 1, 0, "x");
  EXPECT_EQ(grid.GetNumProperty("Row"), 1);
  EXPECT_EQ(grid.GetNumProperty("Col"), 0);
  EXPECT_EQ(GetCellText(grid, 2, 1), "3.25");
  EXPECT_EQ(GetCellText(grid, 1, 0), "x");
  EXPECT_EQ(GetCellText(grid, 2, 0), "");
  EXPECT_EQ(GetCellText(grid, 3, 1), "");
  EXPECT_EQ(grid.GetNumProperty("Row"), 3);
  EXPECT_EQ(grid.GetNumProperty("Col"), 1);
}

}  // namespace
