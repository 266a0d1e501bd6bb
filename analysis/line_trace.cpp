// Automatic line tracing: from one click, walk along the ink in steps of 15 pixels, forwards and
// then backwards, snapping every step onto the line, and add all points as one undoable batch.

#include <cmath>
#include <cstdint>

#include "analysis/trace_list.h"
#include "document/lumbra_doc.h"
#include "platform/framework/user_prompt.h"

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

double CLumbraDoc::GetXAxisAngle() const {
  return Direction(Int16(m_ptOrigin.y - m_ptXLimit.y), Int16(m_ptXLimit.x - m_ptOrigin.x));
}

double CLumbraDoc::GetTraceDirection(const CTraceList& list, int nDir) const {
  const int count = list.GetCount();
  if (count < 2) return GetXAxisAngle();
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

BOOL CLumbraDoc::IsInTrace(const CTraceList& list, CPoint pt) const { return list.Contains(pt) ? TRUE : FALSE; }

BOOL CLumbraDoc::TraceLine(CPoint point) {
  const CWaitCursor waitCursor;
  const CPoint start = point;
  CPoint pt = point;
  int n = SnapToCentroid(&pt);
  if (n == 0) return FALSE;

  CTraceList list;
  // Forward. The first step goes along the X axis, the list then holding only the snapped click.
  for (;;) {
    list.AddTail(pt);
    const double theta = GetTraceDirection(list, +1);
    pt = Step(pt, theta, +1);
    n = SnapToCentroid(&pt);
    if (IsInTrace(list, pt) || n == 0) break;
  }

  // Backward, from the position as clicked, against the first forward step: the direction the
  // forward walk ended in may have turned onto a frame or a tick, and stepping against that loses
  // the part of the line before the click. This first position is not compared with the list, so
  // it can repeat the first traced point.
  pt = Step(start, GetXAxisAngle(), -1);
  n = SnapToCentroid(&pt);
  while (n != 0) {
    list.AddHead(pt);
    const double theta = GetTraceDirection(list, -1);
    pt = Step(pt, theta, -1);
    n = SnapToCentroid(&pt);
    if (IsInTrace(list, pt)) n = 0;
  }

  AddTracedPoints(list);
  return TRUE;
}

void CLumbraDoc::AddTracedPoints(const CTraceList& list) {
  m_nLastAdded = 0;
  for (const CPoint& pt : list) {
    AppendPoint(pt);
    // New and Exit must ask before discarding a trace, as they do for a single point.
    SetModifiedFlag(TRUE);
    // Undo's count is 16 bits: of a batch longer than that, Undo removes the last 32767 points.
    if (m_nLastAdded < INT16_MAX) m_nLastAdded = static_cast<std::int16_t>(m_nLastAdded + 1);
  }
}
