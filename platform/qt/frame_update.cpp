// The update pass: every action and status pane asks the command chain whether it is enabled
// and checked, before a menu opens, after every command and on idle; and running a command.

#include <new>

#include "platform/framework/command_routing.h"
#include "platform/framework/help_ids.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/control_bars.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/win_app.h"

std::array<CCmdTarget*, 4> CFrameWnd::CommandChain() const {
  return {m_pActiveView, GetActiveDocument(), const_cast<CFrameWnd*>(this), GetApp()};
}

bool CFrameWnd::OnCommand(UINT nID) {
  if (m_bHelpMode) {
    ExitHelpMode();
    ShowHelpFor(HID_BASE_COMMAND + nID);
    return false;
  }
  bool ran = false;
  try {
    ran = ExecuteCommand(CommandChain(), nID);
  } catch (const std::bad_alloc&) {
    AfxMessageBox(AFX_IDS_MEMORY_EXCEPTION, MB_OK | MB_ICONSTOP);
  }
  UpdateCommandUI();
  return ran;
}

void CFrameWnd::UpdateCommandUI() {
  // An update handler that asks the user must not start another pass from the dialog's loop.
  if (m_bUpdating) return;
  m_bUpdating = true;
  UpdateRecentFileMenu();
  const std::array<CCmdTarget*, 4> chain = CommandChain();
  for (const auto& [id, action] : m_actions) {
    CActionCmdUI ui(action, id);
    UpdateCommand(chain, ui);
  }
  if (CStatusBar* bar = GetMessageBar()) {
    for (int i = 0; i < bar->GetCount(); ++i) {
      if (bar->GetItemID(i) == ID_SEPARATOR) continue;
      CStatusCmdUI ui(*bar, i);
      UpdateCommand(chain, ui);
    }
  }
  OnUpdateControls();
  OnUpdateFrameTitle();
  m_bUpdating = false;
}
