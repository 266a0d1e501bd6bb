#include "platform/framework/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <initializer_list>

#include "platform/framework/atomic_file.h"
#include "platform/framework/recent_file_list.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Joins the pieces by appending; written out so that no temporary string is prepended to.
std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A value that would lose blanks or quotes on the way back is written in quotes.
std::string StoredValue(std::string_view value) {
  // ReadValue strips one pair of quotes, so a value that is itself quoted needs a second pair: "x"
  // is stored as ""x"" and reads back as "x".
  const bool needsQuotes = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                              (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
  return needsQuotes ? Join({"\"", value, "\""}) : std::string(value);
}

std::string ReadValue(std::string_view stored) {
  stored = TrimBlanks(stored);
  if (stored.size() >= 2 && stored.front() == '"' && stored.back() == '"') {
    stored.remove_prefix(1);
    stored.remove_suffix(1);
  }
  return std::string(stored);
}

}  // namespace

BOOL CProfile::Load(const std::string& path) {
  m_lines.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // errno still holds the reason from fopen here; a failure other than a missing file is reported.
  if (file == nullptr) return errno == ENOENT ? TRUE : FALSE;
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  // fread returns 0 at the end of the file and on an error alike, and the flag must be read before
  // fclose ends the stream.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return FALSE;
  Parse(text);
  return TRUE;
}

BOOL CProfile::Save(const std::string& path) const { return WriteFileAtomically(path, Text()) == 0 ? TRUE : FALSE; }

std::string CProfile::Text() const {
  std::string text;
  for (const Line& line : m_lines) {
    text += line.text;
    // A line that ends in a CR of its own keeps it: Parse takes one CR before the LF as the end.
    text += !line.text.empty() && line.text.back() == '\r' ? "\r\n" : "\n";
  }
  return text;
}

void CProfile::Parse(std::string_view text) {
  m_lines.clear();
  std::string section;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The CR of a CR LF end; one before the end of the file ends no line and stays.
    if (end != std::string_view::npos && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    Line line{std::string(raw), section, {}, {}, false};
    const std::string_view trimmed = TrimBlanks(raw);
    if (!trimmed.empty() && trimmed.front() == '[') {
      const std::size_t close = trimmed.find(']');
      if (close != std::string_view::npos) {
        section = std::string(TrimBlanks(trimmed.substr(1, close - 1)));
        line.section = section;
        line.header = true;
      }
    } else if (!trimmed.empty() && trimmed.front() != ';') {
      const std::size_t equals = trimmed.find('=');
      if (equals != std::string_view::npos && equals > 0) {
        line.key = std::string(TrimBlanks(trimmed.substr(0, equals)));
        line.value = ReadValue(trimmed.substr(equals + 1));
      }
    }
    m_lines.push_back(std::move(line));
  }
}

std::vector<CProfile::Line>::iterator CProfile::Find(std::string_view section, std::string_view key) {
  for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
    // Headers, comments and blank lines have an empty key and are skipped. When a key is repeated
    // within a section, the first one wins.
    if (!it->key.empty() && SameText(it->section, section) && SameText(it->key, key)) return it;
  }
  return m_lines.end();
}

std::vector<CProfile::Line>::const_iterator CProfile::Find(std::string_view section, std::string_view key) const {
  return const_cast<CProfile*>(this)->Find(section, key);
}

std::optional<std::string> CProfile::GetString(std::string_view section, std::string_view key) const {
  auto it = Find(section, key);
  if (it == m_lines.end()) return std::nullopt;
  return it->value;
}

std::string CProfile::GetString(std::string_view section, std::string_view key, std::string_view fallback) const {
  return GetString(section, key).value_or(std::string(fallback));
}

BOOL CProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (value.find_first_of("\r\n") != std::string_view::npos || key.empty() ||
      key.find_first_of("=\r\n") != std::string_view::npos) {
    return FALSE;
  }
  Line line{Join({key, "=", StoredValue(value)}), std::string(section), std::string(key), std::string(value), false};
  auto existing = Find(section, key);
  if (existing != m_lines.end()) {
    line.section = existing->section;
    *existing = std::move(line);
    // A key given twice (by hand) keeps only the value written, so that no older one outlives it.
    RemoveKeyAfter(existing - m_lines.begin() + 1, section, key);
    return TRUE;
  }
  // After the last non-blank line of the section, or in a new section at the end.
  auto header = std::find_if(m_lines.begin(), m_lines.end(),
                             [&](const Line& l) { return l.header && SameText(l.section, section); });
  if (header == m_lines.end()) {
    if (!m_lines.empty() && !TrimBlanks(m_lines.back().text).empty()) {
      m_lines.push_back({"", m_lines.back().section, {}, {}, false});
    }
    m_lines.push_back({Join({"[", section, "]"}), std::string(section), {}, {}, true});
    m_lines.push_back(std::move(line));
    return TRUE;
  }
  line.section = header->section;
  auto insertAt = header + 1;
  for (auto it = header + 1; it != m_lines.end() && !it->header; ++it) {
    if (!TrimBlanks(it->text).empty()) insertAt = it + 1;
  }
  m_lines.insert(insertAt, std::move(line));
  return TRUE;
}

void CProfile::DeleteKey(std::string_view section, std::string_view key) { RemoveKeyAfter(0, section, key); }

void CProfile::RemoveKeyAfter(std::ptrdiff_t first, std::string_view section, std::string_view key) {
  // Every line of the key: one given twice would otherwise come back once the first is gone.
  m_lines.erase(std::remove_if(m_lines.begin() + first, m_lines.end(),
                               [&](const Line& l) {
                                 return !l.key.empty() && SameText(l.section, section) && SameText(l.key, key);
                               }),
                m_lines.end());
}

namespace {
std::string RecentFileKey(int index) { return Join({"File", std::to_string(index + 1)}); }
}  // namespace

void LoadRecentFileList(const CProfile& profile, CRecentFileList& list) {
  std::vector<std::string> entries;
  for (int i = 0; i < list.GetMaxSize(); ++i) {
    // A missing key gives an empty string, which SetEntries drops, so gaps in the numbering close
    // up.
    entries.push_back(profile.GetString(kRecentFileSection, RecentFileKey(i), ""));
  }
  list.SetEntries(std::move(entries));
}

void SaveRecentFileList(CProfile& profile, const CRecentFileList& list) {
  // Counts only the entries stored, so the numbers stay consecutive: if the second of three is
  // refused, the third becomes File2 and the last loop removes File3.
  int written = 0;
  for (const std::string& entry : list.Entries()) {
    // A path with a line break cannot live in the file; it is dropped rather than split.
    if (profile.WriteString(kRecentFileSection, RecentFileKey(written), entry)) ++written;
  }
  for (int i = written; i < list.GetMaxSize(); ++i) profile.DeleteKey(kRecentFileSection, RecentFileKey(i));
}
