#pragma once
// Automatic line tracing: from one click, walk along the ink in steps of 15 pixels, forwards and
// then backwards, snapping every step onto the line.

#include "analysis/color_map.h"
#include "analysis/trace_list.h"
#include "platform/framework/types.h"

// The direction of the X axis from `origin` to `xLimit`, y pointing up; 0 when they coincide.
double XAxisAngle(CPoint origin, CPoint xLimit);

// Direction of travel at the tail (nDir > 0) or pointing back from the head (otherwise); the X
// axis angle while the list holds fewer than two positions.
double TraceDirection(const CTraceList& list, int nDir, double xAxisAngle);

// The positions of the line under `start`, in their order along it; empty when no ink is near it.
CTraceList TraceLine(const CColorMap& map, CPoint start, double xAxisAngle);
