// The recent files in the File menu, in place of their grey placeholder while there are none.

#include <QAction>
#include <string>
#include <vector>

#include "platform/framework/afx_ids.h"
#include "platform/framework/recent_file_list.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/win_app.h"

void CFrameWnd::UpdateRecentFileMenu() {
  if (m_pRecentPlaceholder == nullptr) return;
  const CWinApp* app = GetApp();
  const CRecentFileList* list = app != nullptr ? app->Context().recentFiles : nullptr;
  std::vector<std::string> entries = list != nullptr ? list->Entries() : std::vector<std::string>();
  // An unchanged list needs no work. An empty one is applied each time, since equality with the
  // empty starting value does not show that the menu was ever set.
  if (entries == m_shownRecentFiles && !m_shownRecentFiles.empty()) return;
  m_shownRecentFiles = entries;
  for (UINT i = 0; i < 4; ++i) {
    QAction* entry = CommandAction(ID_FILE_MRU_FILE1 + i);
    // With two entries, the first two actions show their texts, the other two are hidden and so is
    // the placeholder.
    const bool present = i < entries.size();
    if (present) entry->setText(QString::fromStdString(RecentFileMenuText(static_cast<int>(i), entries[i])));
    entry->setVisible(present);
  }
  m_pRecentPlaceholder->setVisible(entries.empty());
}
