#pragma once
// How well a traced curve matches its truth, the one measure of every Follow Curve test: the
// share of points within 2 pixels of the true curve, the largest and the median distance (the
// median as a percentage of the axis ranges), the share of the curve covered and whether the
// points keep the curve's order.

#include <cstddef>
#include <vector>

#include "analysis/follow_curve.h"
#include "tests/support/plot_cases.h"

// The figures of one traced case.
struct Figures {
  std::size_t points = 0;
  double within2px = 0.0;      // share of the points within 2 pixels of the truth
  double maxPixels = 0.0;      // largest distance to the truth, pixels
  double medianPercent = 0.0;  // median distance, percent of the axis ranges (log axes in decades)
  double coverage = 0.0;       // share of the truth's X range (closed curves: of its length)
  bool ordered = true;         // the points follow the truth's own order
};

// `c` gives the truth, its calibration and whether it is a closed curve or a set of markers.
Figures Measure(const PlotCase& c, const std::vector<PixelPosition>& traced);

// The distance from `p` to the nearest of `points`.
double NearestPoint(PixelPosition p, const std::vector<PixelPosition>& points);
