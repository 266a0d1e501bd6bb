// The program group: seven Program Manager commands, each in a conversation of its own.

#include <string>

#include "installer/desktop_menu.h"
#include "installer/install_steps.h"

namespace {

// Given in milliseconds and passed with each command separately, so seven unanswered commands can
// hold the installer for about 7 seconds.
constexpr DWORD kTransactionTimeoutMs = 1000;
// Serves as both the service and the topic name of the conversation.
constexpr const char* kProgmanName = "PROGMAN";

}  // namespace

// DDE initialization needs a callback, but this client only sends synchronous commands and takes
// their result from the call itself, so there is nothing to answer here.
HDDEDATA DdeCallback(UINT /*wType*/, UINT /*wFmt*/, HCONV /*hConv*/, HSZ /*hsz1*/, HSZ /*hsz2*/, HDDEDATA /*hData*/,
                     DWORD /*dwData1*/, DWORD /*dwData2*/) {
  return 0;
}

// The string handle is freed on both paths, whether or not the connection succeeds; without a
// conversation the answer stays FALSE.
BOOL ExecuteProgmanCommand(IDdeLibrary& dde, DWORD idInst, const char* command) {
  const HSZ progman = dde.DdeCreateStringHandle(idInst, kProgmanName, CP_WINANSI);
  BOOL accepted = FALSE;
  if (const HCONV conversation = dde.DdeConnect(idInst, progman, progman, nullptr); conversation != 0) {
    DWORD result = 0;
    const std::string text(command);
    // The length includes the terminating null: "[CreateGroup(Scrivel)]" has 22 characters and is
    // sent as 23 bytes. An execute transaction has no item name, hence the 0 after the
    // conversation.
    accepted =
        dde.DdeClientTransaction(reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1),
                                 conversation, 0, CF_TEXT, XTYP_EXECUTE, kTransactionTimeoutMs, &result) != 0
            ? TRUE
            : FALSE;
    dde.DdeDisconnect(conversation);
  }
  dde.DdeFreeStringHandle(idInst, progman);
  return accepted;
}

// FALSE means only that the DDE library could not be initialized; refused commands still end in
// TRUE.
BOOL CInstaller::CreateProgramGroup() {
  // Changes the field itself, so that file names can be appended directly: "/opt/scrivel" becomes
  // "/opt/scrivel/". A second call adds nothing.
  if (m_strDest.empty() || m_strDest.back() != '/') m_strDest += '/';
  const std::string& d = m_strDest;

  IDdeLibrary& dde = m_pDdeLibrary != nullptr ? *m_pDdeLibrary : DesktopMenuLibrary();
  DWORD idInst = 0;
  if (dde.DdeInitialize(&idInst, &DdeCallback, APPCMD_CLIENTONLY) != DMLERR_NO_ERROR) return FALSE;

  // The group command must come first, because the items that follow are added to the group it
  // creates or activates.
  const std::string commands[] = {
      "[CreateGroup(Scrivel)]",
      "[AddItem(" + d + "scrivel.exe,Scrivel)]",
      "[AddItem(winhelp.exe " + d + "scrivel.hlp,Scrivel Help)]",
      "[AddItem(" + d + "scrivel.wri)]",
      "[AddItem(" + d + "register.txt)]",
      "[AddItem(" + d + "readme.txt)]",
      "[AddItem(" + d + "license.wri)]",
  };
  // A command Program Manager refuses or never answers does not stop the others.
  for (const std::string& command : commands) ExecuteProgmanCommand(dde, idInst, command.c_str());

  dde.DdeUninitialize(idInst);
  return TRUE;
}
