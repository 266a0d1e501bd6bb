#pragma once
// Follow Curve and Centroid on a page that has its own drawing (image/page_drawing.h): the path
// under a click gives its own vertices, and a marker its true centre, instead of what the pixels
// suggest. Where no path of the drawing is under the click, nothing is found and the caller reads
// the pixels as before.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/follow_curve.h"
#include "image/page_drawing.h"

// The rendered page's colour at a pixel; none outside the picture (or when it cannot tell).
using DrawnColorAt = std::function<std::optional<CurveRgb>(int x, int y)>;

enum class ExactKind { kNone, kLine, kMarkers };

struct ExactFollowResult {
  ExactKind kind = ExactKind::kNone;
  // kLine: the path's vertices in its order, subpath after subpath, those outside its clip box
  // left out; kMarkers: the centres of every marker of the clicked one's shape and colour, the
  // legend's sample left out, in the page's order.
  std::vector<PixelPosition> points;
};

// Largest side, in pixels, of a closed path that counts as a marker rather than a shape of the
// plot, for a page `side` pixels on its longer side.
double MarkerSideLimit(double side);

// The path under `click`: its index in drawing.paths, or none. A path is under the click when
// its stroke (or, for a marker, its inside) lies within a few pixels of it, and the rendered
// pixels there have its colour: a path that something else covers is not the one seen.
std::optional<std::size_t> PathUnderClick(const PageDrawing& drawing, PixelPosition click, const DrawnColorAt& colorAt);

// Follow Curve on the drawing: kNone when no path is under the click.
ExactFollowResult ExactFollowCurve(const PageDrawing& drawing, PixelPosition click, const DrawnColorAt& colorAt);

// Centroid on the drawing: the centre of the marker under the click; none when the click is on
// no marker.
std::optional<PixelPosition> ExactMarkerCentre(const PageDrawing& drawing, PixelPosition click,
                                               const DrawnColorAt& colorAt);

// The centre of a closed shape: the centroid of its area (a triangle's is a third of the way up,
// not half), or the mean of its outline's points when it encloses none.
PixelPosition ShapeCentroid(const DrawingPath& path);
// A marker's point: the origin of its own coordinates when that lies inside it (the shape was
// drawn about its point and moved there, so the program's own point is known whatever the
// shape), else its centroid.
PixelPosition MarkerPoint(const DrawingPath& path);
