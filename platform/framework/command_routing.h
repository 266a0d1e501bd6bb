#pragma once
// Walking a chain of command targets (view, document, frame, application; absent members are
// null). The update pass decides whether a command is available, and a command runs only when
// that pass enables it, so menu items, toolbar buttons and keys cannot disagree.

#include <span>

#include "platform/framework/command.h"

// Fills `ui` for ui.m_nID: the first target that knows the id answers. When no update handler
// said whether the command is enabled, it is enabled exactly when some target has a handler.
void UpdateCommand(std::span<CCmdTarget* const> chain, CCmdUI& ui);
bool HasCommandHandler(std::span<CCmdTarget* const> chain, UINT id);
// Runs the update pass for `id`, then the first handler along the chain when the command is
// enabled. Returns whether a handler ran.
bool ExecuteCommand(std::span<CCmdTarget* const> chain, UINT id);
