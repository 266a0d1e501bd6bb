#pragma once
// The string table: every user-visible text addressed by number, defined once. The framework's own
// texts live beside the framework; the program's come with its resource tables, which it installs
// at start-up (program_resources.h).

#include <span>
#include <string>
#include <string_view>

#include "platform/framework/types.h"

struct StringResource {
  UINT id;
  std::string_view text;
};

// Framework string ids.
inline constexpr UINT AFX_IDS_OPENFILE = 61440;  // a file dialog's title when it has none of its own
inline constexpr UINT AFX_IDS_SAVEFILE = 61441;
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
inline constexpr UINT AFX_IDS_HELPMODEMESSAGE = 57346;
inline constexpr UINT AFX_IDS_UNTITLED = 57347;
inline constexpr UINT AFX_IDS_MEMORY_EXCEPTION = 61446;
// The help viewer's buttons.
inline constexpr UINT AFX_IDS_HELP_CONTENTS = 61960;
inline constexpr UINT AFX_IDS_HELP_BACK = 61961;
inline constexpr UINT AFX_IDS_HELP_FORWARD = 61962;
inline constexpr UINT AFX_IDS_HELP_USING = 61963;
inline constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
inline constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61698;
inline constexpr UINT AFX_IDP_ASK_TO_SAVE = 61699;
inline constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
inline constexpr UINT AFX_IDP_PARSE_INT = 61712;
inline constexpr UINT AFX_IDP_PARSE_REAL = 61713;
inline constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61714;
inline constexpr UINT AFX_IDP_FILE_NOT_FOUND = 61728;
inline constexpr UINT AFX_IDP_FILE_ACCESS_DENIED_READ = 61729;
inline constexpr UINT AFX_IDP_FILE_GENERIC_READ = 61730;
inline constexpr UINT AFX_IDP_FILE_DISKFULL = 61731;
inline constexpr UINT AFX_IDP_FAILED_TO_LAUNCH_HELP = 61703;
// The file dialogs' own questions.
inline constexpr UINT AFX_IDP_PATH_NOT_FOUND = 61952;
inline constexpr UINT AFX_IDP_ASK_TO_REPLACE = 61953;

// The text of string `id`: the installed program's, else the framework's, else an empty view.
std::string_view LoadStringResource(UINT id);

// `format` with every "%1" replaced by `arg`.
std::string FormatString1(std::string_view format, std::string_view arg);
std::string AfxFormatString1(UINT id, std::string_view arg);
// `format` with every "%1" replaced by `arg1` and every "%2" by `arg2`.
std::string FormatString2(std::string_view format, std::string_view arg1, std::string_view arg2);

// Upper case over the program's character set: ASCII letters and the accented Latin-1 letters
// (UTF-8 encoded); every other byte stays as it is.
std::string AnsiUpper(std::string_view text);
