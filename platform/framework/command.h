#pragma once
// Commands: every menu item, toolbar button and accelerator carries a command id. A target answers
// a command from a small static table of (id, handler, update handler); the chain of targets
// (view, document, frame, application) is walked by whoever routes the command.

#include <span>

#include "platform/framework/types.h"

// The state an update handler fills for one command: enabled and checked.
class CCmdUI {
 public:
  explicit CCmdUI(UINT id) : m_nID(id) {}
  virtual ~CCmdUI() = default;
  CCmdUI(const CCmdUI&) = delete;
  CCmdUI& operator=(const CCmdUI&) = delete;

  virtual void Enable(BOOL bOn = TRUE) { m_bEnabled = bOn != FALSE; m_bEnableChanged = true; }
  // 0 unchecked, 1 checked.
  virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
  virtual void SetText(const char* /*text*/) {}

  UINT m_nID;
  bool m_bEnabled = false;
  bool m_bEnableChanged = false;  // an update handler said something
  int m_nCheck = 0;
  // Set by the router to ask a target only whether it has a handler for m_nID; nothing runs.
  bool m_bQueryHandler = false;
};

class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;

  // When pCmdUI is null: runs the handler of nID and returns true, or returns false when this
  // target has none. When pCmdUI is set: runs the update handler (a handler without one is simply
  // enabled) and returns true, or returns false when this target does not know nID. With
  // pCmdUI->m_bQueryHandler set: true when this target has a handler for nID, and nothing runs.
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
  for (const CommandEntry<T>& entry : table) {
    if (nID < entry.firstId || nID > entry.lastId) continue;
    if (pCmdUI != nullptr && pCmdUI->m_bQueryHandler) {
      if (entry.handler != nullptr || entry.rangeHandler != nullptr) return true;
      continue;
    }
    if (pCmdUI != nullptr) {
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
