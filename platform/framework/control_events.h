#pragma once
// The events of custom controls, entered by name once at start-up. Each name gets a code that
// dialogs use to tell the events apart; a control reports its events by name.

#include <string_view>

#include "platform/framework/types.h"

// The code of `name`, entering it when it is new. Codes start at 1, in order of entry.
UINT AfxRegisterVBEvent(std::string_view name);
// The code of a registered name, or 0.
UINT AfxFindVBEvent(std::string_view name);
