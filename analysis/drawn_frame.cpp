#include "analysis/drawn_frame.h"

#include <cmath>
#include <optional>

#include "analysis/plane_vector.h"

namespace {

using plane::Length;
using Vec2 = plane::Vec;

// A side's line counts as drawn when this share of its pixels inside the picture is ink.
constexpr double kLineShare = 0.8;
// And when at least this share of it lies inside the picture at all.
constexpr double kInsideShare = 0.5;
// Lines closer than this to the calibration's side are the side itself.
constexpr double kOnSide = 2.0;

// The frame in the calibration's own coordinates: p = origin + s * ax + t * ay.
class Sides {
 public:
  Sides(const ColorMapView& map, const PlotFrame& c) : map_(map) {
    origin_ = {c.origin.x, c.origin.y};
    ax_ = Vec2{c.xLimit.x, c.xLimit.y} - origin_;
    ay_ = Vec2{c.yLimit.x, c.yLimit.y} - origin_;
  }

  // How a line along one axis at `across` of the other looks: nullopt when too little of it lies
  // inside the picture, else whether it is drawn.
  std::optional<bool> Line(bool alongX, double across) const {
    const Vec2 along = alongX ? ax_ : ay_;
    const Vec2 at = alongX ? origin_ + across * ay_ : origin_ + across * ax_;
    const int steps = static_cast<int>(std::ceil(Length(along)));
    int inside = 0;
    int ink = 0;
    for (int i = 0; i <= steps; ++i) {
      const Vec2 p = at + (static_cast<double>(i) / steps) * along;
      const long x = std::lround(p.x);
      const long y = std::lround(p.y);
      if (x < 0 || y < 0 || x >= map_.width || y >= map_.height) continue;
      ++inside;
      if (map_.At(static_cast<int>(x), static_cast<int>(y)) != map_.background) ++ink;
    }
    if (inside < kInsideShare * (steps + 1)) return std::nullopt;
    return ink >= kLineShare * inside;
  }

  // The side at `from` (0 or 1) along one axis, moved outwards (`outwards` = -1 or +1) as
  // DrawnPlotFrame says.
  double Moved(bool alongX, double from, double outwards) const {
    const Vec2 other = alongX ? ay_ : ax_;
    const Vec2 along = alongX ? ax_ : ay_;
    // One pixel across the side, in the side's coordinate.
    const double across = std::abs(along.x * other.y - along.y * other.x) / Length(along);
    const double step = 1.0 / across;
    std::optional<double> onSide;
    std::optional<double> beyond;
    double edge = from;
    for (double k = -kOnSide;; k += 1.0) {
      const double at = from + outwards * k * step;
      const std::optional<bool> drawn = Line(alongX, at);
      if (!drawn) break;
      edge = at;
      if (!*drawn) continue;
      if (k > kOnSide) {
        beyond = at;
      } else if (!onSide) {
        onSide = at;
      }
    }
    if (beyond) return *beyond;
    if (onSide) return outwards > 0 ? std::max(*onSide, from) : std::min(*onSide, from);
    return outwards > 0 ? std::max(edge, from) : std::min(edge, from);
  }

  PlotFrame Frame(double s0, double s1, double t0, double t1) const {
    const auto point = [&](double s, double t) {
      const Vec2 p = origin_ + s * ax_ + t * ay_;
      return PixelPosition{p.x, p.y};
    };
    return {point(s0, t0), point(s1, t0), point(s0, t1)};
  }

 private:
  const ColorMapView& map_;
  Vec2 origin_;
  Vec2 ax_;
  Vec2 ay_;
};

}  // namespace

PlotFrame DrawnPlotFrame(const ColorMapView& map, const PlotFrame& calibration) {
  if (map.rows == nullptr || map.width <= 0 || map.height <= 0) return calibration;
  const double ax = calibration.xLimit.x - calibration.origin.x, ay = calibration.xLimit.y - calibration.origin.y;
  const double bx = calibration.yLimit.x - calibration.origin.x, by = calibration.yLimit.y - calibration.origin.y;
  if (std::abs(ax * by - ay * bx) < 1.0 || std::hypot(ax, ay) < 1.0 || std::hypot(bx, by) < 1.0) return calibration;
  const Sides sides(map, calibration);
  // Sides along X sit at t = 0 (the origin's) and t = 1 (the Y limit's); sides along Y at s = 0, 1.
  return sides.Frame(sides.Moved(false, 0.0, -1.0), sides.Moved(false, 1.0, 1.0), sides.Moved(true, 0.0, -1.0),
                     sides.Moved(true, 1.0, 1.0));
}
