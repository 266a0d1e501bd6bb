#include "platform/framework/recent_file_list.h"

#include <algorithm>

void CRecentFileList::Add(const std::string& path) {
  auto it = std::find(m_entries.begin(), m_entries.end(), path);
  if (it != m_entries.end()) m_entries.erase(it);
  m_entries.insert(m_entries.begin(), path);
  if (static_cast<int>(m_entries.size()) > m_nSize) m_entries.resize(static_cast<std::size_t>(m_nSize));
}

void CRecentFileList::Remove(int index) {
  if (index >= 0 && index < GetSize()) m_entries.erase(m_entries.begin() + index);
}

void CRecentFileList::SetEntries(std::vector<std::string> entries) {
  entries.erase(std::remove(entries.begin(), entries.end(), std::string()), entries.end());
  if (static_cast<int>(entries.size()) > m_nSize) entries.resize(static_cast<std::size_t>(m_nSize));
  m_entries = std::move(entries);
}

namespace {
CRecentFileList* g_recentFiles = nullptr;
}

CRecentFileList* AfxGetRecentFileList() { return g_recentFiles; }
void AfxSetRecentFileList(CRecentFileList* list) { g_recentFiles = list; }
void AfxAddToRecentFileList(const std::string& path) {
  if (g_recentFiles != nullptr) g_recentFiles->Add(path);
}
