#pragma once
// The Plot Axes Settings command's rules. The settings themselves and their editor are part of the
// user prompt (platform/framework/user_prompt.h).

#include "platform/framework/user_prompt.h"

// A log scale needs both of the axis's values above 0 (0 itself does not count).
constexpr bool LogAxisAllowed(double originValue, double limitValue) { return originValue > 0 && limitValue > 0; }
