#include "analysis/line_trace.h"

#include <cmath>

#include "analysis/centroid.h"

namespace {

// With the snapping window of +-15 pixels, each step's window reaches back to the previous point.
constexpr double kStepLength = 15.0;

// The direction of P -> Q, y pointing up. Equal positions (the repeated first backward point)
// give 0 rather than whatever atan2(0, 0) yields.
double Direction(int dy, int dx) {
  return dy == 0 && dx == 0 ? 0.0 : std::atan2(static_cast<double>(dy), static_cast<double>(dx));
}

// A traced position moved by (dx, -dy) * sign. The start of the backward walk is the clicked
// position, which may lie up to 15 pixels beyond the picture; the sum is kept within 16 bits
// rather than wrapped onto the far side.
CPoint Step(CPoint pt, double theta, int sign) {
  // trunc before the sign, so the forward and backward steps of one angle are exact opposites.
  const int dx = static_cast<int>(std::trunc(kStepLength * std::cos(theta)));
  const int dy = static_cast<int>(std::trunc(kStepLength * std::sin(theta)));
  const auto clamp16 = [](int v) { return Int16(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); };
  return CPoint(clamp16(pt.x + sign * dx), clamp16(pt.y - sign * dy));
}

}  // namespace

double XAxisAngle(CPoint origin, CPoint xLimit) {
  return Direction(Int16(origin.y - xLimit.y), Int16(xLimit.x - origin.x));
}

double TraceDirection(const CTraceList& list, int nDir, double xAxisAngle) {
  const int count = list.GetCount();
  if (count < 2) return xAxisAngle;
  if (nDir > 0) {
    const CPoint p = list.GetAt(count - 2);
    const CPoint q = list.GetTail();
    return Direction(p.y - q.y, q.x - p.x);
  }
  // From the newest backward point back towards the trace; the backward step moves against it.
  const CPoint p = list.GetAt(1);
  const CPoint q = list.GetHead();
  return Direction(q.y - p.y, p.x - q.x);
}

CTraceList TraceLine(const CColorMap& map, CPoint start, double xAxisAngle) {
  CTraceList list;
  CPoint pt = start;
  int n = SnapToCentroid(map, &pt);
  if (n == 0) return list;

  // Forward. The first step goes along the X axis, the list then holding only the snapped click.
  for (;;) {
    list.AddTail(pt);
    const double theta = TraceDirection(list, +1, xAxisAngle);
    pt = Step(pt, theta, +1);
    n = SnapToCentroid(map, &pt);
    if (list.Contains(pt) || n == 0) break;
  }

  // Backward, from the position as clicked, against the first forward step: the direction the
  // forward walk ended in may have turned onto a frame or a tick, and stepping against that loses
  // the part of the line before the click. This first position is not compared with the list, so
  // it can repeat the first traced point.
  pt = Step(start, xAxisAngle, -1);
  n = SnapToCentroid(map, &pt);
  while (n != 0) {
    list.AddHead(pt);
    const double theta = TraceDirection(list, -1, xAxisAngle);
    pt = Step(pt, theta, -1);
    n = SnapToCentroid(map, &pt);
    if (list.Contains(pt)) n = 0;
  }
  return list;
}
