// Program Manager's stand-in: the group's commands become freedesktop menu entries.

#include "installer/desktop_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/install_steps.h"
#include "installer_support.h"

namespace {

using installer_test::MenuInstaller;
using installer_test::ReadAll;
using installer_test::TempTree;
using installer_test::WriteFile;
namespace fs = std::filesystem;

// Lists the regular files below the directory as sorted relative paths, so whole trees can be
// compared with ==. Directories are left out, so a tree holding only empty directories counts as
// empty.
std::vector<std::string> Files(const std::string& directory) {
  std::vector<std::string> names;
  // A missing directory gives an empty list, since the iterator would throw on it.
  if (!fs::exists(directory)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), directory).string());
  }
  // Directory iteration has no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

// An environment variable set for one test and put back afterwards.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope. The old value is copied before the change,
  // because setenv and unsetenv may invalidate the pointer getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    // Tells a variable that was set but empty from one that was not set; saved_ is empty in both
    // cases.
    had_ = std::getenv(name) != nullptr;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      ::setenv(name_, saved_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, perhaps after a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

// Runs the installer's group step against a target with its own data and config directories, then
// compares the files written. The blank in the destination makes the quotes in the Exec lines
// matter.
TEST(DesktopMenu, GroupBecomesASubmenuWithSixEntries) {
  TempTree tree;
  CDesktopMenuTarget target(tree.Path("data"), tree.Path("config"));
  // The installer gets the path without the final slash, so the expected texts also show that the
  // slash is added.
  const std::string d = tree.Path("my scrivel") + "/";
  MenuInstaller installer(tree.Path("my scrivel"), target);
  ASSERT_TRUE(installer.CreateProgramGroup());

  EXPECT_EQ(
      Files(tree.Path("data")),
      (std::vector<std::string>{"applications/scrivel/license.wri.desktop", "applications/scrivel/readme.txt.desktop",
                                "applications/scrivel/register.txt.desktop", "applications/scrivel/scrivel.exe.desktop",
                                "applications/scrivel/scrivel.hlp.desktop", "applications/scrivel/scrivel.wri.desktop",
                                "desktop-directories/scrivel.directory"}));
  // Every entry carries the program's icon from the destination and registered main categories
  // besides the group's own.
  const std::string tail = "Icon=" + d + "scrivel.png\nTerminal=false\nCategories=Graphics;Science;X-Scrivel;\n";
  // Exec is split like a command line and needs the quotes; Path is a single value and takes the
  // blank as it is. The %f is where the desktop puts an opened file.
  EXPECT_EQ(ReadAll(tree.Path("data/applications/scrivel/scrivel.exe.desktop")),
            "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Scrivel\nExec=\"" + d +
                "scrivel.exe\" %f\nPath=" + d + "\n" + tail);
  // Help starts the same program with the help file as a separate quoted argument. It has neither
  // %f nor a Path line.
  EXPECT_EQ(ReadAll(tree.Path("data/applications/scrivel/scrivel.hlp.desktop")),
            "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Scrivel Help\nExec=\"" + d +
                "scrivel.exe\" --help-file \"" + d + "scrivel.hlp\"\n" + tail);
  // The documents open as text through a small sh script (run by the launch tests).
  const std::string readme = ReadAll(tree.Path("data/applications/scrivel/readme.txt.desktop"));
  // Only the two ends of the entry are compared, so the script's text can change without breaking
  // this test. The second sh becomes the script's $0, which leaves the document's path as $1.
  EXPECT_TRUE(readme.starts_with("[Desktop Entry]\nType=Application\nVersion=1.0\nName=readme.txt\nExec=sh -c \""))
      << readme;
  EXPECT_TRUE(readme.ends_with("\" sh \"" + d + "readme.txt\"\n" + tail)) << readme;
  EXPECT_EQ(ReadAll(tree.Path("data/desktop-directories/scrivel.directory")),
            "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=Scrivel\n");
  // The menu joins the other files by name: Directory must match the .directory file, and Category
  // must match the X-Scrivel that every entry lists.
  const std::string menu = ReadAll(tree.Path("config/menus/applications-merged/scrivel.menu"));
  EXPECT_NE(menu.find("<Name>Scrivel</Name>"), std::string::npos);
  EXPECT_NE(menu.find("<Directory>scrivel.directory</Directory>"), std::string::npos);
  EXPECT_NE(menu.find("<Category>X-Scrivel</Category>"), std::string::npos);
}

// The second run names the same destination with a final slash, which must not lead to other file
// names. The whole tree is listed, so extra files in data or config would show; contents are not
// compared.
TEST(DesktopMenu, InstallingTwiceKeepsOneGroup) {
  TempTree tree;
  CDesktopMenuTarget target(tree.Path("data"), tree.Path("config"));
  MenuInstaller first(tree.Path("s"), target);
  ASSERT_TRUE(first.CreateProgramGroup());
  const std::vector<std::string> once = Files(tree.root());
  MenuInstaller second(tree.Path("s/"), target);
  ASSERT_TRUE(second.CreateProgramGroup());
  EXPECT_EQ(Files(tree.root()), once);
}

// One argument at each of the two layers of escaping an Exec line needs.
struct QuoteCase {
  const char* label;
  const char* argument;
  const char* exec;   // QuoteExecArgument
  const char* value;  // as written in the file
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.label; }

class ExecQuoting : public testing::TestWithParam<QuoteCase> {};

// Quoting comes first and value escaping second, because a reader of the entry undoes them in the
// opposite order: first the file's escapes, then the quotes.
TEST_P(ExecQuoting, ProtectsEveryReservedCharacter) {
  const std::string quoted = QuoteExecArgument(GetParam().argument);
  EXPECT_EQ(quoted, GetParam().exec);
  EXPECT_EQ(EscapeDesktopValue(quoted), GetParam().value);
}

// Dollar shows both layers: /$HOME is quoted as "/\$HOME" and written as "/\\$HOME". Percent is
// doubled, since a single one starts a field code in Exec. A line break passes through quoting
// unchanged and becomes \n only in the second step, which keeps the value on one line. Blanks and
// semicolons need nothing beyond the quotes.
INSTANTIATE_TEST_SUITE_P(Paths, ExecQuoting,
                         testing::Values(QuoteCase{"Plain", "/a/b", "\"/a/b\"", "\"/a/b\""},
                                         QuoteCase{"Blank", "/my dir/x", "\"/my dir/x\"", "\"/my dir/x\""},
                                         QuoteCase{"DoubleQuote", "/a\"b", "\"/a\\\"b\"", "\"/a\\\\\"b\""},
                                         QuoteCase{"Dollar", "/$HOME", "\"/\\$HOME\"", "\"/\\\\$HOME\""},
                                         QuoteCase{"Backtick", "/a`b", "\"/a\\`b\"", "\"/a\\\\`b\""},
                                         // A literal backslash takes four in the file.
                                         QuoteCase{"Backslash", "/a\\b", "\"/a\\\\b\"", "\"/a\\\\\\\\b\""},
                                         QuoteCase{"Percent", "/100%", "\"/100%%\"", "\"/100%%\""},
                                         QuoteCase{"Semicolon", "/a;rm x", "\"/a;rm x\"", "\"/a;rm x\""},
                                         QuoteCase{"LineBreak", "/a\nb", "\"/a\nb\"", "\"/a\\nb\""}),
                         [](const testing::TestParamInfo<QuoteCase>& row) { return std::string(row.param.label); });

// Execute gets the path raw, with no quoting of its own, and the entry must carry both layers:
// each inner quote and the dollar has two backslashes before it in the file.
TEST(DesktopMenu, PathWithReservedCharactersIsQuotedInTheEntry) {
  TempTree tree;
  // An empty config home does not stop the entries from being written to the data home.
  CDesktopMenuTarget target(tree.Path("data"), "");
  ASSERT_TRUE(target.Execute("[CreateGroup(Scrivel)]"));
  ASSERT_TRUE(target.Execute("[AddItem(/opt/a \"$b\"/scrivel.exe,Scrivel)]"));
  const std::string entry = ReadAll(tree.Path("data/applications/scrivel/scrivel.exe.desktop"));
  EXPECT_NE(entry.find("\nExec=\"/opt/a \\\\\"\\\\$b\\\\\"/scrivel.exe\" %f\n"), std::string::npos) << entry;
}

// AddItem separates path and name by a comma, and the path may hold one too. In /a,b/readme.txt no
// name follows, so the file name serves as the name; in /a,b/scrivel.exe,Scrivel only the last
// comma separates.
TEST(DesktopMenu, CommaInTheDestinationStaysInThePath) {
  TempTree tree;
  CDesktopMenuTarget target(tree.Path("data"), "");
  ASSERT_TRUE(target.Execute("[CreateGroup(Scrivel)]"));
  ASSERT_TRUE(target.Execute("[AddItem(/a,b/readme.txt)]"));
  ASSERT_TRUE(target.Execute("[AddItem(/a,b/scrivel.exe,Scrivel)]"));
  const std::string readme = ReadAll(tree.Path("data/applications/scrivel/readme.txt.desktop"));
  EXPECT_NE(readme.find("Name=readme.txt\nExec=sh -c "), std::string::npos) << readme;
  EXPECT_NE(readme.find(" sh \"/a,b/readme.txt\"\n"), std::string::npos) << readme;
  EXPECT_NE(ReadAll(tree.Path("data/applications/scrivel/scrivel.exe.desktop"))
                .find("Name=Scrivel\nExec=\"/a,b/scrivel.exe\" %f\n"),
            std::string::npos);
}

struct CommandCase {
  const char* label;
  const char* command;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.label; }

class RefusedCommand : public testing::TestWithParam<CommandCase> {};

// Every case gets a new target and an empty tree, so no group from another case can make
// ItemBeforeAnyGroup succeed. The tree must stay without files as well as the call returning
// false.
TEST_P(RefusedCommand, WritesNothing) {
  TempTree tree;
  CDesktopMenuTarget target(tree.Path("data"), tree.Path("config"));
  EXPECT_FALSE(target.Execute(GetParam().command));
  EXPECT_TRUE(Files(tree.root()).empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedCommand,
                         testing::Values(CommandCase{"ItemBeforeAnyGroup", "[AddItem(/a/scrivel.exe,Scrivel)]"},
                                         CommandCase{"UnknownCommand", "[DeleteGroup(Scrivel)]"},
                                         CommandCase{"NoBrackets", "CreateGroup(Scrivel)"},
                                         CommandCase{"Unclosed", "[CreateGroup(Scrivel"},
                                         CommandCase{"EmptyGroup", "[CreateGroup()]"}, CommandCase{"Empty", ""}),
                         [](const testing::TestParamInfo<CommandCase>& row) { return std::string(row.param.label); });

// Takes the DDE route step by step: initialize, make the string handle, connect, execute. The
// instance and the conversation from the earlier calls are needed by the later ones.
TEST(DesktopMenu, ExecuteWithoutItsTerminatingZeroIsRefused) {
  TempTree tree;
  CDesktopMenuTarget target(tree.Path("data"), "");
  DWORD inst = 0;
  ASSERT_EQ(target.DdeInitialize(&inst, &DdeCallback, APPCMD_CLIENTONLY), DMLERR_NO_ERROR);
  const HSZ progman = target.DdeCreateStringHandle(inst, "PROGMAN", CP_WINANSI);
  const HCONV conversation = target.DdeConnect(inst, progman, progman, nullptr);
  // Makes sure the conversation exists, so that the zero below comes from the transaction and not
  // from a failed connection.
  ASSERT_NE(conversation, 0u);
  const std::string command = "[CreateGroup(Scrivel)]";
  DWORD result = 0;
  // The size passed is 22, the characters alone; with the terminating zero it would be 23. The
  // string does have a zero after its data, so the count is all that tells the target it is not
  // included.
  EXPECT_EQ(
      target.DdeClientTransaction(reinterpret_cast<const BYTE*>(command.data()), static_cast<DWORD>(command.size()),
                                  conversation, 0, CF_TEXT, XTYP_EXECUTE, 1000, &result),
      0u);
  EXPECT_EQ(result, 0u);
  EXPECT_TRUE(Files(tree.root()).empty());
}

// Service and topic must both be PROGMAN. Each call gets one of them wrong and the other right, so
// both checks are exercised.
TEST(DesktopMenu, OtherServicesAreNotAnswered) {
  TempTree tree;
  CDesktopMenuTarget target(tree.Path("data"), "");
  DWORD inst = 0;
  ASSERT_EQ(target.DdeInitialize(&inst, &DdeCallback, APPCMD_CLIENTONLY), DMLERR_NO_ERROR);
  const HSZ progman = target.DdeCreateStringHandle(inst, "PROGMAN", CP_WINANSI);
  const HSZ other = target.DdeCreateStringHandle(inst, "EXCEL", CP_WINANSI);
  EXPECT_EQ(target.DdeConnect(inst, other, progman, nullptr), 0u);
  EXPECT_EQ(target.DdeConnect(inst, progman, other, nullptr), 0u);
}

// With no directories at all there is nowhere to write a menu, yet CreateProgramGroup reports
// success: a missing menu does not count as a failed step.
TEST(DesktopMenu, UnreachableTargetStillLetsTheGroupSucceed) {
  CDesktopMenuTarget target("", "");
  MenuInstaller installer("/d", target);
  EXPECT_TRUE(installer.CreateProgramGroup());
}

// A regular file stands where the data directory belongs, so nothing can be created below it. The
// step must still succeed and leave that file's content as it was.
TEST(DesktopMenu, DataHomeThatCannotBeWrittenStillLetsTheGroupSucceed) {
  TempTree tree;
  WriteFile(tree.Path("data"), "a file where the directory should be");
  CDesktopMenuTarget target(tree.Path("data"), tree.Path("config"));
  MenuInstaller installer("/d", target);
  EXPECT_TRUE(installer.CreateProgramGroup());
  EXPECT_EQ(ReadAll(tree.Path("data")), "a file where the directory should be");
}

// Each block changes the environment and then uses DesktopMenuLibrary in the same process, so the
// directories must follow the current variables and not those of the first call. The ScopedEnv
// objects undo their changes at the end of each block.
TEST(DesktopMenu, UserDirectoriesComeFromTheEnvironment) {
  TempTree tree;
  {
    ScopedEnv data("XDG_DATA_HOME", tree.Path("xdg-data").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", tree.Path("xdg-config").c_str());
    MenuInstaller installer("/opt/scrivel", DesktopMenuLibrary());
    ASSERT_TRUE(installer.CreateProgramGroup());
    EXPECT_TRUE(fs::exists(tree.Path("xdg-data/applications/scrivel/scrivel.exe.desktop")));
    EXPECT_TRUE(fs::exists(tree.Path("xdg-config/menus/applications-merged/scrivel.menu")));
  }
  {
    // Without the variables (or with relative ones), the home directory's defaults.
    ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
    // A null value unsets the variable, so this block covers both ways to reach the defaults: a
    // relative path for data and no variable for config.
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", tree.Path("home").c_str());
    MenuInstaller installer("/opt/scrivel", DesktopMenuLibrary());
    ASSERT_TRUE(installer.CreateProgramGroup());
    EXPECT_TRUE(fs::exists(tree.Path("home/.local/share/applications/scrivel/readme.txt.desktop")));
    EXPECT_TRUE(fs::exists(tree.Path("home/.config/menus/applications-merged/scrivel.menu")));
  }
  {
    // With neither variable there is no data directory to derive, and the target does not answer
    // the connection.
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    DWORD inst = 0;
    CDesktopMenuTarget& target = DesktopMenuLibrary();
    ASSERT_EQ(target.DdeInitialize(&inst, &DdeCallback, APPCMD_CLIENTONLY), DMLERR_NO_ERROR);
    const HSZ progman = target.DdeCreateStringHandle(inst, "PROGMAN", CP_WINANSI);
    EXPECT_EQ(target.DdeConnect(inst, progman, progman, nullptr), 0u);
    // This target is reached by reference and is not the test's own, so the handle and the
    // instance are given back, the handle first because freeing it needs the instance.
    target.DdeFreeStringHandle(inst, progman);
    target.DdeUninitialize(inst);
  }
}

}  // namespace
