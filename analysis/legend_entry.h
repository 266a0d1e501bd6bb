#pragma once
// A followed curve's entry in the plot's legend: the sample drawn in the curve's own ink, away from
// the curve, and the label written beside it. Its text names the curve (read by the caller); the
// entry is only where to read it.

#include <array>
#include <optional>
#include <span>

#include "analysis/follow_curve.h"

// Picture pixels from left to right and top to bottom, both ends included.
struct InkBox {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  friend bool operator==(const InkBox&, const InkBox&) = default;
};

struct LegendEntry {
  InkBox sample;  // the curve's ink in the legend: a short stroke (or its dashes) or a marker
  InkBox label;   // the ink beside it on its row, up to the first wide gap
};

// The entry of the curve whose ink shares are `ink` (FollowCurveInk) and whose trace is `trace`:
// the one piece of the curve's ink that lies away from the trace, is shaped as a legend's sample,
// and has a label beside it. Nothing when there is none, or more than one such piece. With the map
// values' colours (`palette`), a label's glyphs are the ink well darker than the background: a pale
// grid seen through a legend is not part of them.
std::optional<LegendEntry> FindLegendEntry(const ColorMapView& map, const std::array<double, 256>& ink,
                                           std::span<const PixelPosition> trace,
                                           std::span<const CurveRgb> palette = {});
