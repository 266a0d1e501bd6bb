/*
 * Keeps the curve-following settings as one profile text per field; loading and saving both pass
 * through ClampFollowSettings, so out-of-bounds values neither reach the caller nor get stored.
 */
#include "analysis/follow_settings.h"

#include <string>

#include "platform/framework/number_text.h"
#include "platform/framework/profile.h"

namespace {

constexpr std::string_view kToleranceKey = "Tolerance";
constexpr std::string_view kGapKey = "LargestGap";
constexpr std::string_view kSpacingKey = "Spacing";
constexpr std::string_view kByXKey = "SpacingByX";
constexpr std::string_view kXStepKey = "XStep";

// Leaves value untouched when the key is absent or its text does not parse, so the default already
// in it survives; parsing into a separate variable keeps a failed parse away from it.
void ReadInt(const CProfile& profile, std::string_view key, int& value) {
  int parsed = 0;
  if (const auto text = profile.GetString(kFollowSection, key); text && ParseInt16Strict(*text, parsed)) value = parsed;
}

}  // namespace

FollowCurveSettings LoadFollowSettings(const CProfile& profile) {
  FollowCurveSettings s;
  ReadInt(profile, kToleranceKey, s.colorTolerance);
  ReadInt(profile, kGapKey, s.largestGap);
  ReadInt(profile, kSpacingKey, s.spacingPixels);
  // Seeded with the default for a missing key; any nonzero number, such as 2, reads as true and is
  // saved back as 1.
  int byX = s.spacingByX ? 1 : 0;
  ReadInt(profile, kByXKey, byX);
  s.spacingByX = byX != 0;
  double step = 0.0;
  if (const auto text = profile.GetString(kFollowSection, kXStepKey); text && ParseDecimalStrict(*text, step)) {
    s.xStep = step;
  }
  // Parsing checks no setting's bounds: a stored gap of 500 gets this far and is brought within
  // 200 here.
  return ClampFollowSettings(s);
}

void SaveFollowSettings(CProfile& profile, const FollowCurveSettings& settings) {
  const FollowCurveSettings s = ClampFollowSettings(settings);
  profile.WriteString(kFollowSection, kToleranceKey, std::to_string(s.colorTolerance));
  profile.WriteString(kFollowSection, kGapKey, std::to_string(s.largestGap));
  profile.WriteString(kFollowSection, kSpacingKey, std::to_string(s.spacingPixels));
  profile.WriteString(kFollowSection, kByXKey, s.spacingByX ? "1" : "0");
  // Enough digits that the step reads back as the same double.
  profile.WriteString(kFollowSection, kXStepKey, FormatNumber(s.xStep, 17));
}
