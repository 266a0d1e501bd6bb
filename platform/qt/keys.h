#pragma once
// Accelerator-table keys as Qt key sequences, and the state of the lock keys.

#include <QKeySequence>
#include <optional>

#include "platform/framework/resource_types.h"

// An empty sequence for a key the table form does not name.
QKeySequence KeySequenceFor(const AccelResource& accelerator);

// Caps Lock, Num Lock and Scroll Lock: on or off where the display can tell, else nothing.
struct KeyLockState {
  std::optional<bool> caps;
  std::optional<bool> num;
  std::optional<bool> scroll;
};
KeyLockState QueryKeyLocks();
