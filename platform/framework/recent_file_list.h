#pragma once
// The recent-file list: at most four paths, newest first, kept in the profile between runs.

#include <string>
#include <vector>

class CRecentFileList {
 public:
  explicit CRecentFileList(int maxEntries = 4) : m_nSize(maxEntries) {}

  // Puts path at the front; an equal entry further down moves up instead of repeating.
  void Add(const std::string& path);
  void Remove(int index);
  int GetSize() const { return static_cast<int>(m_entries.size()); }
  int GetMaxSize() const { return m_nSize; }
  const std::string& operator[](int index) const { return m_entries[static_cast<std::size_t>(index)]; }
  const std::vector<std::string>& Entries() const { return m_entries; }
  void SetEntries(std::vector<std::string> entries);

 private:
  int m_nSize;
  std::vector<std::string> m_entries;
};

// The program's list (none until the application installs one: then Add does nothing).
CRecentFileList* AfxGetRecentFileList();
void AfxSetRecentFileList(CRecentFileList* list);
void AfxAddToRecentFileList(const std::string& path);
