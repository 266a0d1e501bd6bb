#pragma once
// The plot's frame as drawn around its calibration. Users calibrate on labelled ticks, which lie
// inside the frame as often as on it: the curves go on beyond the calibration's parallelogram to the
// frame's lines (or, without lines, to the picture's edge), and a trace must follow them there.

#include "analysis/follow_curve.h"

// The calibration parallelogram with each side moved outwards: to the outermost long straight line
// of ink parallel to it more than two pixels beyond it (the frame, past any grid lines); else to
// such a line on the side itself; else to the picture's edge. A calibration of three points on one line spans
// no parallelogram and is given back as it is.
PlotFrame DrawnPlotFrame(const ColorMapView& map, const PlotFrame& calibration);
