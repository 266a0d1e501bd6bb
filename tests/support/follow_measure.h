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

// How the two ends of a trace read against the truth. A false alarm is an end that says the trace
// stopped short (a gap, covered, two ways, lost, its own trace, the step limit) where it reaches
// within a few pixels along the curve of the true curve's end on that side: the user is told to
// click beyond an end that has nothing beyond. A silent stop is an end that says the curve ends
// there (the frame, its end, closed) where more than 5 % of the curve's X range (of its length,
// for a closed curve) lies beyond it: the user is told nothing of what is missing.
struct EndReadings {
  int falseAlarms = 0;
  int silentStops = 0;
};

// How near the true end a short end must be to be a false alarm, pixels along the curve.
inline constexpr double kEndReachPixels = 5.0;

// Markers and an empty trace have no ends, and read as neither.
EndReadings ReadEnds(const PlotCase& c, const FollowCurveResult& result);

// Whether an end's stop says the trace stopped short of the curve's end.
bool ReadsShort(FollowStop stop);
