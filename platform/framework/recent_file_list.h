#pragma once
// The recent-file list: at most four paths, newest first, kept in the profile between runs.

#include <cstddef>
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

// The menu text of entry `index` (0-based): "&1 " and the path shortened to `maxLength`
// characters, with '&' doubled so that it shows as itself.
std::string RecentFileMenuText(int index, const std::string& path, std::size_t maxLength = 30);
// The path itself when it fits `maxLength`, else its root, "..." and as many of its last
// components as fit ("/.../plots/curve.bmp"); the file name alone when even that is too long.
std::string AbbreviatePath(const std::string& path, std::size_t maxLength);

struct AppContext;

// The list of the installed context (app_context.h): none until the application has loaded its
// profile, and then adding does nothing.
CRecentFileList* AfxGetRecentFileList();
void AfxAddToRecentFileList(const std::string& path);
// The same for the list of `context`.
void AddToRecentFileList(const AppContext& context, const std::string& path);
