#include "analysis/exact_follow.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace {

// How far from a stroke's edge, or a marker's, a click still takes it: about where a hand
// lands on a thin line.
constexpr double kReach = 3.0;
// Segments a Bezier curve is cut into for its distance and its area; a marker's arc is a few
// pixels long, so the error is far below a pixel.
constexpr int kCurveSteps = 16;
// RGB distance (0..441) within which a rendered pixel shows a path's colour: antialiasing blends
// a thin line's pixels with the paper.
constexpr double kColorReach = 120.0;

double Distance(PixelPosition a, PixelPosition b) { return std::hypot(a.x - b.x, a.y - b.y); }

double SegmentDistance(PixelPosition p, PixelPosition a, PixelPosition b, PixelPosition* nearest) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const PixelPosition q{a.x + t * dx, a.y + t * dy};
  if (nearest != nullptr) *nearest = q;
  return Distance(p, q);
}

// The outline of a subpath as straight segments: its Bezier curves cut into kCurveSteps pieces.
std::vector<PixelPosition> Flatten(const DrawingSubpath& sub) {
  std::vector<PixelPosition> out;
  const std::vector<DrawingPoint>& p = sub.points;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (!p[i].control) {
      out.push_back({p[i].x, p[i].y});
      continue;
    }
    // A curve is two control points and its end, after the point it starts from.
    if (i + 2 >= p.size() || out.empty()) break;
    const PixelPosition a = out.back();
    const DrawingPoint& c1 = p[i];
    const DrawingPoint& c2 = p[i + 1];
    const DrawingPoint& e = p[i + 2];
    for (int s = 1; s <= kCurveSteps; ++s) {
      const double t = static_cast<double>(s) / kCurveSteps;
      const double u = 1.0 - t;
      const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      out.push_back({b0 * a.x + b1 * c1.x + b2 * c2.x + b3 * e.x, b0 * a.y + b1 * c1.y + b2 * c2.y + b3 * e.y});
    }
    i += 2;
  }
  return out;
}

DrawingBox BoxOf(const DrawingPath& path) {
  DrawingBox box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                 std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  for (const DrawingSubpath& sub : path.subpaths) {
    for (const DrawingPoint& p : sub.points) {
      box.left = std::min(box.left, p.x);
      box.right = std::max(box.right, p.x);
      box.top = std::min(box.top, p.y);
      box.bottom = std::max(box.bottom, p.y);
    }
  }
  return box;
}

double PageSide(const PageDrawing& drawing) { return std::max(drawing.width, drawing.height); }

// A marker: a small shape, filled or drawn closed.
bool IsMarker(const PageDrawing& drawing, const DrawingPath& path) {
  if (path.subpaths.empty()) return false;
  const DrawingBox box = BoxOf(path);
  const double limit = MarkerSideLimit(PageSide(drawing));
  if (box.right - box.left > limit || box.bottom - box.top > limit) return false;
  if (path.paint != PaintKind::kStroke) return true;
  return std::all_of(path.subpaths.begin(), path.subpaths.end(), [](const DrawingSubpath& s) { return s.closed; });
}

bool Inside(const std::vector<PixelPosition>& ring, PixelPosition p) {
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const PixelPosition a = ring[i];
    const PixelPosition b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// How far the click is from what the path paints (0 inside a marker), and the painted point
// nearest it; infinity for a path that cannot show there.
double PaintDistance(const PageDrawing& drawing, const DrawingPath& path, PixelPosition click, PixelPosition* nearest) {
  constexpr double kFar = std::numeric_limits<double>::infinity();
  if (!path.clip.Contains(click.x, click.y, kReach)) return kFar;
  const bool marker = IsMarker(drawing, path);
  // A large fill is a background or a panel, under everything the user clicks.
  if (path.paint != PaintKind::kStroke && !marker) return kFar;
  double best = kFar;
  bool inside = false;
  for (const DrawingSubpath& sub : path.subpaths) {
    const std::vector<PixelPosition> line = Flatten(sub);
    if (line.empty()) continue;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      PixelPosition q;
      const double d = SegmentDistance(click, line[i], line[i + 1], &q);
      if (d < best) {
        best = d;
        *nearest = q;
      }
    }
    if (line.size() == 1 && Distance(click, line[0]) < best) {
      best = Distance(click, line[0]);
      *nearest = line[0];
    }
    if (marker && line.size() >= 3 && Inside(line, click)) inside = true;
  }
  if (inside) {
    *nearest = click;
    return 0.0;
  }
  const double half = path.paint == PaintKind::kStroke ? std::max(path.width, 1.0) / 2.0 : 0.0;
  return std::max(0.0, best - half);
}

double ColorDistance(CurveRgb a, const DrawingPath& p) {
  const double dr = a.r - p.red, dg = a.g - p.green, db = a.b - p.blue;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// Whether the rendered pixels about `at` show the path's colour.
bool ShowsColor(const DrawnColorAt& colorAt, const DrawingPath& path, PixelPosition at) {
  if (!colorAt) return true;
  const int cx = static_cast<int>(std::lround(at.x));
  const int cy = static_cast<int>(std::lround(at.y));
  bool any = false;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const std::optional<CurveRgb> c = colorAt(cx + dx, cy + dy);
      if (!c) continue;
      any = true;
      if (ColorDistance(*c, path) <= kColorReach) return true;
    }
  }
  return !any;
}

bool SameStyle(const DrawingPath& a, const DrawingPath& b) {
  return a.paint == b.paint && a.red == b.red && a.green == b.green && a.blue == b.blue && a.width == b.width &&
         a.dash == b.dash;
}

// Vertices that lie on the clip box's edge are the plot's own; a little room for rounding.
constexpr double kClipSlack = 1e-6;

std::vector<PixelPosition> OnCurveVertices(const DrawingPath& path) {
  std::vector<PixelPosition> out;
  for (const DrawingSubpath& sub : path.subpaths) {
    std::size_t n = sub.points.size();
    // A closed subpath repeats its first point to close; that point was plotted once.
    if (sub.closed && n > 1 && sub.points[n - 1].x == sub.points[0].x && sub.points[n - 1].y == sub.points[0].y) --n;
    for (std::size_t i = 0; i < n; ++i) {
      const DrawingPoint& p = sub.points[i];
      if (p.control || !path.clip.Contains(p.x, p.y, kClipSlack)) continue;
      out.push_back({p.x, p.y});
    }
  }
  return out;
}

std::optional<DrawingPoint> FirstPoint(const DrawingPath& p) {
  if (p.subpaths.empty() || p.subpaths.front().points.empty()) return std::nullopt;
  return p.subpaths.front().points.front();
}

std::optional<DrawingPoint> LastPoint(const DrawingPath& p) {
  if (p.subpaths.empty() || p.subpaths.back().points.empty()) return std::nullopt;
  return p.subpaths.back().points.back();
}

bool Meets(const std::optional<DrawingPoint>& a, const std::optional<DrawingPoint>& b) {
  constexpr double kSamePoint = 1e-3;
  return a && b && std::abs(a->x - b->x) <= kSamePoint && std::abs(a->y - b->y) <= kSamePoint;
}

// The clicked path with the paths of its style that continue it end to end: some programs
// stroke a long line in pieces. In the order of the line.
std::vector<std::size_t> ChainOf(const PageDrawing& drawing, std::size_t start) {
  std::vector<std::size_t> chain{start};
  std::vector<bool> used(drawing.paths.size(), false);
  used[start] = true;
  const DrawingPath& style = drawing.paths[start];
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < drawing.paths.size(); ++i) {
      if (used[i] || !SameStyle(drawing.paths[i], style)) continue;
      if (Meets(LastPoint(drawing.paths[chain.back()]), FirstPoint(drawing.paths[i]))) {
        chain.push_back(i);
      } else if (Meets(LastPoint(drawing.paths[i]), FirstPoint(drawing.paths[chain.front()]))) {
        chain.insert(chain.begin(), i);
      } else {
        continue;
      }
      used[i] = true;
      grew = true;
    }
  }
  return chain;
}

// Two markers of one shape: the same points about their first one, within a small part of
// their size (some programs write each marker's points rounded on their own).
bool SameShape(const DrawingPath& a, const DrawingPath& b) {
  if (!SameStyle(a, b) || a.subpaths.size() != b.subpaths.size()) return false;
  const DrawingBox box = BoxOf(a);
  const double tolerance = 0.05 + 0.03 * std::max(box.right - box.left, box.bottom - box.top);
  const std::optional<DrawingPoint> a0 = FirstPoint(a);
  const std::optional<DrawingPoint> b0 = FirstPoint(b);
  if (!a0 || !b0) return false;
  for (std::size_t s = 0; s < a.subpaths.size(); ++s) {
    const std::vector<DrawingPoint>& pa = a.subpaths[s].points;
    const std::vector<DrawingPoint>& pb = b.subpaths[s].points;
    if (pa.size() != pb.size()) return false;
    for (std::size_t i = 0; i < pa.size(); ++i) {
      if (pa[i].control != pb[i].control) return false;
      if (std::abs((pa[i].x - a0->x) - (pb[i].x - b0->x)) > tolerance ||
          std::abs((pa[i].y - a0->y) - (pb[i].y - b0->y)) > tolerance) {
        return false;
      }
    }
  }
  return true;
}

// A tick label: a number, which a legend's label seldom is.
bool IsNumber(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // U+2212 MINUS SIGN and other such signs arrive as UTF-8 bytes of 0x80 and above.
    if (!(std::isdigit(u) || c == '.' || c == ',' || c == '-' || c == '+' || c == 'e' || c == 'E' || u >= 0x80))
      return false;
  }
  return true;
}

// A legend's sample: a marker with a word just beside it on its line (after it, as matplotlib
// and R place the label, or before it, as gnuplot does), a word that is not a tick label.
bool IsLegendSample(const PageDrawing& drawing, PixelPosition centre, double side) {
  return std::any_of(drawing.words.begin(), drawing.words.end(), [&](const DrawingWord& w) {
    if (centre.y < w.box.top || centre.y > w.box.bottom || IsNumber(w.text)) return false;
    const double reach = 3.0 * std::max({w.fontSize, w.box.bottom - w.box.top, side});
    const bool after = w.box.left > centre.x && w.box.left - centre.x <= reach;
    const bool before = w.box.right < centre.x && centre.x - w.box.right <= reach;
    return after || before;
  });
}

}  // namespace

double MarkerSideLimit(double side) { return std::max(24.0, 0.04 * side); }

PixelPosition ShapeCentroid(const DrawingPath& path) {
  double area = 0.0;
  double cx = 0.0;
  double cy = 0.0;
  double sx = 0.0;
  double sy = 0.0;
  std::size_t n = 0;
  // About the path's first point, so that a small shape far from the origin loses no digits.
  const std::optional<DrawingPoint> first = FirstPoint(path);
  if (!first) return {};
  const PixelPosition o{first->x, first->y};
  for (const DrawingSubpath& sub : path.subpaths) {
    const std::vector<PixelPosition> ring = Flatten(sub);
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const PixelPosition a{ring[i].x - o.x, ring[i].y - o.y};
      const PixelPosition b{ring[(i + 1) % ring.size()].x - o.x, ring[(i + 1) % ring.size()].y - o.y};
      const double cross = a.x * b.y - b.x * a.y;
      area += cross;
      cx += (a.x + b.x) * cross;
      cy += (a.y + b.y) * cross;
    }
    for (const PixelPosition& p : ring) {
      sx += p.x - o.x;
      sy += p.y - o.y;
      ++n;
    }
  }
  if (std::abs(area) > 1e-9) return {o.x + cx / (3.0 * area), o.y + cy / (3.0 * area)};
  if (n == 0) return o;
  return {o.x + sx / static_cast<double>(n), o.y + sy / static_cast<double>(n)};
}

PixelPosition MarkerPoint(const DrawingPath& path) {
  const DrawingBox box = BoxOf(path);
  // Strictly inside: a shape drawn in the page's own coordinates has their origin at a corner.
  if (box.right > box.left && box.bottom > box.top && path.originX > box.left && path.originX < box.right &&
      path.originY > box.top && path.originY < box.bottom) {
    return {path.originX, path.originY};
  }
  return ShapeCentroid(path);
}

std::optional<std::size_t> PathUnderClick(const PageDrawing& drawing, PixelPosition click,
                                          const DrawnColorAt& colorAt) {
  std::optional<std::size_t> best;
  double bestDistance = kReach;
  // The nearest path wins; of equally near ones, the one painted last, which is the one seen.
  for (std::size_t i = drawing.paths.size(); i-- > 0;) {
    PixelPosition nearest;
    const double d = PaintDistance(drawing, drawing.paths[i], click, &nearest);
    if (d < bestDistance && ShowsColor(colorAt, drawing.paths[i], nearest)) {
      best = i;
      bestDistance = d;
      if (d == 0.0) break;
    }
  }
  return best;
}

ExactFollowResult ExactFollowCurve(const PageDrawing& drawing, PixelPosition click, const DrawnColorAt& colorAt) {
  ExactFollowResult result;
  const std::optional<std::size_t> hit = PathUnderClick(drawing, click, colorAt);
  if (!hit) return result;
  const DrawingPath& clicked = drawing.paths[*hit];
  if (IsMarker(drawing, clicked)) {
    const DrawingBox box = BoxOf(clicked);
    const double side = std::max(box.right - box.left, box.bottom - box.top);
    for (const DrawingPath& p : drawing.paths) {
      if (!SameShape(clicked, p)) continue;
      const PixelPosition c = MarkerPoint(p);
      if (!p.clip.Contains(c.x, c.y, kClipSlack) || IsLegendSample(drawing, c, side)) continue;
      result.points.push_back(c);
    }
    if (!result.points.empty()) result.kind = ExactKind::kMarkers;
    return result;
  }
  for (const std::size_t i : ChainOf(drawing, *hit)) {
    std::vector<PixelPosition> part = OnCurveVertices(drawing.paths[i]);
    // A piece that continues the last one starts on its last vertex.
    if (!result.points.empty() && !part.empty() && Distance(result.points.back(), part.front()) <= 1e-3) {
      part.erase(part.begin());
    }
    result.points.insert(result.points.end(), part.begin(), part.end());
  }
  if (!result.points.empty()) result.kind = ExactKind::kLine;
  return result;
}

std::optional<PixelPosition> ExactMarkerCentre(const PageDrawing& drawing, PixelPosition click,
                                               const DrawnColorAt& colorAt) {
  const std::optional<std::size_t> hit = PathUnderClick(drawing, click, colorAt);
  if (!hit || !IsMarker(drawing, drawing.paths[*hit])) return std::nullopt;
  return MarkerPoint(drawing.paths[*hit]);
}
