/*
 * Keeps a bounded list of paths, newest first, and turns them into menu texts. Add and SetEntries
 * build a complete new vector and then move it into place. RecentFileMenuText shortens the path
 * before doubling '&', so the doubled characters do not count against maxLength.
 */
#include "platform/framework/recent_file_list.h"

#include <algorithm>

#include "platform/framework/app_context.h"

void CRecentFileList::Add(const std::string& path) {
  std::vector<std::string> entries{path};
  for (std::string& entry : m_entries) {
    if (static_cast<int>(entries.size()) >= m_nSize) break;
    // With four places, adding c to a, b, c, d gives c, a, b, d. The path may refer to an entry of
    // this list, as the entry equal to it is not moved from.
    if (entry != path) entries.push_back(std::move(entry));
  }
  m_entries = std::move(entries);
}

void CRecentFileList::Remove(int index) {
  if (index >= 0 && index < GetSize()) m_entries.erase(m_entries.begin() + index);
}

void CRecentFileList::SetEntries(std::vector<std::string> entries) {
  // Empty entries go before the cut, so that gaps take no places.
  entries.erase(std::remove(entries.begin(), entries.end(), std::string()), entries.end());
  if (static_cast<int>(entries.size()) > m_nSize) entries.resize(static_cast<std::size_t>(m_nSize));
  m_entries = std::move(entries);
}

std::string AbbreviatePath(const std::string& path, std::size_t maxLength) {
  if (path.size() <= maxLength) return path;
  const std::size_t lastSep = path.find_last_of("/\\");
  if (lastSep == std::string::npos) return path;
  const char sep = path[lastSep];

  std::size_t rootEnd = 0;  // "/" or "c:\"
  if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) {
    rootEnd = 3;
  } else if (path[0] == '/' || path[0] == '\\') {
    rootEnd = 1;
  }
  const std::string root = path.substr(0, rootEnd);

  // Start with the file name and take in one more directory while the result still fits.
  std::string best;
  std::size_t tailStart = lastSep + 1;
  // "/home/plots/curve.bmp" at 20 characters: "/.../curve.bmp" (14) fits, then
  // "/.../plots/curve.bmp" (20), and the root ends the search.
  while (true) {
    std::string candidate = root;
    candidate.append("...").push_back(sep);
    candidate.append(path, tailStart);
    if (candidate.size() > maxLength) break;
    best = std::move(candidate);
    if (tailStart <= rootEnd + 1) break;
    // Starts left of the separator before the tail; the check above keeps tailStart at 2 or more.
    const std::size_t previous = path.find_last_of("/\\", tailStart - 2);
    if (previous == std::string::npos || previous < rootEnd) break;
    tailStart = previous + 1;
  }
  return best.empty() ? path.substr(lastSep + 1) : best;
}

std::string RecentFileMenuText(int index, const std::string& path, std::size_t maxLength) {
  std::string text = "&";
  text.append(std::to_string(index + 1)).push_back(' ');
  for (char c : AbbreviatePath(path, maxLength)) {
    if (c == '&') text += '&';
    text += c;
  }
  return text;
}

CRecentFileList* AfxGetRecentFileList() { return AfxGetContext().recentFiles; }

void AfxAddToRecentFileList(const std::string& path) { AddToRecentFileList(AfxGetContext(), path); }

void AddToRecentFileList(const AppContext& context, const std::string& path) {
  if (context.recentFiles != nullptr) context.recentFiles->Add(path);
}
