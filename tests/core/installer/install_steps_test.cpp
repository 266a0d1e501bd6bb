/*
 * Runs CInstaller against temporary directory trees and checks what is left on disk, which status
 * lines appeared and which group commands were sent. The tests follow an installation: the typed
 * fields are made absolute, the target directory is walked and created, the files are copied, and
 * the program group is made only if that succeeded. RecordingInstaller captures the status lines
 * and commands. The current directory, HOME and the file size limit belong to the whole process;
 * ScopedHome and FileSizeLimit put back the last two, while CreateTargetDirectory moves the
 * current directory and leaves it moved.
 */
#include "installer/install_steps.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "installer_support.h"

namespace {

using installer_test::CurrentDirectory;
using installer_test::MakeDistribution;
using installer_test::ReadAll;
using installer_test::RecordingDde;
using installer_test::TempTree;
using installer_test::WriteFile;
namespace fs = std::filesystem;

// The installer with its status line recorded and its group commands going to a recorder.
class RecordingInstaller : public CInstaller {
 public:
  // Sets the two fields directly, as if they had been typed. The member dde is already constructed
  // when this body runs, so the installer is handed a live recorder.
  RecordingInstaller(const std::string& source, const std::string& destination) {
    m_strSource = source;
    m_strDest = destination;
    SetDdeLibrary(&dde);
  }
  // In call order, so back() is the last file the installer began to copy.
  std::vector<std::string> statuses;
  RecordingDde dde;

 protected:
  void SetStatusText(const std::string& text) override { statuses.push_back(text); }
};

// $HOME set for one test and put back afterwards.
class ScopedHome {
 public:
  // The old value is copied before setenv, which may invalidate the pointer getenv returned. had_
  // keeps a HOME that was unset apart from one that was empty, so the destructor can restore
  // either state.
  explicit ScopedHome(const std::string& home) {
    if (const char* old = std::getenv("HOME")) saved_ = old;
    had_ = std::getenv("HOME") != nullptr;
    ::setenv("HOME", home.c_str(), 1);
  }
  ~ScopedHome() {
    if (had_) {
      ::setenv("HOME", saved_.c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

 private:
  std::string saved_;
  bool had_ = false;
};

// Writes beyond `bytes` into any file fail as on a full disk (EFBIG instead of the signal),
// until the end of the scope.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered; the hard limit stays, so an unprivileged process can raise it
  // again afterwards. Without ignoring SIGXFSZ the first write past the limit would kill the test
  // program instead of returning an error.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  // The limit goes back first, so there is no moment when it is still low and the signal could
  // already be fatal.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // False when the limit could not be set. Tests assert it first, because without the limit the
  // copy would simply succeed.
  bool active() const { return active_; }

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
  bool active_ = false;
};

// Paths of everything below the directory, relative to it; a tree holding a/b/c gives "a", "a/b",
// "a/b/c". Iteration order is unspecified, so sorting is what makes two listings comparable.
std::vector<std::string> Listing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    names.push_back(fs::relative(entry.path(), directory).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The label also becomes part of the test's name, so it must be unique within its table and hold
// only letters and digits.
struct NameCase {
  const char* label;
  const char* component;
  BOOL valid;
};

// googletest finds this by argument-dependent lookup and uses it to show the parameter in its
// messages.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class NameRule : public testing::TestWithParam<NameCase> {};

TEST_P(NameRule, AcceptsOnlyEightDotThreeNames) {
  EXPECT_EQ(CInstaller::IsValidNameComponent(GetParam().component), GetParam().valid) << GetParam().component;
}

// The multi-byte rows fail if bytes are counted: the first accented name has nine bytes but eight
// characters. Its literal is split after \xa9 because the following "e" is a hex digit and would
// otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Components, NameRule,
    testing::Values(NameCase{"OneAndOne", "a.b", TRUE}, NameCase{"EightAndThree", "abcdefgh.txt", TRUE},
                    NameCase{"EightNoExtension", "scrivel1", TRUE}, NameCase{"EmptyExtension", "name.", TRUE},
                    // Only the first dot splits: "b.c" is a three-character extension.
                    NameCase{"SecondDotInExtension", "a.b.c", TRUE}, NameCase{"NineCharacters", "abcdefghi", FALSE},
                    NameCase{"FourCharacterExtension", "name.text", FALSE}, NameCase{"Space", "my dir", FALSE},
                    NameCase{"Ampersand", "a&b", FALSE}, NameCase{"Asterisk", "a*b", FALSE},
                    NameCase{"Colon", "a:b", FALSE}, NameCase{"Plus", "a+b", FALSE},
                    NameCase{"SpaceInExtension", "a.b c", FALSE}, NameCase{"NoName", ".abc", FALSE},
                    NameCase{"Empty", "", FALSE},
                    // Lengths are counted in characters: each of these has more bytes than its limit.
                    NameCase{"EightAccented",
                             "donn\xc3\xa9"
                             "es1",
                             TRUE},
                    NameCase{"ThreeCharacterExtensionInThreeBytesEach", "a.\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", TRUE},
                    NameCase{"EightFourByteCharacters",
                             "\xf0\x9f\x93\x88\xf0\x9f\x93\x88\xf0\x9f\x93\x88\xf0\x9f\x93\x88"
                             "\xf0\x9f\x93\x88\xf0\x9f\x93\x88\xf0\x9f\x93\x88\xf0\x9f\x93\x88",
                             TRUE},
                    NameCase{"NineAccented",
                             "donn\xc3\xa9"
                             "es12",
                             FALSE},
                    NameCase{"FourCharacterExtensionAccented", "a.\xc3\xa9t\xc3\xa9s", FALSE},
                    // A byte that begins no valid sequence is a character of its own.
                    NameCase{"NineStrayBytes", "\xff\xff\xff\xff\xff\xff\xff\xff\xff", FALSE},
                    NameCase{"CutSequences", "\xc3\xc3\xc3\xc3\xc3\xc3\xc3\xc3\xc3", FALSE}),
    [](const testing::TestParamInfo<NameCase>& row) { return std::string(row.param.label); });

TEST(CreateTargetDirectory, ExistingDestinationCreatesNothingAndEntersIt) {
  TempTree tree;
  fs::create_directories(tree.Path("home/scrivel"));
  const std::vector<std::string> before = Listing(tree.root());
  RecordingInstaller installer(tree.Path("dist"), tree.Path("home/scrivel"));
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_EQ(Listing(tree.root()), before);
  // canonical() resolves symbolic links, which the system also does when it reports the current
  // directory; a plain comparison could fail if the temporary tree lies behind a link.
  EXPECT_EQ(fs::path(CurrentDirectory()), fs::canonical(tree.Path("home/scrivel")));
}

TEST(CreateTargetDirectory, ExistingDirectoriesNeedNotFollowTheNameRule) {
  TempTree tree;
  fs::create_directories(tree.Path("a long home name"));
  // The existing part has spaces and more than eight characters, so it would be refused if the
  // rule were applied to it. Only "scrivel" has to be made, and it obeys the rule.
  RecordingInstaller installer(tree.Path("dist"), tree.Path("a long home name/scrivel"));
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_TRUE(fs::is_directory(tree.Path("a long home name/scrivel")));
}

TEST(CreateTargetDirectory, CreatesEachMissingParentInTurn) {
  TempTree tree;
  fs::create_directories(tree.Path("a"));
  // "a" exists, so the walk enters it, then makes and enters "b" and "c". The check of the current
  // directory shows that it ends in the last one.
  RecordingInstaller installer(tree.Path("dist"), tree.Path("a/b/c"));
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_EQ(Listing(tree.root()), (std::vector<std::string>{"a", "a/b", "a/b/c"}));
  EXPECT_EQ(fs::path(CurrentDirectory()), fs::canonical(tree.Path("a/b/c")));
}

TEST(CreateTargetDirectory, FailureRemovesWhatThisAttemptCreated) {
  TempTree tree;
  fs::create_directories(tree.Path("a/old"));
  // "b" and "c" are made, then "bad name" is refused: both go again, "a/old" stays.
  RecordingInstaller installer(tree.Path("dist"), tree.Path("a/old/b/c/bad name"));
  EXPECT_FALSE(installer.CreateTargetDirectory());
  EXPECT_EQ(Listing(tree.root()), (std::vector<std::string>{"a", "a/old"}));
}

TEST(CreateTargetDirectory, DirectoryThatCannotBeMadeUndoesTheOnesBeforeIt) {
  TempTree tree;
  // WriteFile also makes the missing parent "a", which is why the test doesn't create it and the
  // listing still expects it.
  WriteFile(tree.Path("a/f"), "a file, not a directory");
  // "b" is made; back in "a", "f" can neither be entered nor made, so "b" goes again.
  RecordingInstaller installer(tree.Path("dist"), tree.Path("a/b/../f/c"));
  EXPECT_FALSE(installer.CreateTargetDirectory());
  EXPECT_EQ(ReadAll(tree.Path("a/f")), "a file, not a directory");
  EXPECT_EQ(Listing(tree.root()), (std::vector<std::string>{"a", "a/f"}));
}

TEST(CreateTargetDirectory, TrailingSlashIsAccepted) {
  TempTree tree;
  RecordingInstaller installer(tree.Path("dist"), tree.Path("new/"));
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_EQ(Listing(tree.root()), (std::vector<std::string>{"new"}));
  // The field keeps what was typed.
  EXPECT_EQ(installer.m_strDest, tree.Path("new/"));
}

TEST(CreateTargetDirectory, RelativePathIsTakenFromTheStartingDirectory) {
  TempTree tree;
  // Must come before the installer is constructed, so that the tree's root is the starting
  // directory for its relative paths.
  ASSERT_EQ(::chdir(tree.root().c_str()), 0);
  fs::create_directories(tree.Path("deep/er"));
  RecordingInstaller installer("dist", "deep/er/bad name");
  // A failed attempt leaves the current directory where its walk ended; a second attempt with
  // relative paths still means the same places.
  installer.MakeFieldsAbsolute();
  EXPECT_FALSE(installer.CreateTargetDirectory());
  EXPECT_EQ(fs::path(CurrentDirectory()), fs::canonical(tree.Path("deep/er")));
  installer.m_strSource = "dist";
  installer.m_strDest = "inst/sub";
  installer.MakeFieldsAbsolute();
  // The current directory is deep/er by now, so resolving against it would give deep/er/inst/sub.
  // The expected result shows that the starting directory is remembered across the failed attempt.
  EXPECT_EQ(installer.m_strDest, tree.root() + "/inst/sub");
  EXPECT_EQ(installer.m_strSource, tree.root() + "/dist");
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_TRUE(fs::is_directory(tree.Path("inst/sub")));
}

struct TildeCase {
  const char* label;
  const char* typed;
  const char* meant;  // "HOME/" and "START/" stand for the home and the starting directory
};

void PrintTo(const TildeCase& c, std::ostream* os) { *os << c.label; }

class TildeExpansion : public testing::TestWithParam<TildeCase> {};

TEST_P(TildeExpansion, LeadingTildeIsTheHomeDirectory) {
  TempTree tree;
  fs::create_directories(tree.Path("start"));
  ASSERT_EQ(::chdir(tree.Path("start").c_str()), 0);
  const std::string home = tree.Path("home");
  // HOME gets a trailing slash on purpose: "~/scrivel" must still give one slash between the
  // parts, and a lone "~" must give the home directory without one.
  ScopedHome scoped(home + "/");
  RecordingInstaller installer(GetParam().typed, GetParam().typed);
  installer.MakeFieldsAbsolute();
  std::string meant = GetParam().meant;
  // Replaces the placeholder and keeps the rest: "HOME/scrivel" loses four characters and becomes
  // the home path plus "/scrivel". The result begins with a slash, so the START test below can't
  // match it as well; "/opt/~" passes through both unchanged.
  if (meant.starts_with("HOME")) meant = home + meant.substr(4);
  if (meant.starts_with("START")) meant = CurrentDirectory() + meant.substr(5);
  // Both fields were given the same text, so one expected value shows that source and destination
  // are expanded alike.
  EXPECT_EQ(installer.m_strDest, meant);
  EXPECT_EQ(installer.m_strSource, meant);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TildeExpansion,
    testing::Values(TildeCase{"TildeSlash", "~/scrivel", "HOME/scrivel"}, TildeCase{"LoneTilde", "~", "HOME"},
                    TildeCase{"TildeSlashOnly", "~/", "HOME/"},
                    // Another user's home and a tilde inside a name stay as typed.
                    TildeCase{"OtherUser", "~bob/x", "START/~bob/x"}, TildeCase{"TildeInside", "a/~/b", "START/a/~/b"},
                    TildeCase{"TildeName", "~scrivel", "START/~scrivel"}, TildeCase{"Absolute", "/opt/~", "/opt/~"}),
    [](const testing::TestParamInfo<TildeCase>& row) { return std::string(row.param.label); });

TEST(CreateTargetDirectory, TypedTildeInstallsIntoTheHomeDirectory) {
  TempTree tree;
  fs::create_directories(tree.Path("home"));
  fs::create_directories(tree.Path("start"));
  ASSERT_EQ(::chdir(tree.Path("start").c_str()), 0);
  ScopedHome scoped(tree.Path("home"));
  RecordingInstaller installer(tree.Path("dist"), "~/scrivel");
  installer.MakeFieldsAbsolute();
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_TRUE(fs::is_directory(tree.Path("home/scrivel")));
  // Guards against taking the tilde literally, which would make a directory named "~" under the
  // starting directory.
  EXPECT_FALSE(fs::exists(tree.Path("start/~")));
}

TEST(CreateTargetDirectory, EmptyDestinationIsRefused) {
  TempTree tree;
  RecordingInstaller installer(tree.Path("dist"), "");
  EXPECT_FALSE(installer.CreateTargetDirectory());
}

TEST(CopyAllFiles, ExistingDestinationGetsEveryFileOverwritten) {
  TempTree tree;
  const auto contents = MakeDistribution(tree.Path("dist"));
  // The old files are longer than the new ones, so a copy that overwrote without shortening would
  // leave an old tail and fail the comparison below.
  MakeDistribution(tree.Path("home/scrivel"), 3000);  // an older, longer installation
  RecordingInstaller installer(tree.Path("dist"), tree.Path("home/scrivel"));
  ASSERT_TRUE(installer.CreateTargetDirectory());
  ASSERT_TRUE(installer.CopyAllFiles());
  for (const auto& [name, text] : contents) EXPECT_EQ(ReadAll(tree.Path("home/scrivel/" + name)), text) << name;
  EXPECT_EQ(installer.statuses,
            (std::vector<std::string>{"Copying scrivel.exe", "Copying scrivel.hlp", "Copying scrivel.wri",
                                      "Copying readme.txt", "Copying license.wri", "Copying register.txt",
                                      "Copying grid.vbx", "Copying scrivel.png"}));
}

TEST(CopyAllFiles, MissingThirdFileStopsTheCopyAndTheGroup) {
  TempTree tree;
  // The last argument names the files to leave out of the distribution.
  const auto contents = MakeDistribution(tree.Path("dist"), 1500, {"scrivel.wri"});
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_FALSE(installer.InstallFilesAndGroup());
  // The two files copied before the gap stay; a failed copy run doesn't roll back earlier files,
  // unlike the directories of a failed CreateTargetDirectory.
  EXPECT_EQ(Listing(tree.Path("dest")), (std::vector<std::string>{"scrivel.exe", "scrivel.hlp"}));
  EXPECT_EQ(installer.statuses.back(), "Copying scrivel.wri");
  // The group is made only after every file has been copied, so not a single command may have gone
  // out.
  EXPECT_TRUE(installer.dde.calls.empty());
}

TEST(CopyAllFiles, SourceThatIsTheDestinationCopiesNothingButMakesTheGroup) {
  TempTree tree;
  MakeDistribution(tree.Path("scrivel"));
  // Another spelling of the same directory.
  RecordingInstaller installer(tree.Path("scrivel"), tree.Path("./scrivel/../scrivel/"));
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_TRUE(installer.SourceIsDestination());
  EXPECT_TRUE(installer.InstallFilesAndGroup());
  // No status line means that no file copy was even begun, yet the call succeeds and goes on to
  // the group commands.
  EXPECT_TRUE(installer.statuses.empty());
  EXPECT_EQ(installer.dde.Commands().size(), 7u);
}

// Needs a file system that tells upper and lower case apart. A comparison that ignored case would
// take the two for one directory and skip the whole copy.
TEST(SourceIsDestination, DirectoriesThatDifferOnlyInCaseAreTwo) {
  TempTree tree;
  MakeDistribution(tree.Path("Dist"));
  fs::create_directories(tree.Path("dist"));
  RecordingInstaller installer(tree.Path("Dist"), tree.Path("dist"));
  EXPECT_FALSE(installer.SourceIsDestination());
  // CreateTargetDirectory isn't called here: copying goes by the destination field and does not
  // need the current directory to be the target.
  ASSERT_TRUE(installer.CopyAllFiles());
  EXPECT_EQ(Listing(tree.Path("dist")).size(), DistributionFiles().size());
}

TEST(SourceIsDestination, LinkToTheSourceIsTheSource) {
  TempTree tree;
  fs::create_directories(tree.Path("dist"));
  // The two paths differ as text, so only a comparison of what they lead to can find them equal.
  fs::create_directory_symlink(tree.Path("dist"), tree.Path("link"));
  RecordingInstaller installer(tree.Path("dist"), tree.Path("link"));
  EXPECT_TRUE(installer.SourceIsDestination());
}

struct SizeCase {
  const char* label;
  std::size_t bytes;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.label; }

class CopyOneFileSizes : public testing::TestWithParam<SizeCase> {};

// The sizes lie on and around multiples of 1000, where a copy loop working in blocks of that size
// could drop the last part, write a stale remainder or miss an empty file.
TEST_P(CopyOneFileSizes, CopiesEveryByteThroughTheBuffer) {
  TempTree tree;
  std::string text;
  // The letters repeat every 26 bytes, and 1000 is not a multiple of 26, so blocks start
  // differently: byte 0 is 'a', byte 1000 is 'g'. A block written twice or out of order therefore
  // changes the text.
  for (std::size_t i = 0; i < GetParam().bytes; ++i) text += static_cast<char>('a' + (i * 7) % 26);
  WriteFile(tree.Path("dist/readme.txt"), text);
  fs::create_directories(tree.Path("dest"));
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  ASSERT_TRUE(installer.CopyOneFile("readme.txt"));
  EXPECT_EQ(ReadAll(tree.Path("dest/readme.txt")), text);
}

INSTANTIATE_TEST_SUITE_P(Blocks, CopyOneFileSizes,
                         testing::Values(SizeCase{"Empty", 0}, SizeCase{"OneShort", 999}, SizeCase{"OneFull", 1000},
                                         SizeCase{"OneOver", 1001}, SizeCase{"TwoFull", 2000},
                                         SizeCase{"TwoAndAHalf", 2500}),
                         [](const testing::TestParamInfo<SizeCase>& row) { return std::string(row.param.label); });

TEST(CopyOneFile, MissingSourceFails) {
  TempTree tree;
  fs::create_directories(tree.Path("dist"));
  fs::create_directories(tree.Path("dest"));
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  EXPECT_FALSE(installer.CopyOneFile("grid.vbx"));
  // The status line is set before the source is opened, so the user sees the name of the file that
  // failed.
  EXPECT_EQ(installer.statuses, std::vector<std::string>{"Copying grid.vbx"});
  // A missing source must not leave an empty file under the destination name.
  EXPECT_FALSE(fs::exists(tree.Path("dest/grid.vbx")));
}

TEST(CopyOneFile, DestinationThatCannotBeCreatedFails) {
  TempTree tree;
  WriteFile(tree.Path("dist/grid.vbx"), "module");
  // CopyOneFile doesn't create the destination directory; that is left to CreateTargetDirectory,
  // which must run first.
  RecordingInstaller installer(tree.Path("dist"), tree.Path("no such directory"));
  EXPECT_FALSE(installer.CopyOneFile("grid.vbx"));
}

TEST(CopyOneFile, EmptySourceFieldNamesNoDirectory) {
  TempTree tree;
  fs::create_directories(tree.Path("dest"));
  // Simply joining an empty field, a slash and the name would give "/readme.txt" in the root
  // directory; the empty field has to count as a failure instead.
  RecordingInstaller installer("", tree.Path("dest"));
  EXPECT_FALSE(installer.CopyOneFile("readme.txt"));
  EXPECT_FALSE(fs::exists(tree.Path("dest/readme.txt")));
}

struct FailedWriteCase {
  const char* label;
  rlim_t limit;  // bytes that can still be written into the new copy
};

void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.label; }

class FailedWrite : public testing::TestWithParam<FailedWriteCase> {};

// The limit applies to the size each file may reach. With a 3000-byte source, 0 stops the very
// first write, 1500 stops it halfway, and 2999 leaves just the last byte unwritten. In each case
// the old file must survive, so it may be replaced only once the new copy is complete.
TEST_P(FailedWrite, LeavesTheInstalledFileByteForByte) {
  TempTree tree;
  const auto fresh = MakeDistribution(tree.Path("dist"), 3000);
  const auto installed = MakeDistribution(tree.Path("dest"), 2500);
  // The old files carry other bytes than the new ones.
  for (const auto& [name, text] : installed) WriteFile(tree.Path("dest/" + name), "old " + text);
  // Taken before the copy, so a leftover temporary file of whatever name shows up as a difference.
  const std::vector<std::string> before = Listing(tree.Path("dest"));
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  // Declared outside the block so that the result outlives the limit. The expectations run after
  // the limit is lifted, since it would also hold for files the test program itself writes.
  BOOL copied = TRUE;
  {
    FileSizeLimit full(GetParam().limit);
    ASSERT_TRUE(full.active());
    copied = installer.CopyOneFile("scrivel.exe");
  }
  EXPECT_FALSE(copied);
  EXPECT_EQ(ReadAll(tree.Path("dest/scrivel.exe")), "old " + installed.at("scrivel.exe"));
  // No part-written copy is left behind.
  EXPECT_EQ(Listing(tree.Path("dest")), before);
}

INSTANTIATE_TEST_SUITE_P(Writes, FailedWrite,
                         testing::Values(FailedWriteCase{"FirstBlock", 0}, FailedWriteCase{"WithinABlock", 1500},
                                         FailedWriteCase{"LastBlock", 2999}),
                         [](const testing::TestParamInfo<FailedWriteCase>& row) {
                           return std::string(row.param.label);
                         });

TEST(CopyAllFiles, FailedWriteStopsAtThatFileAndKeepsTheOthers) {
  TempTree tree;
  MakeDistribution(tree.Path("dist"), 1500);
  // A longer readme: the only file that no longer fits.
  WriteFile(tree.Path("dist/readme.txt"), std::string(5000, 'n'));
  const auto installed = MakeDistribution(tree.Path("dest"), 700);
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  BOOL copied = TRUE;
  {
    // 4000 lies between the ordinary files and the 5000-byte readme, so the three files before the
    // readme are copied and the fourth fails.
    FileSizeLimit full(4000);
    ASSERT_TRUE(full.active());
    copied = installer.CopyAllFiles();
  }
  EXPECT_FALSE(copied);
  EXPECT_EQ(installer.statuses.back(), "Copying readme.txt");
  // The files before the readme are already new, while grid.vbx, which comes after it in copy
  // order, still has its old contents: the run stops at the failure and doesn't skip past it.
  EXPECT_EQ(ReadAll(tree.Path("dest/scrivel.wri")), ReadAll(tree.Path("dist/scrivel.wri")));
  EXPECT_EQ(ReadAll(tree.Path("dest/readme.txt")), installed.at("readme.txt"));
  EXPECT_EQ(ReadAll(tree.Path("dest/grid.vbx")), installed.at("grid.vbx"));
  EXPECT_EQ(Listing(tree.Path("dest")).size(), DistributionFiles().size());
}

// Linux refuses to open a running program's file for writing, so overwriting it in place would
// fail. Success here requires the new copy to be written under another name and then to take over
// the old one; the running process keeps the old file.
TEST(CopyOneFile, ReplacesAProgramThatIsRunning) {
  TempTree tree;
  fs::create_directories(tree.Path("dest"));
  // A real program is needed, because the child must be executing this very file while it is
  // replaced.
  fs::copy_file("/bin/sleep", tree.Path("dest/scrivel.exe"));
  WriteFile(tree.Path("dist/scrivel.exe"), "the new program");
  fs::permissions(tree.Path("dist/scrivel.exe"), fs::perms::owner_all);

  // The installed program runs; the pipe closes when it has replaced the child.
  int started[2];
  // O_CLOEXEC makes a successful exec close the child's write end, which is the signal the parent
  // waits for.
  ASSERT_EQ(::pipe2(started, O_CLOEXEC), 0);
  const std::string program = tree.Path("dest/scrivel.exe");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(started[0]);
    ::execl(program.c_str(), "scrivel.exe", "600", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(started[1]);
  char byte = 0;
  // Returns 0 at end of file, once no write end is open. The parent has to close its own write end
  // first, or this read would wait forever.
  EXPECT_EQ(::read(started[0], &byte, 1), 0);
  ::close(started[0]);

  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  // The result is only stored here, so that the child is killed and reaped before any expectation
  // is judged.
  const BOOL copied = installer.CopyOneFile("scrivel.exe");
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(copied);
  EXPECT_EQ(ReadAll(tree.Path("dest/scrivel.exe")), "the new program");
  EXPECT_EQ(Listing(tree.Path("dest")), std::vector<std::string>{"scrivel.exe"});
}

TEST(CopyOneFile, DestinationNameHeldByADirectoryFailsAndLeavesIt) {
  TempTree tree;
  WriteFile(tree.Path("dist/readme.txt"), "text");
  // The directory is not empty, so it can't be replaced by a file of the same name. The listing
  // afterwards also shows that no temporary copy remains beside it.
  fs::create_directories(tree.Path("dest/readme.txt/inside"));
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  EXPECT_FALSE(installer.CopyOneFile("readme.txt"));
  EXPECT_EQ(Listing(tree.Path("dest")), (std::vector<std::string>{"readme.txt", "readme.txt/inside"}));
}

TEST(CopyOneFile, ProgramStaysExecutable) {
  TempTree tree;
  WriteFile(tree.Path("dist/scrivel.exe"), "program");
  fs::permissions(tree.Path("dist/scrivel.exe"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  fs::create_directories(tree.Path("dest"));
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  ASSERT_TRUE(installer.CopyOneFile("scrivel.exe"));
  // Only the owner's execute bit is compared; the test leaves open what happens to the group bits
  // set above.
  EXPECT_EQ(fs::status(tree.Path("dest/scrivel.exe")).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
}

TEST(CopyOneFile, SameFileUnderTwoNamesIsLeftWhole) {
  TempTree tree;
  WriteFile(tree.Path("dist/readme.txt"), "the only copy");
  fs::create_directories(tree.Path("dest"));
  // Both names lead to one file, so opening the destination for truncation would wipe the source
  // before it was read. The paths differ and so do their directories, which means
  // SourceIsDestination can't catch this case.
  fs::create_hard_link(tree.Path("dist/readme.txt"), tree.Path("dest/readme.txt"));
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  // Nothing needs copying, and that counts as success, so a whole run would carry on with the next
  // file.
  EXPECT_TRUE(installer.CopyOneFile("readme.txt"));
  EXPECT_EQ(ReadAll(tree.Path("dist/readme.txt")), "the only copy");
}

TEST(DefaultPaths, DestinationIsScrivelInTheHomeDirectory) {
  const char* home = std::getenv("HOME");
  // Copied before setenv, which may invalidate the pointer. Afterwards home itself is only
  // compared with null, to decide whether the variable has to be removed again.
  const std::string saved = home != nullptr ? home : "";
  ::setenv("HOME", "/home/user/", 1);
  // HOME ends in a slash here, and the result must not contain two in a row.
  EXPECT_EQ(DefaultDestinationPath(), "/home/user/scrivel");
  ::setenv("HOME", saved.c_str(), 1);
  if (home == nullptr) ::unsetenv("HOME");
}

TEST(DefaultPaths, SourceIsTheProgramsDirectory) {
  // /proc/self/exe is a link to the running program, here the test binary, so the expected source
  // is the directory that binary lies in, whatever the current directory is.
  EXPECT_EQ(fs::path(DefaultSourcePath()), fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
