#pragma once
// Follow Curve's settings in the profile: section "Follow Curve", one key per setting. Missing or
// unreadable values read as the defaults; values outside their bounds are brought inside them.

#include <string_view>

#include "analysis/follow_curve.h"

class CProfile;

inline constexpr std::string_view kFollowSection = "Follow Curve";

FollowCurveSettings LoadFollowSettings(const CProfile& profile);
void SaveFollowSettings(CProfile& profile, const FollowCurveSettings& settings);
