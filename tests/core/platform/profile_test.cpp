/*
 * Tests an INI-style store of sections and keys that is parsed from text, edited in memory and
 * written back, and the recent-file list kept in it. The editing tests compare the whole rewritten
 * text, so that a lost comment, blank line or order shows. The save tests work on real files in
 * the temporary directory and remove them at the end. The last tests send the list through load,
 * change and save, after which its numbered keys must have no gaps and no stale entries.
 */
#include "platform/framework/profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/framework/recent_file_list.h"

namespace {

// The process id keeps test processes that run at the same time out of each other's files.
std::string TempPath(const std::string& name) {
  return testing::TempDir() + "/" + name + "-" + std::to_string(::getpid());
}

// Binary mode leaves line ends alone, so comparisons see the exact bytes. A file that cannot be
// opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Blanks around a key and around a bare value are dropped, while quotes keep the blanks inside
// them. A missing key gives no value unless the caller passes a fallback.
TEST(Profile, ReadsKeysWithoutRegardToCaseOrBlanks) {
  CProfile profile;
  profile.Parse(
      "; comment\r\n[Recent File List]\r\n  file1 =  /data/a.bmp  \r\nFile2=\"  spaced  \"\r\n[Other]\nFile1=x\n");
  EXPECT_EQ(profile.GetString("recent file list", "FILE1"), "/data/a.bmp");
  EXPECT_EQ(profile.GetString("Recent File List", "File2"), "  spaced  ");
  EXPECT_EQ(profile.GetString("Other", "File1"), "x");
  EXPECT_FALSE(profile.GetString("Recent File List", "File3").has_value());
  EXPECT_EQ(profile.GetString("Missing", "File1", "fallback"), "fallback");
}

TEST(Profile, RewriteKeepsForeignLinesAndAddsKeysInTheirSection) {
  CProfile profile;
  profile.Parse("; kept\n[Recent File List]\nFile1=/old.bmp\n\n[Settings]\nColour=red\n");
  ASSERT_TRUE(profile.WriteString("Recent File List", "File1", "/new.bmp"));
  ASSERT_TRUE(profile.WriteString("Recent File List", "File2", " leading blank"));
  ASSERT_TRUE(profile.WriteString("Window", "Left", "10"));
  // File2 goes right after File1, before the blank line, and so stays clear of [Settings]. A new
  // section goes to the end after a blank line. The value with a leading blank is quoted, or the
  // next parse would drop the blank.
  EXPECT_EQ(profile.Text(),
            "; kept\n[Recent File List]\nFile1=/new.bmp\nFile2=\" leading blank\"\n\n[Settings]\nColour=red\n\n"
            "[Window]\nLeft=10\n");

  CProfile reread;
  reread.Parse(profile.Text());
  EXPECT_EQ(reread.GetString("Recent File List", "File2"), " leading blank");
}

TEST(Profile, RewritesKeepTheCarriageReturnsOfEditedLines) {
  struct Case {
    const char* name;
    const char* file;
    const char* rewritten;  // every rewrite gives this
  };
  // One CR before a newline belongs to the line end and is dropped on rewriting; further ones
  // belong to the line and stay. In the last row the CR has no newline after it, so it is the
  // line's own: it is written with a second one, or the next parse would take it for part of the
  // line end.
  const Case cases[] = {
      {"cr_lf_lines", "[S]\r\nKey=v\r\n", "[S]\nKey=v\n"},
      {"a_cr_of_its_own", "; note\r\r\n[S]\nKey=v\n", "; note\r\r\n[S]\nKey=v\n"},
      {"two_crs_of_its_own", "; note\r\r\r\n[S]\nKey=v\n", "; note\r\r\r\n[S]\nKey=v\n"},
      {"a_cr_alone_in_a_line", "\r\r\n[S]\nKey=v\n", "\r\r\n[S]\nKey=v\n"},
      {"a_cr_before_the_end_of_the_file", "[S]\nKey=v\n; note\r", "[S]\nKey=v\n; note\r\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProfile profile;
    profile.Parse(c.file);
    std::string text = profile.Text();
    EXPECT_EQ(text, c.rewritten);
    // Several rounds expose a CR that is gained or lost on each pass. Writing w and then v makes a
    // real edit that still has to end in the same text.
    for (int rewrite = 0; rewrite < 3; ++rewrite) {
      CProfile again;
      again.Parse(text);
      ASSERT_TRUE(again.WriteString("S", "Key", "w"));
      ASSERT_TRUE(again.WriteString("S", "Key", "v"));
      EXPECT_EQ(again.Text(), c.rewritten);
      text = again.Text();
    }
  }
}

// Both spellings of the key in [S] have to be dealt with, or the line left over would be read as
// the value later. The key of the same name in [T] is not touched.
TEST(Profile, AKeyGivenTwiceKeepsOnlyWhatWasWrittenOrDeleted) {
  CProfile written;
  written.Parse("[S]\nKey=old\nOther=1\nkey=older\n[T]\nKey=t\n");
  ASSERT_TRUE(written.WriteString("S", "Key", "new"));
  EXPECT_EQ(written.Text(), "[S]\nKey=new\nOther=1\n[T]\nKey=t\n");

  CProfile deleted;
  deleted.Parse("[S]\nKey=old\nOther=1\nkey=older\n[T]\nKey=t\n");
  deleted.DeleteKey("s", "KEY");
  EXPECT_FALSE(deleted.GetString("S", "Key").has_value());
  EXPECT_EQ(deleted.Text(), "[S]\nOther=1\n[T]\nKey=t\n");
}

// A line break in a value or an equals sign in a key would be read back as something else. A
// refused write must not leave an empty [S] behind either.
TEST(Profile, RefusesValuesThatWouldBreakTheFile) {
  CProfile profile;
  EXPECT_FALSE(profile.WriteString("S", "Key", "two\nlines"));
  EXPECT_FALSE(profile.WriteString("S", "a=b", "v"));
  EXPECT_EQ(profile.Text(), "");
}

TEST(Profile, SaveReplacesTheFileAndAMissingFileIsEmpty) {
  const std::string path = TempPath("profile.ini");
  std::remove(path.c_str());
  CProfile profile;
  EXPECT_TRUE(profile.Load(path));
  EXPECT_EQ(profile.Text(), "");

  profile.WriteString("Recent File List", "File1", "/a.bmp");
  ASSERT_TRUE(profile.Save(path));
  EXPECT_EQ(ReadAll(path), "[Recent File List]\nFile1=/a.bmp\n");

  CProfile loaded;
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.GetString("Recent File List", "File1"), "/a.bmp");
  std::remove(path.c_str());
}

TEST(Profile, FailedSaveLeavesThePreviousFile) {
  const std::string path = TempPath("kept.ini");
  { std::ofstream(path) << "[Recent File List]\nFile1=/keep.bmp\n"; }
  CProfile profile;
  profile.WriteString("Recent File List", "File1", "/lost.bmp");
  // Makes the text longer than the 16 bytes allowed below, so the save cannot succeed by being
  // short.
  profile.WriteString("Settings", "Padding", std::string(200, 'x'));
  // Files may not grow beyond 16 bytes: the write fails as on a full disk, for root too.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  // SIGXFSZ is ignored by now: its default action would end the process, whereas an ignored signal
  // lets the write fail with EFBIG.
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  rlimit limit = before;
  // Only the soft limit is lowered, because an unprivileged process cannot raise its hard limit
  // again.
  limit.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const BOOL saved = profile.Save(path);
  ::setrlimit(RLIMIT_FSIZE, &before);
  // Limit and signal handling belong to the whole process, so both are restored before the first
  // check can write a report or end the test.
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadAll(path), "[Recent File List]\nFile1=/keep.bmp\n");

  std::remove(path.c_str());
}

// A profile kept elsewhere behind a link: the link stays, the file it names gets the text.
TEST(Profile, SaveThroughALinkKeepsTheLink) {
  const std::string real = TempPath("real.ini");
  const std::string link = TempPath("linked.ini");
  { std::ofstream(real) << "[Recent File List]\nFile1=/old.bmp\n"; }
  // A link left over from an earlier run would make symlink fail with EEXIST.
  std::remove(link.c_str());
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  CProfile profile;
  profile.WriteString("Recent File List", "File1", "/new.bmp");
  EXPECT_TRUE(profile.Save(link));
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and describe the file behind it.
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadAll(real), "[Recent File List]\nFile1=/new.bmp\n");
  std::remove(link.c_str());
  std::remove(real.c_str());
}

TEST(RecentFileProfile, RoundTripsFourEntriesAndDropsTheRest) {
  CProfile profile;
  // The empty File2 is skipped and File5 lies beyond the four entries of the list, so two remain.
  // Adding one in front then makes three, which is why File4 must be absent after saving.
  profile.Parse("[Recent File List]\nFile1=/1.bmp\nFile2=\nFile3=/3.pcx\nFile5=/5.bmp\n");
  CRecentFileList list(4);
  LoadRecentFileList(profile, list);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/1.bmp", "/3.pcx"}));

  list.Add("/new.bmp");
  SaveRecentFileList(profile, list);
  EXPECT_EQ(profile.GetString("Recent File List", "File1"), "/new.bmp");
  EXPECT_EQ(profile.GetString("Recent File List", "File2"), "/1.bmp");
  EXPECT_EQ(profile.GetString("Recent File List", "File3"), "/3.pcx");
  EXPECT_FALSE(profile.GetString("Recent File List", "File4").has_value());
}

TEST(RecentFileProfile, SavingFewerEntriesRemovesStaleKeys) {
  CProfile profile;
  profile.Parse("[Recent File List]\nFile1=/a\nFile2=/b\nFile3=/c\nFile4=/d\n");
  CRecentFileList list(4);
  list.SetEntries({"/only.bmp"});
  SaveRecentFileList(profile, list);
  EXPECT_EQ(profile.Text(), "[Recent File List]\nFile1=/only.bmp\n");
}

TEST(RecentFileProfile, ADuplicatedKeyDoesNotComeBackAfterSave) {
  CProfile profile;
  profile.Parse("[Recent File List]\nFile1=/a.bmp\nFile2=/b.bmp\nFile2=/stale.bmp\n");
  CRecentFileList list(4);
  LoadRecentFileList(profile, list);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/a.bmp", "/b.bmp"}));
  // Index 1 is /b.bmp, counted from zero. Saving must now delete both File2 lines: if only the
  // first went, /stale.bmp would turn up at the next load.
  list.Remove(1);
  SaveRecentFileList(profile, list);

  CProfile reread;
  reread.Parse(profile.Text());
  CRecentFileList again(4);
  LoadRecentFileList(reread, again);
  EXPECT_EQ(again.Entries(), (std::vector<std::string>{"/a.bmp"}));
  EXPECT_EQ(profile.Text(), "[Recent File List]\nFile1=/a.bmp\n");
}

TEST(RecentFileProfile, AnEntryWithALineBreakIsNotWrittenAndLeavesNoGap) {
  CProfile profile;
  CRecentFileList list(4);
  list.SetEntries({"/first.bmp", "/bad\nname.bmp", "/third.bmp"});
  SaveRecentFileList(profile, list);
  // The numbers count the entries written, not their places in the list, so the third entry
  // becomes File2.
  EXPECT_EQ(profile.Text(), "[Recent File List]\nFile1=/first.bmp\nFile2=/third.bmp\n");
}

}  // namespace
