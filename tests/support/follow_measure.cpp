#include "tests/support/follow_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

double NearestPoint(PixelPosition p, const std::vector<PixelPosition>& points) {
  double best = std::numeric_limits<double>::infinity();
  for (PixelPosition q : points) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
  return best;
}

namespace {

struct Nearest {
  double distance = std::numeric_limits<double>::infinity();
  double along = 0.0;  // path length of the truth up to the nearest point
};

Nearest NearestOnPolyline(PixelPosition p, const std::vector<PixelPosition>& line) {
  Nearest best;
  double along = 0.0;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const PixelPosition a = line[i], b = line[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    const double t =
        length > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length), 0.0, 1.0) : 0.0;
    const double d = std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    if (d < best.distance) best = {d, along + t * length};
    along += length;
  }
  return best;
}

double PolylineLength(const std::vector<PixelPosition>& line, bool closed) {
  double length = 0.0;
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    length += std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y);
  if (closed && line.size() > 1) length += std::hypot(line.front().x - line.back().x, line.front().y - line.back().y);
  return length;
}

}  // namespace

Figures Measure(const PlotCase& c, const std::vector<PixelPosition>& traced) {
  Figures f;
  f.points = traced.size();
  if (traced.empty()) return f;
  std::vector<PixelPosition> truthFraction;
  for (PixelPosition p : c.truth) truthFraction.push_back(c.AxisFraction(p));
  std::vector<double> percents;
  std::size_t within = 0;
  double lastAlong = -1.0;
  for (PixelPosition p : traced) {
    double pixels = 0.0, fraction = 0.0;
    if (c.markers) {
      pixels = NearestPoint(p, c.truth);
      fraction = NearestPoint(c.AxisFraction(p), truthFraction);
    } else {
      const Nearest n = NearestOnPolyline(p, c.truth);
      pixels = n.distance;
      fraction = NearestOnPolyline(c.AxisFraction(p), truthFraction).distance;
      // Near the tip of a sharp corner the nearest true point may lie on the other side.
      if (!c.closed && n.along < lastAlong - FollowCurveSettings{}.spacingPixels) f.ordered = false;
      lastAlong = n.along;
    }
    if (pixels <= 2.0) ++within;
    f.maxPixels = std::max(f.maxPixels, pixels);
    percents.push_back(100.0 * fraction);
  }
  std::sort(percents.begin(), percents.end());
  f.medianPercent = percents[percents.size() / 2];
  f.within2px = static_cast<double>(within) / static_cast<double>(traced.size());
  if (c.closed) {
    f.coverage = PolylineLength(traced, true) / PolylineLength(c.truth, true);
  } else {
    const auto xOf = [&](PixelPosition p) { return c.AxisFraction(p).x; };
    double lo = std::numeric_limits<double>::infinity(), hi = -lo, tlo = lo, thi = -lo;
    for (PixelPosition p : traced) lo = std::min(lo, xOf(p)), hi = std::max(hi, xOf(p));
    for (PixelPosition p : c.truth) tlo = std::min(tlo, xOf(p)), thi = std::max(thi, xOf(p));
    f.coverage = (hi - lo) / (thi - tlo);
  }
  if (c.markers) {
    for (std::size_t i = 1; i < traced.size(); ++i)
      if (c.AxisFraction(traced[i]).x < c.AxisFraction(traced[i - 1]).x) f.ordered = false;
  }
  return f;
}
