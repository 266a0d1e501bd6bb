/*
 * Checks how recent files are named and ordered: a path shortened to a length, a numbered menu
 * line, and a bounded list kept newest first. The shortening runs from a table of cases, one named
 * test per row, while the other two tests call their code directly with literals.
 */
#include "platform/framework/recent_file_list.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct AbbreviateCase {
  const char* name;
  const char* path;
  // A goal rather than a hard limit: the bare file name is expected even when it is longer, as
  // with the 31-character name against 20.
  std::size_t maxLength;
  const char* shown;
};

const AbbreviateCase kAbbreviateCases[] = {
    {"fits_unchanged", "/home/ann/plot.bmp", 30, "/home/ann/plot.bmp"},
    {"middle_directories_elided", "/home/ann/projects/2024/scans/plot.bmp", 30, "/.../2024/scans/plot.bmp"},
    {"only_the_name_fits_after_root", "/very/long/directory/names/here/curve.pcx", 16, "/.../curve.pcx"},
    {"name_alone_when_nothing_else_fits", "/a/b/an-extremely-long-file-name.bmp", 20,
     "an-extremely-long-file-name.bmp"},
    {"drive_root_kept", "c:\\plots\\archive\\1993\\curve1.bmp", 24, "c:\\...\\1993\\curve1.bmp"},
    {"relative_path", "scans/archive/1993/old/curve1.bmp", 24, ".../1993/old/curve1.bmp"},
};

void PrintTo(const AbbreviateCase& c, std::ostream* os) { *os << c.name; }

class AbbreviatePathTest : public testing::TestWithParam<AbbreviateCase> {};

TEST_P(AbbreviatePathTest, KeepsRootAndTrailingComponents) {
  const AbbreviateCase& c = GetParam();
  const std::string shown = AbbreviatePath(c.path, c.maxLength);
  EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, AbbreviatePathTest, testing::ValuesIn(kAbbreviateCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RecentFileMenuText, NumbersTheEntryAndDoublesAmpersands) {
  EXPECT_EQ(RecentFileMenuText(0, "/plots/a&b.bmp"), "&1 /plots/a&&b.bmp");
  EXPECT_EQ(RecentFileMenuText(3, "/x.bmp"), "&4 /x.bmp");
}

TEST(RecentFileList, NewestFirstWithoutRepeatsAndAtMostFour) {
  CRecentFileList list(4);
  // Adding /2 again moves it to the front, giving /2, /4, /3, /1; /5 then pushes out /1, the
  // oldest.
  for (const char* path : {"/1", "/2", "/3", "/4", "/2", "/5"}) list.Add(path);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/5", "/2", "/4", "/3"}));
}

}  // namespace
