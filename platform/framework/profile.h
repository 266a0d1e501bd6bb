#pragma once
// The private profile: an initialisation file of [sections] holding key=value lines, read whole
// at start and written back whole at exit. Lines the program does not understand (comments,
// other programs' keys) survive a rewrite unchanged.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/types.h"

class CRecentFileList;

class CProfile {
 public:
  // Replaces the contents with the file's lines. A missing file is an empty profile (TRUE); an
  // unreadable one leaves the profile empty and returns FALSE.
  BOOL Load(const std::string& path);
  // Writes the profile with WriteFileAtomically, so that a failed write leaves the previous file
  // intact. FALSE when the file could not be replaced.
  BOOL Save(const std::string& path) const;

  // The file's text, lines ended by "\n" (by CR LF where a line's own text ends in a CR); Parse
  // takes the same form (CR LF accepted too), so that a text read and written back reads the same.
  std::string Text() const;
  void Parse(std::string_view text);

  // Sections and keys compare without regard to ASCII case. Values lose surrounding blanks, and
  // one pair of double quotes around the whole value.
  std::optional<std::string> GetString(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // Adds the section at the end and the key at the end of its section when missing. A value that
  // holds a line break cannot be stored: FALSE, nothing changed.
  // The key's first line takes the value; further lines of the same key are removed.
  BOOL WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of the key.
  void DeleteKey(std::string_view section, std::string_view key);

 private:
  struct Line {
    std::string text;     // the line as it stands in the file
    std::string section;  // the section the line belongs to ("" before the first header)
    std::string key;      // for key=value lines; empty otherwise
    std::string value;
    bool header = false;  // a [section] line
  };

  std::vector<Line>::iterator Find(std::string_view section, std::string_view key);
  std::vector<Line>::const_iterator Find(std::string_view section, std::string_view key) const;
  // Removes every line of the key from line `first` on.
  void RemoveKeyAfter(std::ptrdiff_t first, std::string_view section, std::string_view key);

  std::vector<Line> m_lines;
};

// The recent-file list's place in the profile: section "Recent File List", keys "File1" to
// "File<n>" for the n entries the list may hold.
inline constexpr std::string_view kRecentFileSection = "Recent File List";
void LoadRecentFileList(const CProfile& profile, CRecentFileList& list);
// Rewrites the section's File keys: present entries are written, the rest removed.
void SaveRecentFileList(CProfile& profile, const CRecentFileList& list);
