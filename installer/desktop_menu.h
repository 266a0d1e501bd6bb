#pragma once
// Program Manager's stand-in on a freedesktop system: a DDE server, in the installer's own
// process, for the service and topic "PROGMAN" that carries out "[CreateGroup(name)]" and
// "[AddItem(cmdline[,title])]" by writing menu entries:
//   <data home>/applications/<group>/<file>.desktop      one entry per item
//   <data home>/desktop-directories/<group>.directory    the group's name
//   <config home>/menus/applications-merged/<group>.menu  the group as a submenu
// The data home is $XDG_DATA_HOME or ~/.local/share, the config home $XDG_CONFIG_HOME or
// ~/.config. Without a data home no conversation opens, as when Program Manager is not running.
// Each entry takes the program's icon, "scrivel.png" beside the item; documents open as plain text.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "installer/dde.h"

class CDesktopMenuTarget : public IDdeLibrary {
 public:
  // The user's directories, looked up again each time a client initialises.
  CDesktopMenuTarget() = default;
  // Fixed directories; an empty data home is a target that cannot be reached.
  CDesktopMenuTarget(std::string dataHome, std::string configHome);

  UINT DdeInitialize(DWORD* pidInst, PFNCALLBACK pfnCallback, DWORD afCmd) override;
  HSZ DdeCreateStringHandle(DWORD idInst, const char* psz, int iCodePage) override;
  HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, const void* pCC) override;
  // Runs synchronously, so the time-out never expires.
  HDDEDATA DdeClientTransaction(const BYTE* pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt, UINT wType,
                                DWORD dwTimeout, DWORD* pdwResult) override;
  BOOL DdeDisconnect(HCONV hConv) override;
  BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz) override;
  BOOL DdeUninitialize(DWORD idInst) override;

  // One command as Program Manager would take it; TRUE when carried out.
  BOOL Execute(std::string_view command);

  const std::string& DataHome() const { return m_dataHome; }
  const std::string& ConfigHome() const { return m_configHome; }

 private:
  BOOL CreateGroup(std::string_view arguments);
  BOOL AddItem(std::string_view arguments);

  bool m_bFromEnvironment = true;
  std::string m_dataHome;
  std::string m_configHome;
  std::map<HSZ, std::string> m_strings;
  std::set<HCONV> m_conversations;
  DWORD m_nextHandle = 1;
  // AddItem adds to the group created last.
  std::optional<std::string> m_group;
};

// The target the installer uses unless told otherwise.
CDesktopMenuTarget& DesktopMenuLibrary();

// One argument of an Exec line, quoted: "..." with \ " ` $ escaped by a backslash, % doubled.
std::string QuoteExecArgument(std::string_view argument);
// A value of type string in a desktop file: \\ \n \t \r escaped, a leading blank as \s.
std::string EscapeDesktopValue(std::string_view value);
// The file name used for a group's entries and menu files: "Scrivel" -> "scrivel".
std::string GroupFileStem(std::string_view group);
