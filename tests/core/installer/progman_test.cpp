// The program group's commands: their text, their order and the conversation around each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/install_steps.h"
#include "installer_support.h"

namespace {

using installer_test::DdeCall;
using installer_test::RecordingDde;

// An installer that is given only a destination. That is enough for the group: the commands are
// built from the path as text, and the tests below never create the directories they name.
class GroupInstaller : public CInstaller {
 public:
  explicit GroupInstaller(const std::string& destination) {
    m_strDest = destination;
    SetDdeLibrary(&dde);
  }
  RecordingDde dde;
};

const std::vector<std::string> kCommandsForHomeScrivel = {
    "[CreateGroup(Scrivel)]",
    "[AddItem(/home/user/scrivel/scrivel.exe,Scrivel)]",
    "[AddItem(winhelp.exe /home/user/scrivel/scrivel.hlp,Scrivel Help)]",
    "[AddItem(/home/user/scrivel/scrivel.wri)]",
    "[AddItem(/home/user/scrivel/register.txt)]",
    "[AddItem(/home/user/scrivel/readme.txt)]",
    "[AddItem(/home/user/scrivel/license.wri)]",
};

TEST(CreateProgramGroup, SendsTheSevenCommandsInOrder) {
  GroupInstaller installer("/home/user/scrivel");
  ASSERT_TRUE(installer.CreateProgramGroup());
  EXPECT_EQ(installer.dde.Commands(), kCommandsForHomeScrivel);
  // The missing slash is added to the field itself, so a caller finds m_strDest changed after the
  // call.
  EXPECT_EQ(installer.m_strDest, "/home/user/scrivel/");
}

TEST(CreateProgramGroup, TrailingSlashGivesTheSameCommands) {
  GroupInstaller installer("/home/user/scrivel/");
  ASSERT_TRUE(installer.CreateProgramGroup());
  EXPECT_EQ(installer.dde.Commands(), kCommandsForHomeScrivel);
}

TEST(CreateProgramGroup, EachCommandHasAConversationOfItsOwn) {
  GroupInstaller installer("/d");
  ASSERT_TRUE(installer.CreateProgramGroup());
  const std::vector<DdeCall>& calls = installer.dde.calls;
  // DdeInitialize and DdeUninitialize enclose seven groups of five calls, 37 in all. A wrong count
  // stops the test before the loop indexes past the end.
  ASSERT_EQ(calls.size(), 2u + 7u * 5u);
  EXPECT_EQ(calls.front().function, "DdeInitialize");
  EXPECT_EQ(calls.front().number, APPCMD_CLIENTONLY);
  EXPECT_EQ(installer.dde.callback, &DdeCallback);
  EXPECT_EQ(calls.back().function, "DdeUninitialize");
  for (std::size_t i = 0; i < 7; ++i) {
    // The 1 skips DdeInitialize. The seventh group starts at 1 + 6 * 5 = 31 and ends at 35, just
    // before DdeUninitialize at 36.
    const DdeCall* c = &calls[1 + i * 5];
    EXPECT_EQ(c[0].function, "DdeCreateStringHandle");
    EXPECT_EQ(c[0].text, "PROGMAN");
    EXPECT_EQ(c[0].number, static_cast<DWORD>(CP_WINANSI));
    EXPECT_EQ(c[1].function, "DdeConnect");
    // One string handle serves as both service and topic. The recorder would add "|context" if a
    // context had been passed.
    EXPECT_EQ(c[1].text, "PROGMAN|PROGMAN");
    // The bare name also shows that no item was given and that a result pointer was, since the
    // recorder appends a note otherwise.
    EXPECT_EQ(c[2].function, "DdeClientTransaction");
    // The bytes sent end with the command's terminating zero.
    ASSERT_FALSE(c[2].text.empty());
    EXPECT_EQ(c[2].text.back(), '\0');
    EXPECT_EQ(c[2].number, 1000u);
    EXPECT_EQ(c[2].format, CF_TEXT);
    EXPECT_EQ(c[2].type, XTYP_EXECUTE);
    EXPECT_EQ(c[3].function, "DdeDisconnect");
    EXPECT_EQ(c[4].function, "DdeFreeStringHandle");
    EXPECT_EQ(c[4].text, "PROGMAN");
  }
}

TEST(CreateProgramGroup, RejectedCommandsDoNotStopTheOthers) {
  GroupInstaller installer("/d");
  installer.dde.rejectCommands = true;
  // The result tells whether the library could be started, not whether the commands were accepted.
  EXPECT_TRUE(installer.CreateProgramGroup());
  EXPECT_EQ(installer.dde.Commands().size(), 7u);
}

TEST(CreateProgramGroup, NoServerStillSucceeds) {
  GroupInstaller installer("/d");
  installer.dde.refuseConnections = true;
  EXPECT_TRUE(installer.CreateProgramGroup());
  EXPECT_TRUE(installer.dde.Commands().empty());
  // Each attempt made and freed its string handle all the same.
  std::size_t freed = 0;
  for (const DdeCall& call : installer.dde.calls) freed += call.function == "DdeFreeStringHandle" ? 1 : 0;
  EXPECT_EQ(freed, 7u);
}

TEST(CreateProgramGroup, LibraryThatCannotStartSendsNothing) {
  GroupInstaller installer("/d");
  installer.dde.initializeResult = DMLERR_DLL_USAGE;
  EXPECT_FALSE(installer.CreateProgramGroup());
  // After a failed start nothing may follow, not even DdeUninitialize.
  ASSERT_EQ(installer.dde.calls.size(), 1u);
  EXPECT_EQ(installer.dde.calls.front().function, "DdeInitialize");
}

TEST(ExecuteProgmanCommand, ReportsWhetherTheCommandWasAccepted) {
  // No DdeInitialize is needed before the calls below: the recorder ignores the instance id, so 1
  // will do.
  RecordingDde dde;
  EXPECT_TRUE(ExecuteProgmanCommand(dde, 1, "[CreateGroup(Scrivel)]"));
  dde.rejectCommands = true;
  EXPECT_FALSE(ExecuteProgmanCommand(dde, 1, "[CreateGroup(Scrivel)]"));
  dde.refuseConnections = true;
  EXPECT_FALSE(ExecuteProgmanCommand(dde, 1, "[CreateGroup(Scrivel)]"));
}

// The numbers after the format are arbitrary but not zero, so none of them can pass for the
// expected answer.
TEST(DdeCallback, AnswersWithTheNullHandle) { EXPECT_EQ(DdeCallback(XTYP_EXECUTE, CF_TEXT, 1, 2, 3, 4, 5, 6), 0u); }

}  // namespace
