#pragma once
// A line through the tick labels of one axis: value (or its logarithm, for a log axis) against the
// tick's pixel position, fitted robustly, so that one misread label shows as a label off the line
// instead of bending it.

#include <optional>
#include <span>
#include <vector>

struct AxisSample {
  double position = 0;  // the tick's pixel position along the axis
  double value = 0;     // the label's number
};

struct AxisFit {
  bool log = false;
  // value = a + b * position, or log10(value) = a + b * position on a log axis.
  double a = 0, b = 0;
  double worstResidual = 0;  // pixels, over the inliers
  std::vector<bool> inliers;
  double ValueAt(double position) const;
};

// The better of a linear and a log fit (log only when every value is positive) with every sample
// within `tolerance` pixels, or, when neither takes them all, the one taking the most, with its
// outliers marked. nullopt with fewer than two samples of different positions and values. A log
// fit that is no better than the linear one loses to it.
std::optional<AxisFit> FitAxis(std::span<const AxisSample> samples, double tolerance);
