#pragma once
// Commands: every menu item, toolbar button and accelerator carries a command id. A target answers
// a command from a small static table of (id, handler, update handler); the chain of targets
// (view, document, frame, application) is walked by whoever routes the command.

#include <span>

#include "platform/framework/types.h"

// What a command target is asked to do with a command.
enum class CommandMode {
  kRun,     // run its handler
  kUpdate,  // fill the CCmdUI through its update handler
  kQuery,   // say only whether it has a handler; nothing runs
};

// One request to a command target: the command, what to do with it, and the state an update
// handler fills (enabled and checked).
class CCmdUI {
 public:
  explicit CCmdUI(UINT id, CommandMode mode = CommandMode::kUpdate) : m_nID(id), m_mode(mode) {}
  virtual ~CCmdUI() = default;
  CCmdUI(const CCmdUI&) = delete;
  CCmdUI& operator=(const CCmdUI&) = delete;

  virtual void Enable(BOOL bOn = TRUE) {
    m_bEnabled = bOn != FALSE;
    m_bEnableChanged = true;
  }
  // 0 unchecked, 1 checked.
  virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
  virtual void SetText(const char* /*text*/) {}
  // Whether a menu list's item is shown (resource_types.h, MenuItemResource::listLength).
  virtual void SetVisible(BOOL /*bVisible*/) {}

  UINT m_nID;
  CommandMode m_mode;
  bool m_bEnabled = false;
  bool m_bEnableChanged = false;  // an update handler said something
  int m_nCheck = 0;
};

class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;

  // pCmdUI is never null; by its mode:
  //   kRun     runs the handler of nID and returns true, or returns false when this target has none;
  //   kUpdate  runs the update handler (a handler without one is simply enabled) and returns true,
  //            or returns false when this target does not know nID;
  //   kQuery   true when this target has a handler for nID; nothing runs.
  virtual bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    (void)nID;
    (void)pCmdUI;
    return false;
  }
};

// One row of a target's command table. A handler taking the id serves a range of ids.
template <class T>
struct CommandEntry {
  UINT firstId;
  UINT lastId;
  void (T::*handler)();
  void (T::*update)(CCmdUI*);
  BOOL (T::*rangeHandler)(UINT) = nullptr;
};

template <class T>
constexpr CommandEntry<T> OnCommand(UINT id, void (T::*handler)(), void (T::*update)(CCmdUI*) = nullptr) {
  return {id, id, handler, update, nullptr};
}

template <class T>
constexpr CommandEntry<T> OnUpdateOnly(UINT id, void (T::*update)(CCmdUI*)) {
  return {id, id, nullptr, update, nullptr};
}

template <class T>
constexpr CommandEntry<T> OnCommandRange(UINT firstId, UINT lastId, BOOL (T::*handler)(UINT),
                                         void (T::*update)(CCmdUI*) = nullptr) {
  return {firstId, lastId, nullptr, update, handler};
}

// Looks nID up in `table` on behalf of `self`; see CCmdTarget::OnCmdMsg for the result.
template <class T>
bool DispatchCommand(T* self, std::span<const CommandEntry<T>> table, UINT nID, CCmdUI* pCmdUI) {
  if (pCmdUI == nullptr) return false;  // no request: nothing to do
  for (const CommandEntry<T>& entry : table) {
    if (nID < entry.firstId || nID > entry.lastId) continue;
    if (pCmdUI->m_mode == CommandMode::kQuery) {
      if (entry.handler != nullptr || entry.rangeHandler != nullptr) return true;
      continue;
    }
    if (pCmdUI->m_mode == CommandMode::kUpdate) {
      if (entry.update != nullptr) {
        (self->*entry.update)(pCmdUI);
        return true;
      }
      if (entry.handler != nullptr || entry.rangeHandler != nullptr) {
        pCmdUI->Enable(TRUE);
        return true;
      }
      continue;
    }
    if (entry.handler != nullptr) {
      (self->*entry.handler)();
      return true;
    }
    if (entry.rangeHandler != nullptr) {
      return (self->*entry.rangeHandler)(nID) != FALSE;
    }
  }
  return false;
}
