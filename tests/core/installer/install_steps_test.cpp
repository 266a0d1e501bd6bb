/*
 * Exercises CInstaller on real directories: the rule for names, creating the destination, copying
 * the seven distribution files and the default paths. Most tests build a TempTree, put source and
 * destination into a RecordingInstaller and call the steps they need, with CreateTargetDirectory
 * before the copying where both are used. Results are read back from the disk, from the recorded
 * status texts and from the recording DDE library. Creating the destination changes the current
 * directory of the whole process, which the TempTree puts back when the test ends.
 */
#include "installer/install_steps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  // dde is handed over by address. As a member it exists before this body runs, but it is
  // destroyed before the CInstaller part, so the base must not use it while being destroyed.
  RecordingInstaller(const std::string& source, const std::string& destination) {
    m_strSource = source;
    m_strDest = destination;
    SetDdeLibrary(&dde);
  }
  std::vector<std::string> statuses;
  RecordingDde dde;

 protected:
  void SetStatusText(const std::string& text) override { statuses.push_back(text); }
};

// Returns every path below the directory, files and directories alike, relative to it. A nested
// entry brings its parents along: a directory a/b/c gives "a", "a/b" and "a/b/c".
std::vector<std::string> Listing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    names.push_back(fs::relative(entry.path(), directory).string());
  }
  // Directory iteration has no fixed order, so the names are sorted before they are compared with
  // a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

struct NameCase {
  const char* label;
  const char* component;
  BOOL valid;
};

// GoogleTest finds this overload through the argument's type and prints the label instead of the
// struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class NameRule : public testing::TestWithParam<NameCase> {};

TEST_P(NameRule, AcceptsOnlyEightDotThreeNames) {
  EXPECT_EQ(CInstaller::IsValidNameComponent(GetParam().component), GetParam().valid) << GetParam().component;
}

// The lambda at the end names each case by its label, so labels must be unique and made of
// letters, digits or underscores. The limits are tried from both sides: eight characters pass and
// nine fail, three in the extension pass and four fail.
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
                    NameCase{"Empty", "", FALSE}),
    [](const testing::TestParamInfo<NameCase>& row) { return std::string(row.param.label); });

TEST(CreateTargetDirectory, ExistingDestinationCreatesNothingAndEntersIt) {
  TempTree tree;
  fs::create_directories(tree.Path("home/scrivel"));
  // Taken before the call, so that any directory made needlessly shows up as a difference
  // afterwards.
  const std::vector<std::string> before = Listing(tree.root());
  RecordingInstaller installer(tree.Path("dist"), tree.Path("home/scrivel"));
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_EQ(Listing(tree.root()), before);
  // getcwd returns a path with symbolic links resolved, so the expected path is made canonical
  // too; the temporary directory may itself lie behind a link.
  EXPECT_EQ(fs::path(CurrentDirectory()), fs::canonical(tree.Path("home/scrivel")));
}

TEST(CreateTargetDirectory, ExistingDirectoriesNeedNotFollowTheNameRule) {
  TempTree tree;
  fs::create_directories(tree.Path("a long home name"));
  // The parent has spaces and more than eight characters, but it is only entered. The name rule
  // applies to the components that have to be made, here just "scrivel".
  RecordingInstaller installer(tree.Path("dist"), tree.Path("a long home name/scrivel"));
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_TRUE(fs::is_directory(tree.Path("a long home name/scrivel")));
}

TEST(CreateTargetDirectory, CreatesEachMissingParentInTurn) {
  TempTree tree;
  fs::create_directories(tree.Path("a"));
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
  // Has to come before the installer resolves its fields, since the relative paths below are
  // expected to start at the tree's root.
  ASSERT_EQ(::chdir(tree.root().c_str()), 0);
  fs::create_directories(tree.Path("deep/er"));
  RecordingInstaller installer("dist", "deep/er/bad name");
  // A failed attempt leaves the current directory where its walk ended; a second attempt with
  // relative paths still means the same places.
  installer.MakeFieldsAbsolute();
  EXPECT_FALSE(installer.CreateTargetDirectory());
  EXPECT_EQ(fs::path(CurrentDirectory()), fs::canonical(tree.Path("deep/er")));
  // The current directory is now deep/er. Resolved from there, "inst/sub" would become
  // deep/er/inst/sub, but the installer must still start from the root, where it was when it first
  // resolved its fields.
  installer.m_strSource = "dist";
  installer.m_strDest = "inst/sub";
  installer.MakeFieldsAbsolute();
  EXPECT_EQ(installer.m_strDest, tree.root() + "/inst/sub");
  EXPECT_EQ(installer.m_strSource, tree.root() + "/dist");
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_TRUE(fs::is_directory(tree.Path("inst/sub")));
}

TEST(CreateTargetDirectory, EmptyDestinationIsRefused) {
  TempTree tree;
  RecordingInstaller installer(tree.Path("dist"), "");
  EXPECT_FALSE(installer.CreateTargetDirectory());
}

TEST(CopyAllFiles, ExistingDestinationGetsAllSevenOverwritten) {
  TempTree tree;
  const auto contents = MakeDistribution(tree.Path("dist"));
  // The old files hold the same repeated names as the new ones, 3000 bytes against 1500, so they
  // differ in length only. A copy that did not truncate would leave 1500 old bytes at the end and
  // fail the comparison.
  MakeDistribution(tree.Path("home/scrivel"), 3000);  // an older, longer installation
  RecordingInstaller installer(tree.Path("dist"), tree.Path("home/scrivel"));
  ASSERT_TRUE(installer.CreateTargetDirectory());
  ASSERT_TRUE(installer.CopyAllFiles());
  for (const auto& [name, text] : contents) EXPECT_EQ(ReadAll(tree.Path("home/scrivel/" + name)), text) << name;
  EXPECT_EQ(installer.statuses,
            (std::vector<std::string>{"Copying scrivel.exe", "Copying scrivel.hlp", "Copying scrivel.wri",
                                      "Copying readme.txt", "Copying license.wri", "Copying register.txt",
                                      "Copying grid.vbx"}));
}

TEST(CopyAllFiles, MissingThirdFileStopsTheCopyAndTheGroup) {
  TempTree tree;
  // scrivel.wri is third in the copy order, so two files arrive before the failure and the four
  // after it are not tried.
  const auto contents = MakeDistribution(tree.Path("dist"), 1500, {"scrivel.wri"});
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  ASSERT_TRUE(installer.CreateTargetDirectory());
  EXPECT_FALSE(installer.InstallFilesAndGroup());
  EXPECT_EQ(Listing(tree.Path("dest")), (std::vector<std::string>{"scrivel.exe", "scrivel.hlp"}));
  // The status is set before the file is opened, so the last text names the file that failed.
  EXPECT_EQ(installer.statuses.back(), "Copying scrivel.wri");
  // A failed copy must end the installation before the first DDE call, DdeInitialize included.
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
  // An empty status list shows that the copying was skipped as a whole, not that each file was
  // copied onto itself.
  EXPECT_TRUE(installer.statuses.empty());
  // One command creates the group and six add items; grid.vbx has no item.
  EXPECT_EQ(installer.dde.Commands().size(), 7u);
}

TEST(SourceIsDestination, DirectoriesThatDifferOnlyInCaseAreTwo) {
  TempTree tree;
  MakeDistribution(tree.Path("Dist"));
  // Needs a case-sensitive file system, where this makes a second directory beside "Dist".
  fs::create_directories(tree.Path("dist"));
  RecordingInstaller installer(tree.Path("Dist"), tree.Path("dist"));
  EXPECT_FALSE(installer.SourceIsDestination());
  ASSERT_TRUE(installer.CopyAllFiles());
  EXPECT_EQ(Listing(tree.Path("dist")).size(), 7u);
}

TEST(SourceIsDestination, LinkToTheSourceIsTheSource) {
  TempTree tree;
  fs::create_directories(tree.Path("dist"));
  fs::create_directory_symlink(tree.Path("dist"), tree.Path("link"));
  RecordingInstaller installer(tree.Path("dist"), tree.Path("link"));
  // The two paths are spelled differently but lead to one directory, so the answer has to come
  // from what the paths resolve to and not from comparing their text.
  EXPECT_TRUE(installer.SourceIsDestination());
}

struct SizeCase {
  const char* label;
  std::size_t bytes;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.label; }

class CopyOneFileSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(CopyOneFileSizes, CopiesEveryByteThroughTheBuffer) {
  TempTree tree;
  std::string text;
  // Steps of 7 pass through all 26 letters before repeating: "a", "h", "o" and so on. Byte 1000 is
  // "a" + 7000 % 26, that is "g", so a second block does not start like the first, and a repeated
  // or misplaced block changes the text.
  for (std::size_t i = 0; i < GetParam().bytes; ++i) text += static_cast<char>('a' + (i * 7) % 26);
  WriteFile(tree.Path("dist/readme.txt"), text);
  fs::create_directories(tree.Path("dest"));
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  ASSERT_TRUE(installer.CopyOneFile("readme.txt"));
  EXPECT_EQ(ReadAll(tree.Path("dest/readme.txt")), text);
}

// The cases take 1000 bytes as a full block: 999 and 1000 fit into one, 1001 leaves a single byte
// for a second, 2000 ends exactly on a block's edge and 2500 ends with half a block. Empty checks
// that no data still gives a successful copy.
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
  EXPECT_EQ(installer.statuses, std::vector<std::string>{"Copying grid.vbx"});
  // A failed copy must not leave an empty file under the program's name.
  EXPECT_FALSE(fs::exists(tree.Path("dest/grid.vbx")));
}

TEST(CopyOneFile, DestinationThatCannotBeCreatedFails) {
  TempTree tree;
  // The source is there, so the failure can only come from the destination side; CopyOneFile does
  // not make the missing directory.
  WriteFile(tree.Path("dist/grid.vbx"), "module");
  RecordingInstaller installer(tree.Path("dist"), tree.Path("no such directory"));
  EXPECT_FALSE(installer.CopyOneFile("grid.vbx"));
}

TEST(CopyOneFile, EmptySourceFieldNamesNoDirectory) {
  TempTree tree;
  fs::create_directories(tree.Path("dest"));
  RecordingInstaller installer("", tree.Path("dest"));
  EXPECT_FALSE(installer.CopyOneFile("readme.txt"));
  EXPECT_FALSE(fs::exists(tree.Path("dest/readme.txt")));
}

TEST(CopyOneFile, ProgramStaysExecutable) {
  TempTree tree;
  WriteFile(tree.Path("dist/scrivel.exe"), "program");
  fs::permissions(tree.Path("dist/scrivel.exe"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  fs::create_directories(tree.Path("dest"));
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  ASSERT_TRUE(installer.CopyOneFile("scrivel.exe"));
  // Only the owner's execute bit is compared. The source also has group bits, but the copy is not
  // required to keep them.
  EXPECT_EQ(fs::status(tree.Path("dest/scrivel.exe")).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
}

TEST(CopyOneFile, SameFileUnderTwoNamesIsLeftWhole) {
  TempTree tree;
  WriteFile(tree.Path("dist/readme.txt"), "the only copy");
  fs::create_directories(tree.Path("dest"));
  // Both names now lead to the same file although the directories differ, so comparing directories
  // does not reveal it. Opening the destination with truncation would empty the source before it
  // was read.
  fs::create_hard_link(tree.Path("dist/readme.txt"), tree.Path("dest/readme.txt"));
  RecordingInstaller installer(tree.Path("dist"), tree.Path("dest"));
  EXPECT_TRUE(installer.CopyOneFile("readme.txt"));
  EXPECT_EQ(ReadAll(tree.Path("dist/readme.txt")), "the only copy");
}

TEST(DefaultPaths, DestinationIsScrivelInTheHomeDirectory) {
  const char* home = std::getenv("HOME");
  // Copied at once, because the setenv calls below may invalidate the pointer that getenv
  // returned.
  const std::string saved = home != nullptr ? home : "";
  ::setenv("HOME", "/home/user/", 1);
  // HOME ends with a slash here, and the result must not contain two in a row.
  EXPECT_EQ(DefaultDestinationPath(), "/home/user/scrivel");
  ::setenv("HOME", saved.c_str(), 1);
  // The line above has set a variable that did not exist to an empty text; removing it restores
  // the difference between unset and empty.
  if (home == nullptr) ::unsetenv("HOME");
}

TEST(DefaultPaths, SourceIsTheProgramsDirectory) {
  // The running program is the test itself, so its own directory is expected. /proc/self/exe is
  // Linux's link to the running executable.
  EXPECT_EQ(fs::path(DefaultSourcePath()), fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
