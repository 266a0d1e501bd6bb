#include "platform/framework/user_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ParseFileFiltersTest, SplitsDescriptionsAndPatternsUpToTheEmptyOne) {
  const struct {
    std::string_view text;
    std::vector<FileFilter> filters;
  } cases[] = {
      {"Data Files (*.dat)|*.dat|All Files (*.*)|*.*||", {{"Data Files (*.dat)", "*.dat"}, {"All Files (*.*)", "*.*"}}},
      // Blanks around a pattern list go; a description keeps its own.
      {" Pictures |  *.bmp;*.pcx  ||", {{" Pictures ", "*.bmp;*.pcx"}}},
      // The list ends at the first empty description, whatever follows it.
      {"A|*.a||B|*.b||", {{"A", "*.a"}}},
      // Without the closing bars the last pair still counts; a description without patterns does not.
      {"A|*.a", {{"A", "*.a"}}},
      {"A|*.a|B", {{"A", "*.a"}}},
      {"A|   |", {{"A", ""}}},
      {"", {}},
      {"||", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(ParseFileFilters(c.text), c.filters);
  }
}

TEST(DeclinedAnswerTest, NoElseCancelElseOk) {
  EXPECT_EQ(DeclinedAnswer(MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(DeclinedAnswer(MB_YESNOCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
  EXPECT_EQ(DeclinedAnswer(MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(DeclinedAnswer(MB_OK | MB_ICONSTOP), IDOK);
}

}  // namespace
