/*
 * Offers a command to the targets in chain order, skipping null entries, until one returns true
 * from OnCmdMsg.
 */
#include "platform/framework/command_routing.h"

void UpdateCommand(std::span<CCmdTarget* const> chain, CCmdUI& ui) {
  ui.m_mode = CommandMode::kUpdate;
  for (CCmdTarget* target : chain) {
    if (target != nullptr && target->OnCmdMsg(ui.m_nID, &ui)) break;
  }
  // An update handler that only set the check mark leaves m_bEnableChanged false, so the query
  // pass decides. The flag is not reset here, so pass a fresh `ui`.
  if (!ui.m_bEnableChanged) ui.Enable(HasCommandHandler(chain, ui.m_nID) ? TRUE : FALSE);
}

bool HasCommandHandler(std::span<CCmdTarget* const> chain, UINT id) {
  CCmdUI probe(id, CommandMode::kQuery);
  for (CCmdTarget* target : chain) {
    if (target != nullptr && target->OnCmdMsg(id, &probe)) return true;
  }
  return false;
}

bool ExecuteCommand(std::span<CCmdTarget* const> chain, UINT id) {
  CCmdUI state(id);
  UpdateCommand(chain, state);
  if (!state.m_bEnabled) return false;
  CCmdUI run(id, CommandMode::kRun);
  for (CCmdTarget* target : chain) {
    if (target != nullptr && target->OnCmdMsg(id, &run)) return true;
  }
  return false;
}
