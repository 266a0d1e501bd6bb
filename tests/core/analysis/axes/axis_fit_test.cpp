/*
 * Runs FitAxis on tables of tick positions and label values, checking whether a fit exists,
 * whether it is linear or logarithmic, and which samples lie on it.
 */
#include "analysis/axes/axis_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct FitCase {
  const char* name;
  std::vector<AxisSample> samples;
  bool fits;
  bool log;
  // One flag per sample, in the same order, since the test indexes both with one counter; left
  // empty where no fit is expected.
  std::vector<bool> inliers;
};

const FitCase kFitCases[] = {
    {"linear", {{100, 0}, {200, 10}, {300, 20}, {400, 30}}, true, false, {true, true, true, true}},
    {"linear_descending_rows", {{500, 0}, {400, 100}, {300, 200}}, true, false, {true, true, true}},
    {"log_decades", {{100, 1}, {200, 10}, {300, 100}, {400, 1000}}, true, true, {true, true, true, true}},
    {"log_with_a_tick_off_by_half_a_pixel", {{100, 1}, {200.4, 10}, {300, 100}}, true, true, {true, true, true}},
    // A misread label is off the line, not bent into it.
    {"misread_label_is_an_outlier",
     {{100, 0}, {200, 10}, {300, 80}, {400, 30}},
     true,
     false,
     {true, true, false, true}},
    {"one_sample", {{100, 1}}, false, false, {}},
    {"same_position_twice", {{100, 1}, {100, 2}}, false, false, {}},
};

class FitAxisTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitAxisTest, ChoosesTheScaleAndMarksTheOutliers) {
  const FitCase& c = GetParam();
  const auto fit = FitAxis(c.samples, 0.75);
  ASSERT_EQ(fit.has_value(), c.fits);
  if (!fit) return;
  EXPECT_EQ(fit->log, c.log);
  EXPECT_EQ(fit->inliers, c.inliers);
  // Holds in the misread case too, so the residual must leave outliers out: the other three
  // samples put 20 at position 300, not 80.
  EXPECT_LE(fit->worstResidual, 0.75);
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    if (c.inliers[i]) {
      // The slack grows with the value, as a small shift in position on a log axis scales it: 0.2
      // at 10, 10.1 at 1000.
      EXPECT_NEAR(fit->ValueAt(c.samples[i].position), c.samples[i].value, 0.01 * std::abs(c.samples[i].value) + 0.1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FitAxisTest, ::testing::ValuesIn(kFitCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
