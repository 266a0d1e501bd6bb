/*
 * Scores a traced curve against a known one. Measure projects the traced points onto the truth, or
 * pairs them with the nearest marker, and gathers distances, coverage and order. ReadEnds takes
 * the two ends of a trace and counts those whose stated stop disagrees with how much of the truth
 * lies beyond them. Both judge closeness in pixels and X ranges in axis fractions, and both rely
 * on a projection that also tells how far along the truth a point lies.
 */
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

// Projects `p` onto each segment, clamped to its ends. For (4, 3) and the segment (0, 0) to (10,
// 0), t is 0.4, the distance 3 and `along` 4. On a tie the earlier segment wins, and a line of
// fewer than two points leaves the distance infinite.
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
  // Path lengths start at 0, so the first point cannot count as out of order.
  double lastAlong = -1.0;
  for (PixelPosition p : traced) {
    double pixels = 0.0, fraction = 0.0;
    if (c.markers) {
      pixels = NearestPoint(p, c.truth);
      // Searched again in axis fractions, because the nearest point in pixels need not be the
      // nearest once the two axes are scaled differently.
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
  // For an even count this is the upper of the two middle values: of 4 points, the third smallest.
  f.medianPercent = percents[percents.size() / 2];
  f.within2px = static_cast<double>(within) / static_cast<double>(traced.size());
  if (c.closed) {
    // A ratio of lengths, so a trace that wobbles about the curve can score above 1.
    f.coverage = PolylineLength(traced, true) / PolylineLength(c.truth, true);
  } else {
    const auto xOf = [&](PixelPosition p) { return c.AxisFraction(p).x; };
    double lo = std::numeric_limits<double>::infinity(), hi = -lo, tlo = lo, thi = -lo;
    for (PixelPosition p : traced) lo = std::min(lo, xOf(p)), hi = std::max(hi, xOf(p));
    for (PixelPosition p : c.truth) tlo = std::min(tlo, xOf(p)), thi = std::max(thi, xOf(p));
    f.coverage = (hi - lo) / (thi - tlo);
  }
  // Markers have no path to measure along, so their order is that of X; equal X passes either way.
  if (c.markers) {
    for (std::size_t i = 1; i < traced.size(); ++i)
      if (c.AxisFraction(traced[i]).x < c.AxisFraction(traced[i - 1]).x) f.ordered = false;
  }
  return f;
}

bool ReadsShort(FollowStop stop) {
  switch (stop) {
    case FollowStop::kGap:
    case FollowStop::kCovered:
    case FollowStop::kTwoWays:
    case FollowStop::kLostWay:
    case FollowStop::kOwnTrace:
    case FollowStop::kStepLimit:
      return true;
    case FollowStop::kNone:
    case FollowStop::kFrame:
    case FollowStop::kCurveEnd:
    case FollowStop::kClosed:
      return false;
  }
  return false;
}

EndReadings ReadEnds(const PlotCase& c, const FollowCurveResult& result) {
  EndReadings readings;
  if (c.markers || result.markers || result.points.size() < 2 || c.truth.size() < 2) return readings;
  const bool closed = c.closed;
  const double length = PolylineLength(c.truth, closed);
  if (length <= 0.0) return readings;
  const auto tally = [&](FollowStop stop, double missing, double beyondPixels) {
    // An end without a stop claims nothing. Without this return it could count as a silent stop,
    // as ReadsShort answers false for it.
    if (stop == FollowStop::kNone) return;
    if (ReadsShort(stop) && beyondPixels <= kEndReachPixels) ++readings.falseAlarms;
    if (!ReadsShort(stop) && missing > 0.05) ++readings.silentStops;
  };
  if (closed) {
    // A closed curve has no end of its own: what the trace leaves out of its length is missing.
    const double traced = PolylineLength(result.points, false);
    // With a truth of 1000 pixels and a trace of 940, 60 pixels or 6 % are missing, so an end that
    // says closed is a silent stop. Both ends get the same figures and can both count.
    const double left = std::max(0.0, length - traced);
    tally(result.first.stop, left / length, left);
    tally(result.last.stop, left / length, left);
    return readings;
  }
  const Nearest first = NearestOnPolyline(result.first.at, c.truth);
  const Nearest last = NearestOnPolyline(result.last.at, c.truth);
  const auto xOf = [&](PixelPosition p) { return c.AxisFraction(p).x; };
  double tlo = std::numeric_limits<double>::infinity(), thi = -tlo;
  for (PixelPosition p : c.truth) tlo = std::min(tlo, xOf(p)), thi = std::max(thi, xOf(p));
  const double span = thi - tlo;
  // The X range of the truth beyond `along` towards its front or its back, as a share of all of it.
  const auto missingX = [&](double along, bool towardsFront) {
    double walked = 0.0;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (std::size_t i = 0; i + 1 < c.truth.size(); ++i) {
      const PixelPosition a = c.truth[i], b = c.truth[i + 1];
      const double segment = std::hypot(b.x - a.x, b.y - a.y);
      const double from = walked, to = walked + segment;
      walked = to;
      // The part of this segment beyond `along`.
      const double s0 = towardsFront ? from : std::max(from, along);
      const double s1 = towardsFront ? std::min(to, along) : to;
      if (s1 < s0 || segment <= 0.0) continue;
      for (const double s : {s0, s1}) {
        const double t = (s - from) / segment;
        const double x = xOf({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        lo = std::min(lo, x), hi = std::max(hi, x);
      }
    }
    return span > 0.0 && hi > lo ? (hi - lo) / span : 0.0;
  };
  // Each end's side of the curve: the first end lies towards the truth's front unless it lies
  // farther along it than the last.
  const bool firstAtFront = first.along <= last.along;
  const double firstBeyond = firstAtFront ? first.along : length - first.along;
  const double lastBeyond = firstAtFront ? length - last.along : last.along;
  tally(result.first.stop, missingX(first.along, firstAtFront), firstBeyond);
  tally(result.last.stop, missingX(last.along, !firstAtFront), lastBeyond);
  return readings;
}
