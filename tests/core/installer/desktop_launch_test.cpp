// The group's menu entries as a desktop runs them: each entry is launched through GLib's own
// desktop-entry parser ("gio launch") with programs that record how they were started, and checked
// by the entry format's validator.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/desktop_menu.h"
#include "installer/install_steps.h"
#include "installer_support.h"

extern char** environ;

namespace {

using installer_test::MenuInstaller;
using installer_test::ReadAll;
using installer_test::TempTree;
using installer_test::WriteFile;
namespace fs = std::filesystem;

// Runs `argv` with `environment` (stdout and stderr into `output`) and waits for it and for every
// process it left behind: the test process adopts them, so a launch is finished when no child
// remains. Returns the first program's exit status, or -1.
int RunToTheEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                const std::string& output) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  int result = -1;
  if (spawned == 0) {
    while (true) {
      int status = 0;
      const pid_t done = ::waitpid(-1, &status, 0);
      if (done < 0 && errno == EINTR) continue;
      if (done < 0) break;
      if (done == pid) result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  return result;
}

// A desktop of its own: the group's entries in its data home, a text viewer as the user's program
// for text/plain, the system's MIME database and no other programs.
class FakeDesktop {
 public:
  FakeDesktop() : target(tree.Path("data"), tree.Path("config")) {
    fs::create_directories(tree.Path("home"));
    fs::create_directories(tree.Path("share"));
    fs::create_directory_symlink("/usr/share/mime", tree.Path("share/mime"));
    // Records its working directory and arguments, one per line, in record.txt.
    WriteFile(tree.Path("bin/record"),
              "#!/bin/sh\n{ printf 'cwd=%s\\n' \"$(pwd)\"; for a; do printf 'arg=%s\\n' \"$a\"; "
              "done; } >> '" +
                  tree.Path("record.txt") + "'\n");
    fs::permissions(tree.Path("bin/record"), fs::perms::owner_all);
    WriteFile(tree.Path("data/applications/textview.desktop"),
              "[Desktop Entry]\nType=Application\nName=Text Viewer\nExec=" + tree.Path("bin/record") +
                  " --text-viewer %f\nMimeType=text/plain;\n");
    WriteFile(tree.Path("config/mimeapps.list"), "[Default Applications]\ntext/plain=textview.desktop\n");
  }

  // Installs the program (the recorder) and the documents into `destination` and makes the group.
  void Install(const std::string& destination) {
    fs::create_directories(destination);
    installer_test::MakeDistribution(destination, 200);
    fs::remove(destination + "/scrivel.exe");
    fs::copy_file(tree.Path("bin/record"), destination + "/scrivel.exe");
    MenuInstaller installer(destination, target);
    ASSERT_TRUE(installer.CreateProgramGroup());
  }

  std::string Entry(const std::string& file) const { return tree.Path("data/applications/scrivel/" + file); }

  // Launches `entry` as a desktop would (a GNOME one: its own program types files by name) and
  // returns what the started program recorded.
  std::string Launch(const std::string& entry, const std::vector<std::string>& files = {}) {
    fs::remove(tree.Path("record.txt"));
    std::vector<std::string> argv = {"gio", "launch", Entry(entry)};
    argv.insert(argv.end(), files.begin(), files.end());
    const int status = RunToTheEnd(argv, Environment(), tree.Path("launch.out"));
    EXPECT_EQ(status, 0) << entry << ": " << ReadAll(tree.Path("launch.out"));
    return ReadAll(tree.Path("record.txt"));
  }

  // The validator's complaints, empty when the entry is valid.
  std::string Validate(const std::string& entry) {
    const int status = RunToTheEnd({"desktop-file-validate", Entry(entry)}, Environment(), tree.Path("validate.out"));
    return status == 0 ? std::string() : "status " + std::to_string(status) + ": " + ReadAll(tree.Path("validate.out"));
  }

  TempTree tree;
  CDesktopMenuTarget target;

 private:
  std::vector<std::string> Environment() const {
    const char* path = std::getenv("PATH");
    return {"PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
            "HOME=" + tree.Path("home"),
            "XDG_DATA_HOME=" + tree.Path("data"),
            "XDG_CONFIG_HOME=" + tree.Path("config"),
            "XDG_DATA_DIRS=" + tree.Path("share"),
            "XDG_CURRENT_DESKTOP=GNOME"};
  }
};

struct DestinationCase {
  const char* label;
  const char* directory;  // under the test's tree
};

void PrintTo(const DestinationCase& c, std::ostream* os) { *os << c.label; }

class LaunchedEntries : public testing::TestWithParam<DestinationCase> {};

TEST_P(LaunchedEntries, StartWhatTheyName) {
  FakeDesktop desktop;
  const std::string d = desktop.tree.Path(GetParam().directory);
  desktop.Install(d);

  for (const char* entry : {"scrivel.exe.desktop", "scrivel.hlp.desktop", "scrivel.wri.desktop", "readme.txt.desktop",
                            "license.wri.desktop", "register.txt.desktop"}) {
    EXPECT_EQ(desktop.Validate(entry), "") << entry;
  }

  // The program starts in its directory, with the file opened from the desktop or with none.
  const std::string picture = desktop.tree.Path("a plot.png");
  WriteFile(picture, "picture");
  EXPECT_EQ(desktop.Launch("scrivel.exe.desktop", {picture}), "cwd=" + d + "\narg=" + picture + "\n");
  EXPECT_EQ(desktop.Launch("scrivel.exe.desktop"), "cwd=" + d + "\n");

  const std::string help = desktop.Launch("scrivel.hlp.desktop");
  EXPECT_NE(help.find("\narg=--help-file\narg=" + d + "/scrivel.hlp\n"), std::string::npos) << help;

  // Every document, whatever its name ends in, opens in the text viewer.
  for (const char* document : {"scrivel.wri", "license.wri", "readme.txt", "register.txt"}) {
    const std::string record = desktop.Launch(std::string(document) + ".desktop");
    EXPECT_NE(record.find("\narg=--text-viewer\narg=" + d + "/" + document + "\n"), std::string::npos)
        << document << ": " << record << ReadAll(desktop.tree.Path("launch.out"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, LaunchedEntries,
    testing::Values(DestinationCase{"Plain", "scrivel"}, DestinationCase{"Blanks", "my programs/scrivel"},
                    DestinationCase{"ShellCharacters", "a \"$b\" `c` \\d 'e'/scrivel"},
                    DestinationCase{"Percent", "100% sure/scrivel"}, DestinationCase{"FieldCodes", "%f %u %%/scrivel"},
                    DestinationCase{"PercentAndQuote", "50%'s/scrivel"}),
    [](const testing::TestParamInfo<DestinationCase>& row) { return std::string(row.param.label); });

}  // namespace
