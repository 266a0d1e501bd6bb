#include "view/markers.h"

#include <algorithm>
#include <cmath>

namespace {

// A line from a to b with the end point left out; only horizontal and vertical lines are needed.
PixelRun LineRun(int x0, int y0, int x1, int y1) {
  if (y0 == y1) return {std::min(x0, x1), y0, std::abs(x1 - x0), false};
  return {x0, std::min(y0, y1), std::abs(y1 - y0), true};
}

}  // namespace

std::vector<PixelRun> EllipseOutlineRuns(int left, int top, int right, int bottom) {
  std::vector<PixelRun> runs;
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) return runs;
  // A pixel belongs to the outline when it lies inside the ellipse and one of its four
  // neighbours does not: a closed one-pixel curve that never leaves the box.
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  const double rx = w / 2.0, ry = h / 2.0;
  auto inside = [&](int col, int row) {
    if (col < 0 || row < 0 || col >= w || row >= h) return false;
    const double dx = (col - cx) / rx, dy = (row - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  };
  for (int row = 0; row < h; ++row) {
    int runStart = -1;
    for (int col = 0; col <= w; ++col) {
      const bool on =
          col < w && inside(col, row) &&
          (!inside(col - 1, row) || !inside(col + 1, row) || !inside(col, row - 1) || !inside(col, row + 1));
      if (on && runStart < 0) runStart = col;
      if (!on && runStart >= 0) {
        runs.push_back({left + runStart, top + row, col - runStart, false});
        runStart = -1;
      }
    }
  }
  return runs;
}

std::vector<PixelRun> CalibrationMarkerRuns(CPoint at) {
  const int x = at.x, y = at.y;
  std::vector<PixelRun> runs = EllipseOutlineRuns(x - 8, y - 8, x + 8, y + 8);
  runs.push_back(LineRun(x - 10, y, x + 10, y));
  runs.push_back(LineRun(x, y - 10, x, y + 10));
  return runs;
}

std::vector<PixelRun> PointMarkerRuns(CPoint at) {
  const int x = at.x, y = at.y;
  return {LineRun(x - 8, y, x + 9, y), LineRun(x, y - 8, x, y + 9)};
}

std::vector<PixelRun> OtherCurveMarkerRuns(CPoint at) {
  std::vector<PixelRun> runs;
  for (int d = -6; d <= 6; ++d) {
    runs.push_back({at.x + d, at.y + d, 2, false});
    runs.push_back({at.x - d - 1, at.y + d, 2, false});
  }
  return runs;
}
