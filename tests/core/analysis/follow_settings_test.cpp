/*
 * Checks that follow-curve settings survive a save and a load through a CProfile, and that poor
 * input still loads as usable values. The first test saves into a profile that already holds
 * another section, turns it into text and loads from a second profile parsed from that text. The
 * second runs a table of profile texts through LoadFollowSettings and compares all five fields.
 */
#include "analysis/follow_settings.h"

#include <gtest/gtest.h>

#include "platform/framework/profile.h"

namespace {

TEST(FollowSettings, RoundTripThroughTheProfile) {
  FollowCurveSettings s;
  s.colorTolerance = 90;
  s.largestGap = 0;
  s.spacingPixels = 12;
  s.spacingByX = true;
  // 0.1 has no exact binary form and is compared exactly below, so the saved text must carry
  // enough digits to restore the same double.
  s.xStep = 0.1;
  CProfile profile;
  profile.Parse("[Recent File List]\nFile1=a.dat\n");
  SaveFollowSettings(profile, s);
  CProfile read;
  read.Parse(profile.Text());
  const FollowCurveSettings back = LoadFollowSettings(read);
  EXPECT_EQ(back.colorTolerance, 90);
  EXPECT_EQ(back.largestGap, 0);
  EXPECT_EQ(back.spacingPixels, 12);
  EXPECT_TRUE(back.spacingByX);
  EXPECT_EQ(back.xStep, 0.1);
  // Other sections are left as they were.
  EXPECT_EQ(read.GetString(kRecentFileSection, "File1", ""), "a.dat");
}

TEST(FollowSettings, MissingOrBadValuesReadAsDefaultsOrWithinBounds) {
  struct Row {
    const char* text;
    FollowCurveSettings expected;
  };
  FollowCurveSettings clampedHigh;
  clampedHigh.colorTolerance = kFollowToleranceMax;
  clampedHigh.largestGap = kFollowGapMax;
  // A negative step falls back to the default instead of being clamped, and the valid SpacingByX
  // beside it is still read.
  FollowCurveSettings badStep;
  badStep.spacingByX = true;
  const Row rows[] = {
      {"", FollowCurveSettings{}},
      {"[Follow Curve]\nTolerance=lots\nLargestGap=\nSpacing=5px\n", FollowCurveSettings{}},
      {"[Follow Curve]\nTolerance=9999\nLargestGap=32767\n", clampedHigh},
      {"[Follow Curve]\nSpacingByX=1\nXStep=-2\n", badStep},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    CProfile profile;
    profile.Parse(row.text);
    const FollowCurveSettings s = LoadFollowSettings(profile);
    EXPECT_EQ(s.colorTolerance, row.expected.colorTolerance);
    EXPECT_EQ(s.largestGap, row.expected.largestGap);
    EXPECT_EQ(s.spacingPixels, row.expected.spacingPixels);
    EXPECT_EQ(s.spacingByX, row.expected.spacingByX);
    EXPECT_EQ(s.xStep, row.expected.xStep);
  }
}

}  // namespace
