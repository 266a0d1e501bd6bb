/*
 * Finds user-visible texts by number and fills in their placeholders. A lookup tries the installed
 * program's table first and the framework's own second, so a program replaces a framework text by
 * giving its own under the same id. The formatting functions copy a text and put the arguments in
 * place of its markers; AfxFormatString1 joins lookup and formatting. AnsiUpper stands apart: it
 * changes letter case in place, so the length in bytes stays the same.
 */
#include "platform/framework/strings.h"

#include "platform/framework/afx_ids.h"
#include "platform/framework/program_resources.h"

namespace {

// The texts are literals, so views of them stay valid for the whole run. AFX_IDS_APP_TITLE has no
// entry: unless the program supplies one, its lookup gives an empty view.
constexpr StringResource kFrameworkStrings[] = {
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_MEMORY_EXCEPTION, "Out of memory."},
    {AFX_IDS_HELP_CONTENTS, "&Contents"},
    {AFX_IDS_HELP_BACK, "&Back"},
    {AFX_IDS_HELP_FORWARD, "&Forward"},
    {AFX_IDS_HELP_USING, "&Using Help"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save Changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_REAL, "Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_FILE_NOT_FOUND,
     "%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
    {AFX_IDP_FILE_ACCESS_DENIED_READ, "Unable to read from %1, it is opened by someone else."},
    {AFX_IDP_FILE_GENERIC_READ, "An unexpected error occurred while reading %1."},
    {AFX_IDP_FILE_DISKFULL, "Destination disk drive is full."},
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
    {AFX_IDP_PATH_NOT_FOUND, "%1\nThis folder does not exist.\nPlease verify that the correct path is given."},
    {AFX_IDP_ASK_TO_REPLACE, "%1 already exists.\nDo you want to replace it?"},
};

// Searches in table order, so the first of two entries with the same id wins.
std::string_view Find(std::span<const StringResource> table, UINT id) {
  for (const StringResource& entry : table) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

}  // namespace

std::string_view LoadStringResource(UINT id) {
  std::string_view text = Find(InstalledProgramResources().strings, id);
  // An empty program text counts as missing, so a program cannot blank out a framework text this
  // way.
  return text.empty() ? Find(kFrameworkStrings, id) : text;
}

std::string FormatString2(std::string_view format, std::string_view arg1, std::string_view arg2) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // The format is read once and inserted text is not searched again: "%1 to %2" with "a%2" and
    // "b" gives "a%2 to b". A '%' before anything but 1 or 2, or at the very end, is copied as it
    // is.
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
      out.append(format[i + 1] == '1' ? arg1 : arg2);
      ++i;
    } else {
      out.push_back(format[i]);
    }
  }
  return out;
}

std::string FormatString1(std::string_view format, std::string_view arg) {
  std::string out;
  // Enough for one marker; with more of them the string grows by itself.
  out.reserve(format.size() + arg.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '1') {
      out.append(arg);
      ++i;
    } else {
      out.push_back(format[i]);
    }
  }
  return out;
}

std::string AfxFormatString1(UINT id, std::string_view arg) { return FormatString1(LoadStringResource(id), arg); }

std::string AnsiUpper(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Unsigned, because a plain char may be negative and would then never equal 0xC3.
    auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - ('a' - 'A'));
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // U+00E0..U+00FE (but not U+00F7, the division sign) are the lower-case Latin-1 letters.
      auto next = static_cast<unsigned char>(out[i + 1]);
      // The second byte of a small letter lies 0x20 above its capital's: é is C3 A9 and É is C3
      // 89.
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) out[i + 1] = static_cast<char>(next - 0x20);
      ++i;
    }
  }
  return out;
}
