// The frame's menus and actions: one action per command, shared by menu item, toolbar button
// and keys, with the command's prompt as status tip.

#include <QAction>
#include <QMenu>

#include "platform/framework/afx_ids.h"
#include "platform/qt/frame_text.h"
#include "platform/qt/frame_wnd.h"

void CFrameWnd::BuildMenu(QMenu* menu, std::span<const MenuItemResource> items) {
  connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
  connect(menu, &QMenu::aboutToHide, this, [this] { SetIdleMessage(); });
  menu->installEventFilter(this);
  for (const MenuItemResource& item : items) {
    if (item.flags & MF_SEPARATOR) {
      menu->addSeparator();
    } else if (item.flags & MF_POPUP) {
      BuildMenu(menu->addMenu(FromUtf8(item.text)), item.popup);
    } else if (item.listLength > 0) {
      for (UINT id = item.id; id < item.id + item.listLength; ++id) {
        QAction* entry = CommandAction(id);
        entry->setVisible(false);
        menu->addAction(entry);
      }
    } else if (item.id == ID_FILE_MRU_FILE1) {
      // The grey placeholder stands where the recent files go while there are none.
      m_pRecentPlaceholder = menu->addAction(FromUtf8(item.text));
      m_pRecentPlaceholder->setEnabled(false);
      m_pRecentPlaceholder->setStatusTip(PromptFor(item.id));
      for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id) {
        QAction* entry = CommandAction(id);
        entry->setVisible(false);
        menu->addAction(entry);
      }
    } else {
      QAction* action = CommandAction(item.id);
      action->setText(FromUtf8(item.text));
      menu->addAction(action);
    }
  }
}

QAction* CFrameWnd::CommandAction(UINT nID) {
  if (QAction* existing = FindCommandAction(nID)) return existing;
  auto* action = new QAction(this);
  action->setData(nID);
  action->setStatusTip(PromptFor(nID));
  action->setToolTip(PromptFor(nID));
  connect(action, &QAction::triggered, this, [this, nID] { OnCommand(nID); });
  addAction(action);  // its keys work wherever the frame is active
  m_actions.emplace(nID, action);
  return action;
}

QAction* CFrameWnd::FindCommandAction(UINT nID) const {
  auto it = m_actions.find(nID);
  return it == m_actions.end() ? nullptr : it->second;
}

void CActionCmdUI::Enable(BOOL bOn) {
  CCmdUI::Enable(bOn);
  m_action->setEnabled(bOn != FALSE);
}

void CActionCmdUI::SetCheck(int nCheck) {
  CCmdUI::SetCheck(nCheck);
  // Only a checked command shows a check mark (or a pressed button); unchecked ones show none.
  m_action->setCheckable(nCheck != 0);
  m_action->setChecked(nCheck != 0);
}

void CActionCmdUI::SetText(const char* text) { m_action->setText(QString::fromUtf8(text != nullptr ? text : "")); }

void CActionCmdUI::SetVisible(BOOL bVisible) { m_action->setVisible(bVisible != FALSE); }
