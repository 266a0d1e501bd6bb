// The corpus is part of the project: every file its list names must be there. Tests that read a
// missing file skip with its path, so this is the one failure that a missing file gives.

#include "tests/support/corpus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(CorpusTest, EveryListedFileIsThere) {
  std::ifstream list(CorpusPath("MANIFEST"));
  ASSERT_TRUE(list) << "the corpus's list of files is missing: " << CorpusPath("MANIFEST");
  int listed = 0;
  std::string missing;
  for (std::string line; std::getline(list, line);) {
    if (line.empty()) continue;
    ++listed;
    if (!MissingCorpusFile(line).empty()) missing += "\n  " + CorpusPath(line);
  }
  EXPECT_GT(listed, 200) << "the list names the corpus's pictures";
  EXPECT_TRUE(missing.empty()) << "missing from the corpus:" << missing;
}

}  // namespace
