#pragma once
// Centroid snapping: a click moves to the mean position of the ink around it, every pixel that is
// not the map's background weighing the same.

#include "analysis/color_map.h"
#include "platform/framework/types.h"

// Moves *pPoint to the mean position of the ink within 15 pixels either way; returns the number
// of ink pixels, 0 (and *pPoint unchanged) when there is none.
int SnapToCentroid(const CColorMap& map, CPoint* pPoint);
