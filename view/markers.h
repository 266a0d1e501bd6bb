#pragma once
// The pixels of the view's markers, worked out once so that painting and tests agree. Lines end
// one pixel short of their end point and the ellipse keeps inside its bounding box's right and
// bottom edges, as one-pixel pen drawing on the classic display did.

#include <vector>

#include "platform/framework/types.h"

// A horizontal or vertical run of pixels: from (x, y), `length` pixels to the right or downwards.
struct PixelRun {
  int x;
  int y;
  int length;
  bool vertical;
  friend bool operator==(const PixelRun&, const PixelRun&) = default;
};

inline constexpr COLORREF kCalibrationMarkerColor = RGB(255, 0, 0);
inline constexpr COLORREF kPointMarkerColor = RGB(0, 0, 255);

// Red circle in (x-8, y-8, x+8, y+8), lines (x-10, y)-(x+10, y) and (x, y-10)-(x, y+10).
std::vector<PixelRun> CalibrationMarkerRuns(CPoint at);
// Blue plus: lines (x-8, y)-(x+9, y) and (x, y-8)-(x, y+9), covering x-8..x+8 and y-8..y+8.
std::vector<PixelRun> PointMarkerRuns(CPoint at);

// Another curve's point than the current curve's: a diagonal cross two pixels thick, rows y-6..y+6
// and columns x-7..x+7, so that it never looks like the current curve's plus whatever the colours.
std::vector<PixelRun> OtherCurveMarkerRuns(CPoint at);

// The outline of the ellipse inscribed in [left, right) x [top, bottom), as runs of one row each.
std::vector<PixelRun> EllipseOutlineRuns(int left, int top, int right, int bottom);
