#include "installer/desktop_menu.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The documents are plain text whatever their names end in, and the desktop's guess from a
// name like "license.wri" may be a program that is not there: this opens the file ($1) with the
// user's program for text/plain, and with the desktop's own choice when there is none.
constexpr std::string_view kOpenAsText =
    "set -f; id=$(xdg-mime query default text/plain 2>/dev/null); IFS=:; "
    "dirs=${XDG_DATA_HOME:-$HOME/.local/share}:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}; for d in $dirs; do "
    "if [ -n \"$id\" ] && [ -f \"$d/applications/$id\" ] && command -v gio >/dev/null; then "
    "exec gio launch \"$d/applications/$id\" \"$1\"; fi; done; exec xdg-open \"$1\"";

constexpr std::string_view kIconFile = "scrivel.png";
// Registered main categories, so that menus without the group still file the entries.
constexpr std::string_view kMainCategories = "Graphics;Science;";

// One word for sh, in single quotes.
std::string ShellWord(std::string_view text) {
  std::string word = "'";
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// The size test comes first because this form of std::equal reads as many characters from b as a
// holds. The casts are needed because tolower is undefined for most negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// An XDG base directory: the variable when it holds an absolute path, else $HOME + fallback.
std::string BaseDirectory(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return (fs::path(home) / fallback).string();
  }
  // Without a data home DdeConnect refuses; without a config home CreateGroup only skips the menu
  // file.
  return {};
}

// Replaces any earlier file. The stream is closed before it is tested, so a failed open, write or
// final flush comes back as false.
bool WriteTextFile(const fs::path& path, const std::string& text) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return !out.fail();
}

std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Desktop file ids take letters, digits, "-", "_" and ".".
std::string EntryFileName(std::string_view name) {
  std::string file;
  for (const char c : name) {
    const bool kept = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.';
    file += kept ? c : '-';
  }
  // A leading dot would hide the file: ".x" becomes "_.x.desktop", and an empty name "_.desktop".
  if (file.empty() || file.front() == '.') file.insert(file.begin(), '_');
  return file + ".desktop";
}

// The menu's Include rule and the entry's Categories line must agree, so both come from here: "My
// App 2" gives "X-MyApp2".
std::string CategoryOf(std::string_view group) {
  std::string category = "X-";
  for (const char c : group) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) category += c;
  }
  return category;
}

// Enough for element text; quotes are left alone, so the result does not suit an attribute value.
std::string XmlText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

}  // namespace

std::string QuoteExecArgument(std::string_view argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // A single % starts a field code in an Exec line, so a literal one has to be doubled.
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

std::string EscapeDesktopValue(std::string_view value) {
  std::string escaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case ' ':
        escaped += i == 0 ? "\\s" : " ";
        break;
      default:
        escaped += c;
        break;
    }
  }
  return escaped;
}

// Anything but a letter or digit becomes "-", so no slash or dot of the name reaches a path: "My
// App" gives "my-app". Names that differ only in case or punctuation share the same files.
std::string GroupFileStem(std::string_view group) {
  std::string stem;
  for (const char c : group) {
    const auto u = static_cast<unsigned char>(c);
    stem += std::isalnum(u) != 0 ? static_cast<char>(std::tolower(u)) : '-';
  }
  return stem.empty() ? std::string("group") : stem;
}

CDesktopMenuTarget::CDesktopMenuTarget(std::string dataHome, std::string configHome)
    : m_bFromEnvironment(false), m_dataHome(std::move(dataHome)), m_configHome(std::move(configHome)) {}

// A target that follows the environment has no directories until this has run, so it must precede
// DdeConnect. Instances, strings and conversations draw handles from one counter that starts at 1,
// which keeps 0 as the null handle.
UINT CDesktopMenuTarget::DdeInitialize(DWORD* pidInst, PFNCALLBACK /*pfnCallback*/, DWORD /*afCmd*/) {
  if (pidInst == nullptr) return DMLERR_DLL_USAGE;
  if (m_bFromEnvironment) {
    m_dataHome = BaseDirectory("XDG_DATA_HOME", ".local/share");
    m_configHome = BaseDirectory("XDG_CONFIG_HOME", ".config");
  }
  *pidInst = m_nextHandle++;
  return DMLERR_NO_ERROR;
}

HSZ CDesktopMenuTarget::DdeCreateStringHandle(DWORD /*idInst*/, const char* psz, int /*iCodePage*/) {
  if (psz == nullptr) return 0;
  const HSZ handle = m_nextHandle++;
  m_strings[handle] = psz;
  return handle;
}

HCONV CDesktopMenuTarget::DdeConnect(DWORD /*idInst*/, HSZ hszService, HSZ hszTopic, const void* /*pCC*/) {
  const auto service = m_strings.find(hszService);
  const auto topic = m_strings.find(hszTopic);
  if (m_dataHome.empty() || service == m_strings.end() || topic == m_strings.end()) return 0;
  if (!EqualsNoCase(service->second, "PROGMAN") || !EqualsNoCase(topic->second, "PROGMAN")) return 0;
  const HCONV conversation = m_nextHandle++;
  m_conversations.insert(conversation);
  return conversation;
}

HDDEDATA CDesktopMenuTarget::DdeClientTransaction(const BYTE* pData, DWORD cbData, HCONV hConv, HSZ /*hszItem*/,
                                                  UINT wFmt, UINT wType, DWORD /*dwTimeout*/, DWORD* pdwResult) {
  // Cleared first so that each refusal below leaves zero here; DDE_FACK is set only after the
  // command was carried out.
  if (pdwResult != nullptr) *pdwResult = 0;
  if (m_conversations.count(hConv) == 0 || wType != XTYP_EXECUTE || wFmt != CF_TEXT) return 0;
  // The command must carry its terminating zero within the bytes given.
  if (pData == nullptr || cbData == 0 || pData[cbData - 1] != 0) return 0;
  // Reads up to the first zero, which the check above guarantees to lie within cbData bytes.
  const std::string_view command(reinterpret_cast<const char*>(pData));
  if (!Execute(command)) return 0;
  if (pdwResult != nullptr) *pdwResult = DDE_FACK;
  return 1;
}

BOOL CDesktopMenuTarget::DdeDisconnect(HCONV hConv) { return m_conversations.erase(hConv) != 0 ? TRUE : FALSE; }

BOOL CDesktopMenuTarget::DdeFreeStringHandle(DWORD /*idInst*/, HSZ hsz) {
  return m_strings.erase(hsz) != 0 ? TRUE : FALSE;
}

// Open conversations end, but string handles and the current group stay.
BOOL CDesktopMenuTarget::DdeUninitialize(DWORD /*idInst*/) {
  m_conversations.clear();
  return TRUE;
}

BOOL CDesktopMenuTarget::Execute(std::string_view command) {
  // One command per transaction: "[Name(arguments)]". Paths may hold any character, so the
  // arguments run from the first "(" to the final ")]".
  if (command.size() < 4 || command.front() != '[' || command.substr(command.size() - 2) != ")]") return FALSE;
  // For "[AddItem(/p,T)]", 15 characters long, open is 8: the name is the 7 characters from 1, the
  // arguments the 4 from 9, "/p,T".
  const std::size_t open = command.find('(');
  if (open == std::string_view::npos || open + 2 > command.size() - 1) return FALSE;
  const std::string_view name = command.substr(1, open - 1);
  const std::string_view arguments = command.substr(open + 1, command.size() - 2 - (open + 1));
  if (EqualsNoCase(name, "CreateGroup")) return CreateGroup(arguments);
  if (EqualsNoCase(name, "AddItem")) return AddItem(arguments);
  return FALSE;
}

// Sets m_group only after all the writes succeeded. A failure part way leaves the files already
// written and keeps the previous group current for AddItem.
BOOL CDesktopMenuTarget::CreateGroup(std::string_view arguments) {
  // A second argument would ask for a common group; there is only the user's menu.
  const std::string group(arguments.substr(0, arguments.find(',')));
  if (group.empty()) return FALSE;
  const std::string stem = GroupFileStem(group);
  const fs::path data(m_dataHome);

  std::error_code error;
  fs::create_directories(data / "applications" / stem, error);
  if (error) return FALSE;
  const std::string directoryEntry =
      "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=" + EscapeDesktopValue(group) + "\n";
  if (!WriteTextFile(data / "desktop-directories" / (stem + ".directory"), directoryEntry)) return FALSE;
  if (!m_configHome.empty()) {
    // Merged into the user's applications menu; the menu readers need no document type.
    const std::string menu =
        "<Menu>\n"
        "  <Name>Applications</Name>\n"
        "  <Menu>\n"
        "    <Name>" +
        XmlText(group) +
        "</Name>\n"
        "    <Directory>" +
        XmlText(stem) +
        ".directory</Directory>\n"
        "    <Include>\n"
        "      <Category>" +
        CategoryOf(group) +
        "</Category>\n"
        "    </Include>\n"
        "  </Menu>\n"
        "</Menu>\n";
    if (!WriteTextFile(fs::path(m_configHome) / "menus" / "applications-merged" / (stem + ".menu"), menu)) {
      return FALSE;
    }
  }
  m_group = group;
  return TRUE;
}

BOOL CDesktopMenuTarget::AddItem(std::string_view arguments) {
  if (!m_group) return FALSE;
  // The title follows the last comma, unless what follows is part of a path.
  std::string_view commandLine = arguments;
  std::string title;
  if (const std::size_t comma = arguments.rfind(','); comma != std::string_view::npos) {
    const std::string_view after = arguments.substr(comma + 1);
    if (after.find('/') == std::string_view::npos) {
      title = after;
      commandLine = arguments.substr(0, comma);
    }
  }
  if (commandLine.empty()) return FALSE;

  // The whole command line is one path (which may hold blanks), except for the help program,
  // which is Scrivel's own help viewer: the program beside the help file.
  constexpr std::string_view kHelpProgram = "winhelp.exe ";
  const bool help = StartsWithNoCase(commandLine, kHelpProgram);
  const std::string target(help ? commandLine.substr(kHelpProgram.size()) : commandLine);
  const std::string directory = DirectoryOf(target);
  const std::string file = FileNameOf(target);
  // "%%" is undefined inside a quoted argument and launchers look for the program before they
  // expand it, so a directory with "%" is reached as the working directory and named by no
  // command line.
  const bool fromWorkingDirectory = directory.find('%') != std::string::npos;

  std::string exec;
  std::string workingDirectory;
  if (help) {
    if (fromWorkingDirectory) {
      exec = "sh -c " + QuoteExecArgument("exec \"$PWD\"/scrivel.exe --help-file \"$PWD\"/" + ShellWord(file));
      workingDirectory = directory;
    } else {
      exec = QuoteExecArgument(directory + "scrivel.exe") + " --help-file " + QuoteExecArgument(target);
    }
  } else if (EndsWithNoCase(commandLine, ".exe")) {
    // %f: a file opened from the desktop is given to the program.
    exec = fromWorkingDirectory
               ? "sh -c " + QuoteExecArgument("exec \"$PWD\"/" + ShellWord(file) + " \"$@\"") + " sh %f"
               : QuoteExecArgument(target) + " %f";
    workingDirectory = directory;
  } else {
    exec = "sh -c " + QuoteExecArgument(std::string(kOpenAsText)) + " sh " +
           QuoteExecArgument(fromWorkingDirectory ? "./" + file : target);
    if (fromWorkingDirectory) workingDirectory = directory;
  }
  if (title.empty()) title = file;

  std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + EscapeDesktopValue(title) +
                      "\nExec=" + EscapeDesktopValue(exec) + "\n";
  if (!workingDirectory.empty()) entry += "Path=" + EscapeDesktopValue(workingDirectory) + "\n";
  // The program's icon, installed beside it.
  if (!directory.empty()) entry += "Icon=" + EscapeDesktopValue(directory + std::string(kIconFile)) + "\n";
  entry += "Terminal=false\nCategories=" + std::string(kMainCategories) + CategoryOf(*m_group) + ";\n";
  const fs::path entryFile = fs::path(m_dataHome) / "applications" / GroupFileStem(*m_group) / EntryFileName(file);
  return WriteTextFile(entryFile, entry) ? TRUE : FALSE;
}

// Built on first use and shared by its callers, so the current group carries over between them.
CDesktopMenuTarget& DesktopMenuLibrary() {
  static CDesktopMenuTarget target;
  return target;
}
