// Follow Curve. The walk advances in short steps along its direction of travel; at each step a
// window across the direction (a few pixels along it, a search width across) gathers the curve's
// ink into a profile, and the stroke nearest the predicted position gives the centre of the
// cross-section, weighted by how much of the curve's colour each pixel holds. A profile much wider
// than the stroke is a crossing or a marker, and no ink is a gap: both are crossed straight on, up
// to the largest gap. Where the stroke stops with nothing straight ahead, it may turn a corner.

#include "analysis/follow_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <queue>
#include <unordered_map>
#include <utility>

#include "analysis/drawn_frame.h"
#include "analysis/plane_vector.h"
#include "analysis/sparse_grid.h"

namespace {

// Step along the curve between two cross-sections, pixels.
constexpr double kStep = 2.0;
// Half the length of the window along the direction of travel, pixels.
constexpr double kAlongHalf = 1.5;
// A pixel is ink of the curve when it holds at least this share of the curve's colour; paler
// pixels beside such ink (an antialiased fringe) only add their share to the centre.
constexpr double kCoreShare = 0.4;
constexpr double kFringeShare = 0.1;
// The tolerance learnt from the clicked stroke: at least this many of its pixels, and then twice
// their typical distance from the blends plus this room, never under the floor (RGB units).
constexpr std::size_t kLearnLeast = 6;
// Only pixels holding this much of the curve's colour teach it: a pale line nearby holds less.
constexpr double kLearnShare = 0.7;
constexpr int kLearnRoom = 12;
constexpr int kLearnFloor = 45;
// How far the walk may go beyond the frame, pixels.
constexpr double kFrameMargin = 3.0;
// The revisit grid's cell, pixels; a cell entered again after this much more path is a return
// onto the trace.
constexpr int kCell = 3;
constexpr double kRevisitPath = 24.0;
// Cosine between the walk and the way it ran through a cell at or below which the cell is no
// return onto the trace when the walk passes beside the line it ran along there (120 degrees).
constexpr double kRevisitOpposed = -0.5;
// Least distance across that line, pixels: nearer, the walk is running back along its own trace.
constexpr double kRevisitBeside = 0.75;
// The direction of travel is the chord over this much of the newest path, pixels.
constexpr double kChordLength = 6.0;
// Search width across the curve, beside the stroke's own width, and its bounds (profile bins).
constexpr int kSearchExtra = 5;
constexpr int kSearchMin = 6;
constexpr int kSearchMax = 30;
// Least cosine between the walk and a stroke found again after a gap (20 degrees).
constexpr double kReacquireAlignment = 0.94;
// Least cosine between a corner's new side and the way to where it was met (30 degrees).
constexpr double kCornerAlignment = 0.87;
// Fewer points than this on the way back from the click: it may have run onto the way forward.
constexpr std::size_t kTipStart = 8;
// How many points before a turn's tip may lie where both its sides are one stroke.
constexpr std::size_t kTipPoints = 12;
// How many points before a needle's tip may lie where both its sides are one stroke.
constexpr std::size_t kNeedlePoints = 32;

using plane::Dot;
using plane::Length;
using plane::Normal;
using plane::ToPosition;
using plane::ToVec;
using plane::Unit;
using plane::Vec;

// Where `p` lies on the blends of background `b` and ink `c`: its share of c, 0 when it is
// farther than `tolerance` from every blend. A colour equal to the background is no ink.
// Where `p` lies along the blends of background `b` and ink `c` (its share of c, unbounded) and
// how far it lies from the nearest blend, RGB units; a share of 0 when c is the background.
std::pair<double, double> BlendPlace(CurveRgb p, CurveRgb b, CurveRgb c) {
  const double dr = c.r - b.r, dg = c.g - b.g, db = c.b - b.b;
  const double pr = p.r - b.r, pg = p.g - b.g, pb = p.b - b.b;
  const double span = dr * dr + dg * dg + db * db;
  if (span < 1.0) return {0.0, std::numeric_limits<double>::infinity()};
  const double a = (pr * dr + pg * dg + pb * db) / span;
  const double er = pr - a * dr, eg = pg - a * dg, eb = pb - a * db;
  return {a, std::sqrt(er * er + eg * eg + eb * eb)};
}

double BlendShare(CurveRgb p, CurveRgb b, CurveRgb c, int tolerance) {
  const auto [a, off] = BlendPlace(p, b, c);
  if (off > tolerance) return 0.0;
  if (a < kFringeShare || a > 2.0) return 0.0;
  return std::min(a, 1.0);
}

// The tolerance the clicked stroke itself needs: its own pixels (and their fringes) near the
// reference lie this close to the blends of its colour, with room for the picture's noise; never
// more than the settings allow. A pale grey grid lies farther off the blends of a clean stroke
// than the stroke's own fringe, so it is no ink of it.
int LearnTolerance(const ColorMapView& map, std::span<const CurveRgb> palette, CPoint reference, int tolerance) {
  const auto known = [&](BYTE v) { return static_cast<std::size_t>(v) < palette.size(); };
  const BYTE ink = map.At(reference.x, reference.y);
  if (!known(ink) || !known(map.background)) return tolerance;
  std::vector<double> offs;
  constexpr int kRadius = 4;
  for (int y = std::max(0, reference.y - kRadius); y <= std::min(map.height - 1, reference.y + kRadius); ++y) {
    for (int x = std::max(0, reference.x - kRadius); x <= std::min(map.width - 1, reference.x + kRadius); ++x) {
      const BYTE v = map.At(x, y);
      if (v == map.background || !known(v)) continue;
      const auto [a, off] = BlendPlace(palette[v], palette[map.background], palette[ink]);
      if (a >= kLearnShare && a <= 2.0 && off <= tolerance) offs.push_back(off);
    }
  }
  if (offs.size() < kLearnLeast) return tolerance;
  std::sort(offs.begin(), offs.end());
  const double typical = offs[offs.size() * 3 / 4];
  return std::clamp(static_cast<int>(std::ceil(2.0 * typical)) + kLearnRoom, kLearnFloor, tolerance);
}

// The share of the curve's colour in every map value: 0 for background and other colours.
class InkModel {
 public:
  InkModel(std::span<const CurveRgb> palette, BYTE background, BYTE reference, int tolerance) {
    const auto known = [&](BYTE v) { return static_cast<std::size_t>(v) < palette.size(); };
    const bool byColour = known(background) && known(reference);
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<BYTE>(i);
      double share = v == reference ? 1.0 : 0.0;
      if (byColour && known(v)) share = BlendShare(palette[v], palette[background], palette[reference], tolerance);
      if (v == background) share = 0.0;
      share_[static_cast<std::size_t>(i)] = share;
    }
  }
  double Share(BYTE v) const { return share_[v]; }
  bool IsCore(BYTE v) const { return share_[v] >= kCoreShare; }

 private:
  std::array<double, 256> share_{};
};

// The parallelogram of the calibration points, widened by the margin, within the picture.
class Frame {
 public:
  Frame(const PlotFrame& frame, int width, int height) : width_(width), height_(height) {
    origin_ = ToVec(frame.origin);
    ax_ = ToVec(frame.xLimit) - origin_;
    ay_ = ToVec(frame.yLimit) - origin_;
    det_ = ax_.x * ay_.y - ax_.y * ay_.x;
    const double lx = Length(ax_), ly = Length(ay_);
    // Three calibration points on one line span no frame: the picture is the frame then.
    if (std::abs(det_) < 1.0 || lx < 1.0 || ly < 1.0) {
      det_ = 0.0;
    } else {
      marginS_ = kFrameMargin / lx;
      marginT_ = kFrameMargin / ly;
    }
  }
  bool Contains(Vec p) const {
    if (!(p.x >= -0.5 && p.y >= -0.5 && p.x <= width_ - 0.5 && p.y <= height_ - 0.5)) return false;
    if (det_ == 0.0) return true;
    const Vec r = p - origin_;
    const double s = (r.x * ay_.y - r.y * ay_.x) / det_;
    const double t = (ax_.x * r.y - ax_.y * r.x) / det_;
    return s >= -marginS_ && s <= 1.0 + marginS_ && t >= -marginT_ && t <= 1.0 + marginT_;
  }
  // The frame edge that p lies within the margin of while d runs along it (within 30 degrees):
  // the foot of p on that edge and the edge's direction.
  std::optional<std::pair<Vec, Vec>> EdgeAlong(Vec p, Vec d) const {
    if (det_ == 0.0) return std::nullopt;
    const Vec r = p - origin_;
    const double s = (r.x * ay_.y - r.y * ay_.x) / det_;
    const double t = (ax_.x * r.y - ax_.y * r.x) / det_;
    const double acrossS = std::abs(det_) / Length(ay_);  // pixels per unit of s
    const double acrossT = std::abs(det_) / Length(ax_);
    constexpr double kParallel = 0.866;
    const Vec dirY = Unit(ay_), dirX = Unit(ax_);
    for (double edge : {0.0, 1.0}) {
      if (std::abs(s - edge) * acrossS <= kFrameMargin && std::abs(Dot(d, dirY)) >= kParallel)
        return std::make_pair(origin_ + edge * ax_ + t * ay_, dirY);
      if (std::abs(t - edge) * acrossT <= kFrameMargin && std::abs(Dot(d, dirX)) >= kParallel)
        return std::make_pair(origin_ + s * ax_ + edge * ay_, dirX);
    }
    return std::nullopt;
  }
  // The frame's edges within `reach` of p: the foot of p on each and the edge's direction.
  std::vector<std::pair<Vec, Vec>> EdgesNear(Vec p, double reach) const {
    std::vector<std::pair<Vec, Vec>> edges;
    if (det_ == 0.0) return edges;
    const Vec r = p - origin_;
    const double s = (r.x * ay_.y - r.y * ay_.x) / det_;
    const double t = (ax_.x * r.y - ax_.y * r.x) / det_;
    const double acrossS = std::abs(det_) / Length(ay_);
    const double acrossT = std::abs(det_) / Length(ax_);
    for (double edge : {0.0, 1.0}) {
      if (std::abs(s - edge) * acrossS <= reach) edges.emplace_back(origin_ + edge * ax_ + t * ay_, Unit(ay_));
      if (std::abs(t - edge) * acrossT <= reach) edges.emplace_back(origin_ + s * ax_ + edge * ay_, Unit(ax_));
    }
    return edges;
  }
  // Whether p lies within the margin (and a pixel) of one of the frame's edges.
  bool NearEdge(Vec p) const {
    if (det_ == 0.0) return false;
    const Vec r = p - origin_;
    const double s = (r.x * ay_.y - r.y * ay_.x) / det_;
    const double t = (ax_.x * r.y - ax_.y * r.x) / det_;
    const double acrossS = std::abs(det_) / Length(ay_);
    const double acrossT = std::abs(det_) / Length(ax_);
    const double reach = kFrameMargin + 1.0;
    return std::min(std::abs(s), std::abs(s - 1.0)) * acrossS <= reach ||
           std::min(std::abs(t), std::abs(t - 1.0)) * acrossT <= reach;
  }
  // Position along the X axis, for ordering markers.
  double AlongX(Vec p) const { return Dot(p - origin_, ax_); }
  Vec XAxis() const { return ax_; }
  Vec YAxis() const { return ay_; }

 private:
  int width_, height_;
  Vec origin_, ax_, ay_;
  double det_ = 0.0;
  double marginS_ = 0.0, marginT_ = 0.0;
};

// Cells of the picture entered by the walks, with the signed path length at the first entry, where
// it was and the curve's forward direction there.
class RevisitGrid {
 public:
  struct Entry {
    double path = std::numeric_limits<double>::quiet_NaN();
    Vec at;
    Vec forward;
  };

  RevisitGrid(int width, int height)
      : columns_(width / kCell + 1),
        cellCount_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(height / kCell + 1)) {}
  // Whether a walk has entered the cell of p.
  bool Entered(Vec p) const {
    const std::size_t index = Index(p);
    return index < cellCount_ && cells_.Find(index) != 0;
  }
  // The entry stored for the cell of p, its path NaN when it was never entered; enters it at
  // `path` going `forward`.
  Entry Enter(Vec p, double path, Vec forward) {
    const std::size_t index = Index(p);
    if (index >= cellCount_) return {};
    if (const std::uint32_t entered = cells_.Find(index); entered != 0) return entries_[entered - 1];
    // Only the cells entered are stored, as many as the walks' points: nothing over the
    // picture's area.
    entries_.push_back({path, p, forward});
    cells_.Insert(index, static_cast<std::uint32_t>(entries_.size()));
    return {};
  }

 private:
  std::size_t Index(Vec p) const {
    const int cx = std::clamp(static_cast<int>(std::lround(p.x)), 0, std::numeric_limits<int>::max()) / kCell;
    const int cy = std::clamp(static_cast<int>(std::lround(p.y)), 0, std::numeric_limits<int>::max()) / kCell;
    return static_cast<std::size_t>(cy) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(std::min(cx, columns_ - 1));
  }

  int columns_;
  std::size_t cellCount_;
  SparseIndex cells_;  // cell index -> 1 + the index of the cell's entry
  std::vector<Entry> entries_;
};

// Pixels joined to a start through the curve's ink, in a square around it.
struct InkReach {
  int left = 0, top = 0, side = 0;
  std::vector<std::uint8_t> joined;

  bool Reaches(Vec p) const {
    const int x = static_cast<int>(std::lround(p.x)) - left, y = static_cast<int>(std::lround(p.y)) - top;
    return x >= 0 && y >= 0 && x < side && y < side &&
           joined[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)] != 0;
  }
};

struct Section {
  bool found = false;
  double offset = 0.0;  // across the direction, pixels, positive along Normal(d)
  int width = 0;        // of the stroke, in profile bins of one pixel
};

class Tracer {
 public:
  Tracer(const ColorMapView& map, const InkModel& ink) : map_(map), ink_(ink) {}

  // The cross-section at q across direction d (unit), searched `half` pixels either side; the
  // stroke nearest q, if its nearest edge lies within `accept`. Ink wider than `widest` bins round
  // q whose one edge lies where the edge of a stroke `own` bins wide centred on q would is that
  // stroke beside other ink (the other side of a narrow spike, touching it): its centre is the
  // stroke's width in from that edge.
  Section CrossSection(Vec q, Vec d, int half, double accept, int own = 0,
                       int widest = std::numeric_limits<int>::max()) const {
    constexpr int kBins = 2 * kSearchMax + 3;
    std::array<double, kBins> weight{};
    std::array<double, kBins> moment{};
    std::array<bool, kBins> core{};
    const Vec n = Normal(d);
    const double ex = kAlongHalf * std::abs(d.x) + (half + 0.5) * std::abs(n.x);
    const double ey = kAlongHalf * std::abs(d.y) + (half + 0.5) * std::abs(n.y);
    const int x0 = std::max(0, static_cast<int>(std::floor(q.x - ex)));
    const int x1 = std::min(map_.width - 1, static_cast<int>(std::ceil(q.x + ex)));
    const int y0 = std::max(0, static_cast<int>(std::floor(q.y - ey)));
    const int y1 = std::min(map_.height - 1, static_cast<int>(std::ceil(q.y + ey)));
    for (int y = y0; y <= y1; ++y) {
      const BYTE* row = map_.rows[y];
      for (int x = x0; x <= x1; ++x) {
        const double share = ink_.Share(row[x]);
        if (share == 0.0) continue;
        const Vec r{x - q.x, y - q.y};
        const double t = Dot(r, d);
        const double u = Dot(r, n);
        if (std::abs(t) > kAlongHalf || std::abs(u) > half + 0.5) continue;
        const auto bin = static_cast<std::size_t>(std::clamp(static_cast<int>(std::lround(u)) + half, 0, 2 * half));
        weight[bin] += share;
        moment[bin] += share * u;
        if (share >= kCoreShare) core[bin] = true;
      }
    }
    Section best;
    double bestDistance = accept;
    int bestFrom = 0, bestTo = 0;
    const int bins = 2 * half + 1;
    for (int b = 0; b < bins;) {
      if (!core[static_cast<std::size_t>(b)]) {
        ++b;
        continue;
      }
      int e = b;
      while (e + 1 < bins && core[static_cast<std::size_t>(e + 1)]) ++e;
      // The stroke's core, and the fringe bin on each side.
      const double distance = b - half > 0 ? b - half : (e - half < 0 ? half - e : 0.0);
      if (distance <= bestDistance) {
        double w = 0.0, m = 0.0;
        for (int i = std::max(0, b - 1); i <= std::min(bins - 1, e + 1); ++i) {
          w += weight[static_cast<std::size_t>(i)];
          m += moment[static_cast<std::size_t>(i)];
        }
        best = {true, m / w, e - b + 1};
        bestDistance = distance;
        bestFrom = b;
        bestTo = e;
      }
      b = e + 1;
    }
    if (best.found && best.width > widest && own > 0 && bestFrom <= half && bestTo >= half) {
      // The bins of a stroke `own` wide centred on q run from half - (own - 1) / 2.
      const int ownFrom = half - (own - 1) / 2, ownTo = ownFrom + own - 1;
      int from = -1;
      if (std::abs(bestFrom - ownFrom) <= 1)
        from = bestFrom;
      else if (std::abs(bestTo - ownTo) <= 1)
        from = bestTo - own + 1;
      if (from >= 0) {
        double w = 0.0, m = 0.0;
        // The fringe bin on the outer side only: the inner one is the other ink.
        const int lo = from == bestFrom ? std::max(0, from - 1) : from;
        const int hi = from == bestFrom ? from + own - 1 : std::min(bins - 1, from + own);
        for (int i = lo; i <= hi; ++i) {
          w += weight[static_cast<std::size_t>(i)];
          m += moment[static_cast<std::size_t>(i)];
        }
        if (w > 0.0) best = {true, m / w, own};
      }
    }
    return best;
  }

  // The curve's ink joined (8-neighbours) to the ink at p within `radius` of it.
  InkReach Reach(Vec p, int radius) const {
    InkReach reach;
    reach.left = static_cast<int>(std::lround(p.x)) - radius;
    reach.top = static_cast<int>(std::lround(p.y)) - radius;
    reach.side = 2 * radius + 1;
    reach.joined.assign(static_cast<std::size_t>(reach.side) * static_cast<std::size_t>(reach.side), 0);
    std::vector<std::pair<int, int>> stack;
    const auto visit = [&](int x, int y) {
      const int lx = x - reach.left, ly = y - reach.top;
      if (lx < 0 || ly < 0 || lx >= reach.side || ly >= reach.side) return;
      const std::size_t i =
          static_cast<std::size_t>(ly) * static_cast<std::size_t>(reach.side) + static_cast<std::size_t>(lx);
      if (reach.joined[i] != 0 || !IsInk({static_cast<double>(x), static_cast<double>(y)})) return;
      reach.joined[i] = 1;
      stack.emplace_back(x, y);
    };
    // From the ink at p or, on a fringe, beside it.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        visit(static_cast<int>(std::lround(p.x)) + dx, static_cast<int>(std::lround(p.y)) + dy);
    while (!stack.empty()) {
      const auto [x, y] = stack.back();
      stack.pop_back();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) visit(x + dx, y + dy);
    }
    return reach;
  }

  // Whether the pixel nearest p is drawn in another colour: neither background nor the curve's ink.
  bool OtherInk(Vec p) const {
    const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
    if (x < 0 || y < 0 || x >= map_.width || y >= map_.height) return false;
    const BYTE v = map_.At(x, y);
    return v != map_.background && ink_.Share(v) == 0.0;
  }

  // Whether the pixel nearest p is the curve's ink.
  bool IsInk(Vec p) const {
    const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
    return x >= 0 && y >= 0 && x < map_.width && y < map_.height && ink_.IsCore(map_.At(x, y));
  }

  // The share of the pixels within `reach` of p along direction d that are the curve's ink.
  double InkAlong(Vec p, Vec d, int reach) const {
    int ink = 0, all = 0;
    for (int i = -reach; i <= reach; ++i) {
      const Vec at = p + static_cast<double>(i) * d;
      const int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
      if (x < 0 || y < 0 || x >= map_.width || y >= map_.height) continue;
      ++all;
      // The edge's line may fall between two pixel rows: either counts.
      bool found = false;
      for (int k = -1; k <= 1 && !found; ++k) {
        const Vec side = at + static_cast<double>(k) * Normal(d);
        const int sx = static_cast<int>(std::lround(side.x)), sy = static_cast<int>(std::lround(side.y));
        found = sx >= 0 && sy >= 0 && sx < map_.width && sy < map_.height && ink_.IsCore(map_.At(sx, sy));
      }
      if (found) ++ink;
    }
    return all > 0 ? static_cast<double>(ink) / all : 0.0;
  }

  // The principal direction of the curve's ink within `radius` of p (unit, sign arbitrary).
  Vec LocalDirection(Vec p, int radius) const {
    double sw = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    const int cx = static_cast<int>(std::lround(p.x)), cy = static_cast<int>(std::lround(p.y));
    for (int y = std::max(0, cy - radius); y <= std::min(map_.height - 1, cy + radius); ++y) {
      for (int x = std::max(0, cx - radius); x <= std::min(map_.width - 1, cx + radius); ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
        const double w = ink_.Share(map_.At(x, y));
        if (w < kCoreShare) continue;
        sw += w;
        sx += w * x;
        sy += w * y;
        sxx += w * x * x;
        syy += w * y * y;
        sxy += w * x * y;
      }
    }
    if (sw == 0.0) return {1.0, 0.0};
    const double mx = sx / sw, my = sy / sw;
    const double cxx = sxx / sw - mx * mx, cyy = syy / sw - my * my, cxy = sxy / sw - mx * my;
    const double angle = 0.5 * std::atan2(2.0 * cxy, cxx - cyy);
    return {std::cos(angle), std::sin(angle)};
  }

 private:
  const ColorMapView& map_;
  const InkModel& ink_;
};

// The pixel whose colour the curve is. Near the click the strongest colour wins, less 100 RGB
// units a pixel of distance: a stroke beats a pale grid line under the click, and the nearer of
// two strokes wins. Beyond 3 pixels the nearest non-background pixel (up to 10 away) is taken.
// The pixel found may be a pale fringe of its stroke: the strongest colour within 2 pixels of it
// of which it is a blend with the background is the stroke's own.
std::optional<CPoint> FindReference(const ColorMapView& map, std::span<const CurveRgb> palette, CPoint click,
                                    int tolerance) {
  const auto known = [&](BYTE v) { return static_cast<std::size_t>(v) < palette.size(); };
  const auto contrast = [&](BYTE v) -> double {
    if (!known(v) || !known(map.background)) return 1.0;
    const CurveRgb p = palette[v], b = palette[map.background];
    return 1.0 + std::hypot(p.r - b.r, p.g - b.g, p.b - b.b);
  };
  std::optional<CPoint> nearest;
  double bestScore = -std::numeric_limits<double>::infinity();
  int nearestDistance = std::numeric_limits<int>::max();
  double nearestContrast = 0.0;
  for (int y = std::max(0, click.y - 10); y <= std::min(map.height - 1, click.y + 10); ++y) {
    for (int x = std::max(0, click.x - 10); x <= std::min(map.width - 1, click.x + 10); ++x) {
      const BYTE v = map.At(x, y);
      if (v == map.background) continue;
      const int distance = (x - click.x) * (x - click.x) + (y - click.y) * (y - click.y);
      if (distance > 100) continue;
      const double c = contrast(v);
      const bool close = distance <= 9;
      const double score = close ? c - 100.0 * std::sqrt(distance) : -1e9 - distance;
      if (score > bestScore || (score == bestScore && distance < nearestDistance)) {
        bestScore = score;
        nearestDistance = distance;
        nearestContrast = c;
        nearest = CPoint(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
      }
    }
  }
  if (!nearest || !known(map.background)) return nearest;
  const BYTE seen = map.At(nearest->x, nearest->y);
  if (!known(seen)) return nearest;
  CPoint best = *nearest;
  double bestContrast = nearestContrast;
  for (int y = std::max(0, nearest->y - 2); y <= std::min(map.height - 1, nearest->y + 2); ++y) {
    for (int x = std::max(0, nearest->x - 2); x <= std::min(map.width - 1, nearest->x + 2); ++x) {
      const BYTE v = map.At(x, y);
      const double c = contrast(v);
      if (c <= bestContrast || !known(v) || v == map.background) continue;
      if (BlendShare(palette[seen], palette[map.background], palette[v], tolerance) == 0.0) continue;
      bestContrast = c;
      best = CPoint(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    }
  }
  return best;
}

// A connected piece of the curve's ink (8-neighbours).
struct Blob {
  int area = 0;
  double weight = 0.0;
  Vec centre;
  int extentX = 0, extentY = 0;
  double elongation = 0.0;                      // square root of the ratio of the principal moments
  bool complete = true;                         // false when it was larger than the limit
  Vec major;                                    // the principal axis of the larger moment (unit)
  double majorMoment = 0.0, minorMoment = 0.0;  // square pixels
};

constexpr int kBlobAreaLimit = 4000;
// The longest a legend box's edge is, as a share of the frame's span along it.
constexpr double kLegendSpan = 0.8;
constexpr int kBlobExtentLimit = 64;

Blob FloodBlob(const ColorMapView& map, const InkModel& ink, int sx, int sy, PixelSet& seen, std::vector<CPoint>& stack,
               bool stopWhenLarge) {
  Blob blob;
  double sw = 0.0, mx = 0.0, my = 0.0, mxx = 0.0, myy = 0.0, mxy = 0.0;
  int left = sx, right = sx, top = sy, bottom = sy;
  stack.clear();
  seen.Insert(sx, sy);
  stack.push_back(CPoint(static_cast<std::int16_t>(sx), static_cast<std::int16_t>(sy)));
  while (!stack.empty()) {
    const CPoint p = stack.back();
    stack.pop_back();
    const double w = ink.Share(map.At(p.x, p.y));
    ++blob.area;
    sw += w;
    mx += w * p.x;
    my += w * p.y;
    mxx += w * p.x * p.x;
    myy += w * p.y * p.y;
    mxy += w * p.x * p.y;
    left = std::min(left, static_cast<int>(p.x));
    right = std::max(right, static_cast<int>(p.x));
    top = std::min(top, static_cast<int>(p.y));
    bottom = std::max(bottom, static_cast<int>(p.y));
    if (blob.area > kBlobAreaLimit || right - left > kBlobExtentLimit || bottom - top > kBlobExtentLimit) {
      blob.complete = false;
      // Too large for a marker. Only a search over the whole picture visits all of it, so that
      // no remnant of a line is later taken for a marker of its own.
      if (stopWhenLarge) break;
    }
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = p.x + dx, y = p.y + dy;
        if (x < 0 || y < 0 || x >= map.width || y >= map.height || seen.Contains(x, y)) continue;
        if (!ink.IsCore(map.At(x, y))) continue;
        seen.Insert(x, y);
        stack.push_back(CPoint(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)));
      }
    }
  }
  blob.weight = sw;
  blob.centre = {mx / sw, my / sw};
  blob.extentX = right - left + 1;
  blob.extentY = bottom - top + 1;
  const double cxx = mxx / sw - blob.centre.x * blob.centre.x;
  const double cyy = myy / sw - blob.centre.y * blob.centre.y;
  const double cxy = mxy / sw - blob.centre.x * blob.centre.y;
  const double mean = 0.5 * (cxx + cyy);
  const double spread = std::sqrt(0.25 * (cxx - cyy) * (cxx - cyy) + cxy * cxy);
  const double small = mean - spread;
  blob.elongation = small > 1e-9 ? std::sqrt((mean + spread) / small) : std::numeric_limits<double>::infinity();
  const double angle = 0.5 * std::atan2(2.0 * cxy, cxx - cyy);
  blob.major = {std::cos(angle), std::sin(angle)};
  blob.majorMoment = mean + spread;
  blob.minorMoment = small;
  return blob;
}

// A filled marker: compact, at least 4 pixels across, and filling most of its bounding box.
bool IsMarker(const Blob& blob) {
  return blob.complete && blob.extentX >= 4 && blob.extentY >= 4 && blob.elongation <= 1.6 &&
         blob.area * 2 >= blob.extentX * blob.extentY;
}

// An open marker (a circle, square or triangle drawn as its outline): compact, at least 5 pixels
// each way and near as wide as high, filling less than half its bounding box, with none of its
// ink at its centre.
bool IsOpenMarker(const Blob& blob, const ColorMapView& map, const InkModel& ink) {
  if (!blob.complete || blob.extentX < 5 || blob.extentY < 5 || blob.elongation > 1.3) return false;
  if (blob.extentX * 10 > blob.extentY * 13 || blob.extentY * 10 > blob.extentX * 13) return false;
  if (blob.area * 2 >= blob.extentX * blob.extentY) return false;
  const int x = static_cast<int>(std::lround(blob.centre.x)), y = static_cast<int>(std::lround(blob.centre.y));
  return x >= 0 && y >= 0 && x < map.width && y < map.height && !ink.IsCore(map.At(x, y));
}

// Whether a marker at `c`, `extent` pixels across, is a legend's sample: a box drawn round it and
// its label. Looking from it to each side, the first straight line across the way (at least 2.5
// markers long) is a box's edge when it lies off the frame's edges and ends well short of the
// frame's span (a grid line runs across it all); two such edges make a box.
bool InLegendBox(const ColorMapView& map, const Frame& frame, Vec c, int extent) {
  const double spanX = Length(frame.XAxis()), spanY = Length(frame.YAxis());
  if (spanX < 1.0 || spanY < 1.0) return false;
  const int cx = static_cast<int>(std::lround(c.x)), cy = static_cast<int>(std::lround(c.y));
  const auto drawn = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < map.width && y < map.height && map.At(x, y) != map.background;
  };
  const int least = (5 * extent + 1) / 2, reach = 24 * extent;
  int edges = 0;
  constexpr std::array<std::array<int, 2>, 4> kWays = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
  for (const auto& way : kWays) {
    const int wx = way[0], wy = way[1];
    // Across the way: along y when looking along x, and the other way round.
    const int ax = wy != 0 ? 1 : 0, ay = wx != 0 ? 1 : 0;
    const double span = wx != 0 ? spanY : spanX;
    for (int k = extent; k <= reach; ++k) {
      const int x = cx + k * wx, y = cy + k * wy;
      if (!drawn(x, y)) continue;
      int run = 1;
      for (int j = 1; drawn(x + j * ax, y + j * ay) && run < map.width + map.height; ++j) ++run;
      for (int j = 1; drawn(x - j * ax, y - j * ay) && run < map.width + map.height; ++j) ++run;
      if (run < least) continue;  // a glyph of the label, or a marker
      const Vec at{static_cast<double>(x), static_cast<double>(y)};
      if (!frame.NearEdge(at) && run < kLegendSpan * span) ++edges;
      break;
    }
  }
  return edges >= 2;
}

// Two markers like `reference` that touch or overlap, seen as one blob: as wide across as one and
// up to twice as long, with up to twice its area. Each disc's moment along the join is the
// single marker's moment plus the square of half their distance apart, so the distance follows.
std::optional<std::array<Vec, 2>> TouchingPair(const Blob& blob, const Blob& reference) {
  if (!blob.complete || !reference.complete) return std::nullopt;
  const double single = 0.5 * (reference.majorMoment + reference.minorMoment);
  if (single <= 0.0) return std::nullopt;
  const bool twoAreas = blob.area * 10 >= reference.area * 13 && blob.area * 10 <= reference.area * 22;
  const bool oneWide = blob.minorMoment >= 0.7 * single && blob.minorMoment <= 1.4 * single;
  const double halfApart2 = blob.majorMoment - single;
  if (!twoAreas || !oneWide || halfApart2 < 0.5 * single) return std::nullopt;
  const double halfApart = std::sqrt(halfApart2);
  return std::array<Vec, 2>{blob.centre - halfApart * blob.major, blob.centre + halfApart * blob.major};
}

// The centres of every marker like `reference` (filled or, with `open`, an outline) inside the
// frame, ordered along the X axis.
std::vector<PixelPosition> CollectMarkers(const ColorMapView& map, const InkModel& ink, const Frame& frame,
                                          const Blob& reference, bool open) {
  PixelSet seen;
  std::vector<CPoint> stack;
  std::vector<Vec> centres;
  const int referenceExtent = std::max(reference.extentX, reference.extentY);
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      if (!ink.IsCore(map.At(x, y)) || seen.Contains(x, y)) continue;
      const Blob blob = FloodBlob(map, ink, x, y, seen, stack, false);
      const int extent = std::max(blob.extentX, blob.extentY);
      if ((open ? IsOpenMarker(blob, map, ink) : IsMarker(blob)) && blob.area * 2 >= reference.area &&
          blob.area <= reference.area * 2 && extent * 4 >= referenceExtent * 3 && extent * 3 <= referenceExtent * 4 &&
          frame.Contains(blob.centre)) {
        centres.push_back(blob.centre);
      } else if (const auto pair = open ? std::nullopt : TouchingPair(blob, reference)) {
        for (Vec c : *pair)
          if (frame.Contains(c)) centres.push_back(c);
      }
    }
  }
  std::erase_if(centres, [&](Vec c) { return InLegendBox(map, frame, c, referenceExtent); });
  std::stable_sort(centres.begin(), centres.end(), [&](Vec a, Vec b) { return frame.AlongX(a) < frame.AlongX(b); });
  std::vector<PixelPosition> points;
  for (Vec c : centres) points.push_back(ToPosition(c));
  return points;
}

// Why a walk ended, and for a gap how far the ink beyond it lay.
struct WalkEnd {
  FollowStop stop = FollowStop::kNone;
  double gapPixels = 0.0;
};

// Two ways at a fork are of equal ink when they turn by this little more than each other, degrees.
constexpr double kTwoWaysDegrees = 6.0;
constexpr double kTwoWaysMost = 120.0;
// The longest a gap hidden under other ink may be, in largest gaps.
constexpr double kHiddenGaps = 3.0;
// How far beyond the largest gap the walk looks for the curve's ink going on, to tell a gap from
// the curve's end: this many largest gaps, and at least the pixels.
constexpr double kBeyondGaps = 4.0;
constexpr double kBeyondLeast = 48.0;
// The cone ahead searched for the ink beyond a gap off the straight way (cosine of its half
// angle, 40 degrees), and the least cosine between that ink's run and the way to it (45 degrees).
constexpr double kBeyondCone = 0.766;
constexpr double kBeyondAlignment = 0.707;
// Fewer pixels of the curve's ink than this beside a stroke's end, apart from the stroke walked,
// are a speck of noise, not a way on.
constexpr int kGoesOnLeast = 3;

// Whether the curve's ink lies near the end `p` of a walk apart from the strokes walked (each
// its positions in order, joined by chords): a way on that no turn found, rather than the curve's
// end. Within a few strokes' widths, and the largest gap, of p.
bool InkBesideWalked(const Tracer& tracer, const Frame& frame, Vec p, std::span<const std::vector<Vec>* const> walks,
                     int strokeWidth, double largestGap) {
  const int reach = static_cast<int>(std::ceil(std::max({12.0, 4.0 * strokeWidth + 4.0, largestGap})));
  // The stroke's own pixels (its fringe, its cap, a side met again past a turn) lie within this of
  // the chords, whichever cells its centre entered.
  const double own = 2.0 + 0.5 * strokeWidth;
  std::vector<std::pair<Vec, Vec>> chords;
  for (const std::vector<Vec>* walked : walks) {
    for (std::size_t i = 0; i < walked->size(); ++i) {
      const Vec a = (*walked)[i], b = (*walked)[std::min(i + 1, walked->size() - 1)];
      if (std::min(Length(a - p), Length(b - p)) <= reach + own + kRevisitPath) chords.emplace_back(a, b);
    }
  }
  const auto walkedNear = [&](Vec at) {
    for (const auto& [a, b] : chords) {
      const Vec ab = b - a;
      const double span = Dot(ab, ab);
      const double t = span > 0.0 ? std::clamp(Dot(at - a, ab) / span, 0.0, 1.0) : 0.0;
      if (Length(at - (a + t * ab)) <= own) return true;
    }
    return false;
  };
  int seen = 0;
  const int cx = static_cast<int>(std::lround(p.x)), cy = static_cast<int>(std::lround(p.y));
  for (int y = cy - reach; y <= cy + reach; ++y) {
    for (int x = cx - reach; x <= cx + reach; ++x) {
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > reach * reach) continue;
      const Vec at{static_cast<double>(x), static_cast<double>(y)};
      if (tracer.IsInk(at) && frame.Contains(at) && !frame.NearEdge(at) && !walkedNear(at) && ++seen >= kGoesOnLeast)
        return true;
    }
  }
  return false;
}

// One way along the curve from p0 in direction d0. The good positions after p0 in walking order;
// `closed` when it came back to p0; why it ended in `end`. `other` is the other way's positions,
// walked already.
std::vector<Vec> Walk(const Tracer& tracer, const Frame& frame, RevisitGrid& grid, Vec p0, Vec d0, int half,
                      int strokeWidth, double largestGap, double sign, std::size_t stepLimit, bool* closed,
                      WalkEnd* end, const std::vector<Vec>& other = {}) {
  std::vector<Vec> points;
  std::vector<double> paths;  // path length at each point
  std::vector<int> widths;    // of the cross-section there, profile bins
  std::vector<bool> between;  // lies between the two sides of a sharp turn: not given out
  int foundWidth = 0;         // of the cross-section the last probe found
  bool tooWide = false;       // the last probe found ink, but wider than a stroke
  const int junctionWidth = std::max(2 * strokeWidth, strokeWidth + 4);
  Vec p = p0, q = p0, d = d0;

  // The centre of the stroke across q, if there is one of the stroke's width ahead of p; after
  // `gap` without ink it must lie near the line crossed on and run the way the walk goes (the
  // next dash, not a line met across).
  const auto probe = [&](Vec at, Vec dir, double gap, bool edge = false) -> std::optional<Vec> {
    const double accept = gap == 0.0 ? half : std::min<double>(half, 2.0 + 0.25 * gap);
    // With `edge`, other ink touching the stroke (a spike's other side) leaves its edge.
    const Section s = edge ? tracer.CrossSection(at, dir, half, accept, strokeWidth, junctionWidth)
                           : tracer.CrossSection(at, dir, half, accept);
    tooWide = s.found && s.width > junctionWidth;
    if (!s.found || tooWide) return std::nullopt;
    const Vec next = at + s.offset * Normal(dir);
    if (Dot(next - p, dir) <= 0.0) return std::nullopt;
    if (gap > 0.0 && std::abs(Dot(tracer.LocalDirection(next, 4), dir)) < kReacquireAlignment) return std::nullopt;
    // Nor, after a gap, the stroke walked already (a spike's near side beside its far one).
    if (gap > 0.0 && grid.Entered(next)) return std::nullopt;
    foundWidth = s.width;
    return next;
  };
  // Whether the stroke goes on straight ahead within the largest gap: a crossing or a gap.
  const auto goesOnAhead = [&]() {
    for (double ahead = 2.0 * kStep; ahead <= largestGap + kStep; ahead += kStep) {
      const Vec at = p + ahead * d;
      if (!frame.Contains(at)) return false;
      if (probe(at, d, ahead - kStep)) return true;
    }
    return false;
  };
  // Whether `at` lies on the stroke already walked: in a cell either walk entered, or within a
  // stroke's width of this walk's newest points (near a sharp tip they lie between the sides, so
  // half a width would leave the near side's outer edge as a way on).
  const auto onTrace = [&](Vec at) {
    const double reach = 1.5 + strokeWidth;
    if (grid.Entered(at) || Length(at - p0) <= reach) return true;
    for (std::size_t i = points.size() > 24 ? points.size() - 24 : 0; i < points.size(); ++i) {
      if (Length(at - points[i]) <= reach) return true;
    }
    return false;
  };
  // Whether `at` is a pixel of the stroke walked, its fringe beside the cells its centre entered.
  const auto ofTrace = [&](Vec at) {
    if (onTrace(at)) return true;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (grid.Entered(at + Vec{static_cast<double>(dx * kCell), static_cast<double>(dy * kCell)})) return true;
    return false;
  };
  // Where the stroke turns, at a corner: the ink on a circle around p nearest the way ahead,
  // turning by 20 degrees or more, apart from the stroke walked so far. Wider circles find the
  // far side of a sharp V, whose sides lie close together near its tip.
  struct Turn {
    Vec direction;
    double radius;
    bool twoWays = false;  // another way turns as little the other way round
  };
  const auto corner = [&]() -> std::optional<Turn> {
    const double least = std::max(6.0, 2.0 * strokeWidth + 2.0);
    // Only ink joined to p without a gap turns the walk: a gap is crossed straight or not at all.
    const InkReach joined = tracer.Reach(p, static_cast<int>(std::ceil(2.0 * least)) + 1);
    for (const double radius : {least, 1.5 * least, 2.0 * least}) {
      constexpr int kDegrees = 177;
      std::optional<Turn> best;
      double bestTurn = 0.0;
      // The least turn of the ways found to each side (negative degrees first), for a fork.
      std::array<double, 2> sideTurn{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
      int runStart = 0;
      bool inRun = false;
      for (int degrees = -kDegrees; degrees <= kDegrees + 3; degrees += 3) {
        const double a = degrees * std::numbers::pi / 180.0;
        const Vec dir{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
        const Vec at = p + radius * dir;
        // The frame's edges are no corner of the curve.
        const bool ink =
            degrees <= kDegrees && frame.Contains(at) && !frame.NearEdge(at) && joined.Reaches(at) && !ofTrace(at);
        if (ink && !inRun) runStart = degrees;
        if (!ink && inRun) {
          const double middle = 0.5 * (runStart + degrees - 3);
          const double m = middle * std::numbers::pi / 180.0;
          const Vec way{d.x * std::cos(m) - d.y * std::sin(m), d.x * std::sin(m) + d.y * std::cos(m)};
          // The ink met must run the way it is met: a side leaving the corner, not a blob.
          const bool runs = std::abs(Dot(tracer.LocalDirection(p + radius * way, 4), way)) >= kCornerAlignment;
          // Beyond a right angle and more both ways may be one stroke behind, split where the
          // search ends.
          if (std::abs(middle) >= 20.0 && std::abs(middle) <= kTwoWaysMost && runs) {
            double& side = sideTurn[middle < 0.0 ? 0 : 1];
            side = std::min(side, std::abs(middle));
          }
          if (std::abs(middle) >= 20.0 && runs && (!best || std::abs(middle) < bestTurn)) {
            best = Turn{way, radius};
            bestTurn = std::abs(middle);
          }
        }
        inRun = ink;
      }
      if (best) {
        best->twoWays = std::abs(sideTurn[0] - sideTurn[1]) <= kTwoWaysDegrees;
        return best;
      }
    }
    return std::nullopt;
  };

  // Where the stroke turns back sharply (a spike of measured data): near its tip both sides lie
  // in one cross-section, so no small circle finds the far side apart from the near one. The ink
  // joined to p within `reach` pixels of it is searched by path length through the ink; where it leaves
  // that disc away from the stroke walked is the far side, and the path to it goes round the tip.
  // The result: that path's pixels from p, the last where it leaves the disc.
  const auto turnBack = [&](int reach) -> std::vector<Vec> {
    const int side = 2 * reach + 1;
    const int cx = static_cast<int>(std::lround(p.x)), cy = static_cast<int>(std::lround(p.y));
    const auto local = [&](int x, int y) {
      return static_cast<std::size_t>(y - cy + reach) * static_cast<std::size_t>(side) +
             static_cast<std::size_t>(x - cx + reach);
    };
    // The stroke walked: its newest points, whose pixels are no way on.
    const double behind = 1.5 + 0.5 * strokeWidth;
    std::vector<Vec> walked{p0};
    const double pathAtP = paths.empty() ? 0.0 : paths.back();
    for (std::size_t i = points.size(); i-- > 0 && pathAtP - paths[i] <= 4.0 * reach;) walked.push_back(points[i]);
    for (Vec o : other)
      if (Length(o - p) <= reach + behind + 1.0) walked.push_back(o);
    const auto onWalked = [&](Vec at) {
      for (Vec w : walked)
        if (Length(at - w) <= behind) return true;
      return false;
    };
    // At a trough or peak on a frame's edge the way round it runs within the edge's margin: open
    // unless an edge within the disc is drawn in the curve's colour, when the way would run along it.
    bool edgeOpen = true;
    for (const auto& [foot, along] : frame.EdgesNear(p, reach + 1.0))
      if (tracer.InkAlong(foot, along, 5) >= 0.3) edgeOpen = false;
    const auto open = [&](int x, int y) {
      const Vec at{static_cast<double>(x), static_cast<double>(y)};
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > reach * reach) return false;
      return frame.Contains(at) && (edgeOpen || !frame.NearEdge(at)) && tracer.IsInk(at);
    };
    constexpr int kUnreached = std::numeric_limits<int>::max();
    std::vector<int> cost(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), kUnreached);
    std::vector<std::size_t> from(cost.size(), 0);
    // Costs of 2 along a row or column and 3 on a diagonal: near enough to lengths in the ink.
    using Entry = std::pair<int, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (open(cx + dx, cy + dy)) {
          const std::size_t i = local(cx + dx, cy + dy);
          cost[i] = 0;
          from[i] = i;
          queue.emplace(0, i);
        }
    // The ink at the disc's rim, by the way from p to it in steps of 3 degrees from d: the least
    // costly pixel of each.
    constexpr int kBins = 120;
    std::array<std::size_t, kBins> rim{};
    std::array<int, kBins> rimCost{};
    rimCost.fill(kUnreached);
    const auto bearing = [&](Vec v) {
      const double a = std::atan2(d.x * v.y - d.y * v.x, Dot(d, v)) * 180.0 / std::numbers::pi;
      return std::clamp(static_cast<int>(std::floor((a + 180.0) / 3.0)), 0, kBins - 1);
    };
    while (!queue.empty()) {
      const auto [c, i] = queue.top();
      queue.pop();
      if (c > cost[i]) continue;
      const int x = static_cast<int>(i % static_cast<std::size_t>(side)) + cx - reach;
      const int y = static_cast<int>(i / static_cast<std::size_t>(side)) + cy - reach;
      const Vec v{static_cast<double>(x - cx), static_cast<double>(y - cy)};
      if (Length(v) >= reach - 1.5 && !onWalked({static_cast<double>(x), static_cast<double>(y)})) {
        const int b = bearing(v);
        if (c < rimCost[static_cast<std::size_t>(b)]) {
          rimCost[static_cast<std::size_t>(b)] = c;
          rim[static_cast<std::size_t>(b)] = i;
        }
      }
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || !open(x + dx, y + dy)) continue;
          const std::size_t j = local(x + dx, y + dy);
          const int next = c + (dx != 0 && dy != 0 ? 3 : 2);
          if (next < cost[j]) {
            cost[j] = next;
            from[j] = i;
            queue.emplace(next, j);
          }
        }
    }
    // Of the runs of bearings where ink leaves the disc, the one turning least that runs the way
    // it leaves and goes on: a side, not a blob or a line met across.
    std::optional<std::size_t> exit;
    int exitTurn = kUnreached;
    for (int b = 0; b < kBins;) {
      if (rimCost[static_cast<std::size_t>(b)] == kUnreached) {
        ++b;
        continue;
      }
      int e = b;
      while (e + 1 < kBins && rimCost[static_cast<std::size_t>(e + 1)] != kUnreached) ++e;
      const std::size_t i = rim[static_cast<std::size_t>((b + e) / 2)];
      const Vec at{static_cast<double>(static_cast<int>(i % static_cast<std::size_t>(side)) + cx - reach),
                   static_cast<double>(static_cast<int>(i / static_cast<std::size_t>(side)) + cy - reach)};
      const int turn = std::abs(3 * (b + e + 1) / 2 - 180);
      const Vec way = Unit(at - p);
      // The side goes on beyond the disc, apart from the stroke walked: not the rim of a marker
      // beside it.
      const auto goesOn = [&](double ahead) {
        for (double across : {0.0, -1.0, 1.0}) {
          const Vec there = at + ahead * way + across * Normal(way);
          if (tracer.IsInk(there) && !onWalked(there)) return true;
        }
        return false;
      };
      // Or bends soon after it leaves the disc: a trough just past a spike.
      const auto bendsOn = [&](double ahead) {
        for (const double degrees : {-45.0, -30.0, -15.0, 15.0, 30.0, 45.0}) {
          const double a = degrees * std::numbers::pi / 180.0;
          const Vec dir{way.x * std::cos(a) - way.y * std::sin(a), way.x * std::sin(a) + way.y * std::cos(a)};
          const Vec there = at + ahead * dir;
          if (tracer.IsInk(there) && !onWalked(there)) return true;
        }
        return false;
      };
      // A path through the start, from well beyond it, runs back along the stroke walked to its
      // part beyond the start, at a stroke's end: it goes round no tip. (From a tip near the
      // start, the far side may pass the start: the click lay between the sides.)
      const auto throughStart = [&]() {
        if (Length(p - p0) <= 0.5 * reach) return false;
        for (std::size_t k = i;; k = from[k]) {
          const Vec on{static_cast<double>(static_cast<int>(k % static_cast<std::size_t>(side)) + cx - reach),
                       static_cast<double>(static_cast<int>(k / static_cast<std::size_t>(side)) + cy - reach)};
          if (Length(on - p0) <= behind) return true;
          if (from[k] == k) return false;
        }
      };
      if (turn >= 20 && std::abs(Dot(tracer.LocalDirection(at, 4), way)) >= kCornerAlignment && turn < exitTurn &&
          goesOn(3.0) && (goesOn(6.0) || bendsOn(6.0)) && !throughStart()) {
        exit = i;
        exitTurn = turn;
      }
      b = e + 1;
    }
    std::vector<Vec> route;
    if (!exit) return route;
    for (std::size_t i = *exit;; i = from[i]) {
      route.push_back({static_cast<double>(static_cast<int>(i % static_cast<std::size_t>(side)) + cx - reach),
                       static_cast<double>(static_cast<int>(i / static_cast<std::size_t>(side)) + cy - reach)});
      if (from[i] == i) break;
    }
    std::reverse(route.begin(), route.end());
    // The points walked beside the path, bar the tip, lay where both sides were one stroke: their
    // centre lies between the two, so they are not given out.
    for (std::size_t i = points.size() > 1 ? points.size() - 1 : 0; i-- > 0 && pathAtP - paths[i] <= 2.0 * reach;) {
      for (Vec r : route) {
        if (Length(points[i] - r) <= 1.0 + 0.5 * strokeWidth) {
          between[i] = true;
          break;
        }
      }
    }
    // Where both sides are one stroke the path lies between them: only beyond the stroke walked
    // does it give positions on the far side.
    std::vector<Vec> far{route.front()};
    for (std::size_t i = 1; i < route.size(); ++i)
      if (i + 1 == route.size() || !onWalked(route[i])) far.push_back(route[i]);
    return far;
  };

  double path = 0.0, gap = 0.0;
  std::size_t turnedAt = std::numeric_limits<std::size_t>::max();
  // The chord that gives the direction starts no earlier than the last turn.
  Vec chordStart = p0;
  std::size_t firstAfterTurn = 0;
  // The points just before the last turn: near its tip both sides are one stroke, whose centre
  // lies between them, and a position found there again after the turn is that same centre.
  std::size_t mergedFrom = 0, mergedTo = 0;
  std::vector<Vec> merged;  // positions found again there after the turn
  const auto trimTip = [&]() {
    // The points just before the tip from the first where the cross-section was wider than the
    // stroke: both sides lay in it, its centre between the two; the straight line to the tip is
    // the side.
    const std::size_t tip = points.size();
    std::size_t first = tip > 1 ? tip - 1 : tip;
    for (std::size_t i = tip > kTipPoints ? tip - kTipPoints : 0; i + 1 < tip; ++i) {
      if (widths[i] > strokeWidth + 1) {
        first = i;
        break;
      }
    }
    // A needle's sides stay one stroke for longer: the points further back of that stretch (a
    // single narrower section inside it does not end it) stay walked, but are not given out.
    const auto wide = [&](std::size_t i) { return widths[i] > strokeWidth + 1; };
    if (first + 1 < tip)
      for (std::size_t i = first; i > 0 && tip - i < kNeedlePoints && (wide(i - 1) || (i > 1 && wide(i - 2))); --i)
        between[i - 1] = true;
    if (tip >= 2 && first + 1 < tip) {
      between.erase(between.begin() + static_cast<std::ptrdiff_t>(first), between.end() - 1);
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(first), points.end() - 1);
      paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(first), paths.end() - 1);
      widths.erase(widths.begin() + static_cast<std::ptrdiff_t>(first), widths.end() - 1);
      firstAfterTurn = std::min(firstAfterTurn, points.size());
    }
  };
  const auto markTurn = [&]() {
    mergedTo = points.size();
    mergedFrom = mergedTo > 24 ? mergedTo - 24 : 0;
    merged.clear();
  };
  const double mergedReach = 1.0 + 0.5 * strokeWidth;
  const auto nearMerged = [&](Vec at) {
    for (Vec m : merged)
      if (Length(at - m) <= mergedReach) return true;
    return false;
  };
  // Steps of the current gap where ink wider than the stroke lay across the way.
  int wideSteps = 0;
  double hidden = 0.0;  // of the current gap, where another colour lay over the way
  // After a gap wider than the largest: how far ahead the curve's ink goes on, if it does.
  const auto inkBeyond = [&]() -> std::optional<double> {
    const double farthest = std::max(kBeyondGaps * largestGap, kBeyondLeast);
    for (double ahead = largestGap + kStep; ahead <= farthest; ahead += kStep) {
      const Vec at = p + ahead * d;
      if (!frame.Contains(at)) break;
      // The window reaches half its length ahead of where it stands.
      // The frame's edge, or an axis drawn along it, is no curve going on.
      if (frame.NearEdge(at)) continue;
      if (const auto there = probe(at, d, ahead - kStep); there && !frame.NearEdge(*there))
        return Length(*there - p) + kAlongHalf;
    }
    // Not straight on: the nearest of the curve's ink in a cone ahead, running away from p (the
    // next dash past a bend), apart from the stroke walked.
    std::optional<double> nearest;
    const int reach = static_cast<int>(std::ceil(farthest));
    const int cx = static_cast<int>(std::lround(p.x)), cy = static_cast<int>(std::lround(p.y));
    for (int y = cy - reach; y <= cy + reach; ++y) {
      for (int x = cx - reach; x <= cx + reach; ++x) {
        const Vec at{static_cast<double>(x), static_cast<double>(y)};
        const Vec r = at - p;
        const double distance = Length(r);
        if (distance > farthest || distance <= kStep || Dot(r, d) < kBeyondCone * distance) continue;
        if (nearest && distance >= *nearest) continue;
        if (!tracer.IsInk(at) || !frame.Contains(at) || frame.NearEdge(at) || ofTrace(at)) continue;
        if (std::abs(Dot(tracer.LocalDirection(at, 4), r)) < kBeyondAlignment * distance) continue;
        nearest = distance;
      }
    }
    return nearest;
  };
  // Where the curve goes on within the largest gap of p, not straight on: the nearest of its ink
  // apart from the stroke walked that runs the way from p to it (the next dash past a bend or
  // round a spike's tip); the stroke's centre there and the way it runs.
  const auto jumpOn = [&]() -> std::optional<std::pair<Vec, Vec>> {
    const double farthest = largestGap + kStep;
    const int reach = static_cast<int>(std::ceil(farthest));
    const int cx = static_cast<int>(std::lround(p.x)), cy = static_cast<int>(std::lround(p.y));
    std::optional<Vec> nearest;
    double nearestDistance = farthest;
    for (int y = cy - reach; y <= cy + reach; ++y) {
      for (int x = cx - reach; x <= cx + reach; ++x) {
        const Vec at{static_cast<double>(x), static_cast<double>(y)};
        const double distance = Length(at - p);
        if (distance > nearestDistance || distance <= kStep) continue;
        if (!tracer.IsInk(at) || !frame.Contains(at) || frame.NearEdge(at) || ofTrace(at)) continue;
        if (std::abs(Dot(tracer.LocalDirection(at, 4), at - p)) < kBeyondAlignment * distance) continue;
        nearest = at;
        nearestDistance = distance;
      }
    }
    if (!nearest) return std::nullopt;
    Vec way = tracer.LocalDirection(*nearest, 4);
    if (Dot(way, *nearest - p) < 0.0) way = -1.0 * way;
    const Section s = tracer.CrossSection(*nearest, way, half, half);
    if (!s.found || s.width > junctionWidth) return std::nullopt;
    return std::make_pair(*nearest + s.offset * Normal(way), way);
  };
  // Whether the curve's ink lies near p apart from the stroke walked (joined to it or across a
  // gap in another way than straight on): a way on that no turn found, rather than the curve's end.
  const auto inkGoesOn = [&]() {
    const std::vector<Vec> start{p0, points.empty() ? p0 : points.front()};
    const std::array<const std::vector<Vec>*, 3> walked{&start, &points, &other};
    return InkBesideWalked(tracer, frame, p, walked, strokeWidth, largestGap);
  };
  end->stop = FollowStop::kStepLimit;
  for (std::size_t steps = 0; steps < stepLimit; ++steps) {
    q = q + kStep * d;
    std::optional<Vec> found;
    tooWide = false;
    if (frame.Contains(q)) found = probe(q, d, gap);
    const bool wideHere = tooWide;
    // Ink wider than the stroke round it along a stroke without a gap: the stroke may go on by its
    // edge beside other ink touching it.
    if (!found && wideHere && gap == 0.0) found = probe(q, d, 0.0, true);
    if (!found && gap == 0.0 && turnedAt != points.size() && !goesOnAhead()) {
      // Once per point: a corner leaves no stroke ahead, so there is nothing to keep straight.
      turnedAt = points.size();
      if (const auto turn = corner()) {
        if (turn->twoWays) {
          end->stop = FollowStop::kTwoWays;
          break;
        }
        // On from where the circle met the new side: nearer the tip both sides may lie in one
        // cross-section.
        trimTip();
        d = turn->direction;
        q = p + (turn->radius - kStep) * d;
        chordStart = p;
        firstAfterTurn = points.size();
        markTurn();
        continue;
      }
      // A needle of a spike keeps its sides within a stroke of each other for long: wider
      // discs, each searched only when the narrower found no way on.
      std::vector<Vec> route;
      for (int reach = std::max(24, 4 * junctionWidth); route.size() < 2 && reach <= 96; reach *= 2)
        route = turnBack(reach);
      if (route.size() >= 2) {
        trimTip();
        // Round the tip along the route, a point every step, then on from where it left the disc.
        double since = 0.0;
        for (std::size_t i = 1; i < route.size(); ++i) {
          since += Length(route[i] - route[i - 1]);
          if (since < kStep && i + 1 < route.size()) continue;
          path += Length(route[i] - p);
          grid.Enter(route[i], sign * path, sign * Unit(route[i] - p));
          points.push_back(route[i]);
          paths.push_back(path);
          widths.push_back(strokeWidth);
          between.push_back(false);
          p = route[i];
          since = 0.0;
        }
        const Vec out = route.back() - route[route.size() > 4 ? route.size() - 5 : 0];
        d = Unit(out);
        q = p;
        chordStart = p;
        firstAfterTurn = points.size();
        markTurn();
        continue;
      }
      // No turn: the stroke may go on beside other ink that touches it, the far side of a spike
      // too narrow for the turn searches, by its outer edge.
      if (frame.Contains(q)) found = probe(q, d, 0.0, true);
    }
    // Out of the frame in a gap, the curve may still go on past a bend (a dashed trough on the
    // frame's edge) within the largest gap.
    const bool left = !frame.Contains(q);
    if (left && (gap == 0.0 || found)) {
      end->stop = FollowStop::kFrame;
      break;
    }
    if (!found) {
      gap += kStep;
      if (wideHere) ++wideSteps;
      // Where another curve's ink lies over the way, the curve may run on hidden beneath it: only
      // the stretch without any ink counts towards the largest gap, up to a few of them in all.
      if (tracer.OtherInk(q)) hidden += kStep;
      if (gap - hidden <= largestGap && gap <= kHiddenGaps * std::max(largestGap, kStep) && !left) continue;
      // Mostly under ink, of the curve's colour but wider or of another colour: covered.
      const bool covered = 2.0 * (wideSteps * kStep + hidden) >= gap;
      const auto jump = covered ? std::nullopt : jumpOn();
      if (!jump) {
        if (left) {
          end->stop = FollowStop::kFrame;
        } else if (covered) {
          end->stop = FollowStop::kCovered;
        } else if (const auto beyond = inkBeyond()) {
          end->stop = FollowStop::kGap;
          end->gapPixels = *beyond;
        } else if (inkGoesOn()) {
          end->stop = FollowStop::kLostWay;
        } else {
          end->stop = FollowStop::kCurveEnd;
        }
        break;
      }
      // The next dash past a bend: on from it, its own way.
      found = jump->first;
      d = jump->second;
      q = *found;
      chordStart = *found;
      firstAfterTurn = points.size();
    }
    wideSteps = 0;
    hidden = 0.0;
    const Vec next = *found;
    if (!frame.Contains(next)) {
      end->stop = FollowStop::kFrame;
      break;
    }
    // Ink running along the frame's edge, drawn in the curve's colour, is the frame or an axis.
    if (const auto edge = frame.EdgeAlong(next, d); edge && tracer.InkAlong(edge->first, edge->second, 5) >= 0.7) {
      end->stop = FollowStop::kFrame;
      break;
    }
    const Vec moved = next - p;
    path += Length(moved);
    // A cell entered long before is a return onto the trace, unless the walk now runs against
    // the way it ran there beside that line: the far side of a sharp peak, beside the near one.
    const RevisitGrid::Entry stored = grid.Enter(next, sign * path, sign * d);
    const bool besideOpposed = Dot(sign * d, stored.forward) <= kRevisitOpposed &&
                               std::abs(Dot(next - stored.at, Normal(stored.forward))) > kRevisitBeside;
    if (!std::isnan(stored.path) && std::abs(sign * path - stored.path) > kRevisitPath && !besideOpposed) {
      // Round a closed curve the walk comes back to its start running the way the curve left it;
      // running against that way it has come round a tip it could not tell from its start.
      const bool atStart = Length(next - p0) <= 2.0 * kCell + kStep;
      *closed = atStart && Dot(sign * d, stored.forward) > 0.0;
      end->stop = *closed ? FollowStop::kClosed : FollowStop::kOwnTrace;
      // A step more across the way than along it, with none of the curve's ink about the end
      // apart from the strokes walked: the stroke ended, and the search across it found the
      // stroke walked beside it (a peak's side at the curve's last vertex).
      const bool across = std::abs(Dot(moved, d)) < std::abs(Dot(moved, Normal(d)));
      if (!atStart && across && !inkGoesOn()) end->stop = FollowStop::kCurveEnd;
      break;
    }
    bool beforeTurn = false;
    for (std::size_t i = mergedFrom; i < mergedTo && !beforeTurn; ++i)
      beforeTurn = Length(next - points[i]) <= 1.0 + 0.5 * strokeWidth;
    if (beforeTurn) {
      merged.push_back(next);
      p = q = next;
      gap = 0.0;
      continue;
    }
    // Clear of the turn: the points before it where both sides were one stroke go too, bar the
    // tip, so that neither side gives positions between the two.
    if (!merged.empty() && mergedTo > mergedFrom + 1) {
      std::size_t kept = mergedFrom;
      for (std::size_t i = mergedFrom; i < mergedTo; ++i) {
        if (i + 1 < mergedTo && nearMerged(points[i])) continue;
        between[kept] = between[i];
        points[kept] = points[i];
        paths[kept] = paths[i];
        widths[kept] = widths[i];
        ++kept;
      }
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(kept),
                   points.begin() + static_cast<std::ptrdiff_t>(mergedTo));
      between.erase(between.begin() + static_cast<std::ptrdiff_t>(kept),
                    between.begin() + static_cast<std::ptrdiff_t>(mergedTo));
      widths.erase(widths.begin() + static_cast<std::ptrdiff_t>(kept),
                   widths.begin() + static_cast<std::ptrdiff_t>(mergedTo));
      paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(kept),
                  paths.begin() + static_cast<std::ptrdiff_t>(mergedTo));
      firstAfterTurn = std::min(firstAfterTurn, points.size());
    }
    merged.clear();
    mergedTo = mergedFrom;
    points.push_back(next);
    paths.push_back(path);
    widths.push_back(foundWidth);
    between.push_back(false);
    p = q = next;
    gap = 0.0;
    // The chord over the newest stretch of path; until there is enough of it, the click's own
    // direction, or the turn's.
    Vec base = chordStart;
    for (std::size_t i = points.size(); i-- > firstAfterTurn;) {
      if (path - paths[i] >= kChordLength) {
        base = points[i];
        break;
      }
    }
    const Vec chord = p - base;
    if (Length(chord) >= 0.5 * kChordLength && Dot(chord, d) > 0.0) d = Unit(chord);
  }
  std::vector<Vec> given;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!between[i]) given.push_back(points[i]);
  return given;
}

// The way back from a click at the tip of a sharp turn, where straight back from it runs onto
// the forward walk's side: the ink joined to the click on a circle around it, away from the
// forward walk, turning farthest from the way the forward walk left; where on the circle and
// which way. Near the tip both sides are one stroke, so the way back starts on the circle.
std::optional<std::pair<Vec, Vec>> WayBackFromTip(const Tracer& tracer, const Frame& frame, Vec p0,
                                                  const std::vector<Vec>& forward, int strokeWidth) {
  const double reach = 1.5 + 0.5 * strokeWidth;
  // Wider circles for a needle, whose sides stay within a stroke of each other for long.
  for (const double radius : {std::max(8.0, 2.0 * strokeWidth + 4.0), 24.0, 48.0}) {
    Vec left{};
    bool leftFound = false;
    for (Vec v : forward) {
      if (Length(v - p0) >= radius) {
        left = Unit(v - p0);
        leftFound = true;
        break;
      }
    }
    if (!leftFound) return std::nullopt;
    const InkReach joined = tracer.Reach(p0, static_cast<int>(std::ceil(radius)) + 1);
    const auto walked = [&](Vec at) {
      for (Vec v : forward) {
        if (Length(v - at) <= reach) return true;
        if (Length(v - p0) > 2.0 * radius) break;
      }
      return false;
    };
    std::optional<Vec> best;
    double bestCos = 1.0;
    for (int degrees = 0; degrees < 360; degrees += 2) {
      const double a = degrees * std::numbers::pi / 180.0;
      const Vec dir{std::cos(a), std::sin(a)};
      const Vec at = p0 + radius * dir;
      if (!frame.Contains(at) || frame.NearEdge(at) || !joined.Reaches(at) || walked(at)) continue;
      if (const double c = Dot(dir, left); c < bestCos) {
        bestCos = c;
        best = dir;
      }
    }
    if (best) return std::make_pair(p0 + radius * *best, *best);
  }
  return std::nullopt;
}

}  // namespace

FollowCurveSettings ClampFollowSettings(const FollowCurveSettings& settings) {
  FollowCurveSettings s = settings;
  s.colorTolerance = std::clamp(s.colorTolerance, kFollowToleranceMin, kFollowToleranceMax);
  s.largestGap = std::clamp(s.largestGap, kFollowGapMin, kFollowGapMax);
  s.spacingPixels = std::clamp(s.spacingPixels, kFollowSpacingMin, kFollowSpacingMax);
  if (!(s.xStep > 0.0 && std::isfinite(s.xStep))) s.xStep = 1.0;
  return s;
}

namespace follow_curve_detail {

std::vector<PixelPosition> ResampleByLength(const std::vector<PixelPosition>& line, double spacing, std::size_t limit) {
  std::vector<PixelPosition> out;
  if (line.empty() || limit == 0) return out;
  out.push_back(line.front());
  double carried = 0.0;  // path since the last point given out
  for (std::size_t i = 1; i < line.size() && out.size() < limit; ++i) {
    const Vec a = ToVec(line[i - 1]), b = ToVec(line[i]);
    const double length = Length(b - a);
    double at = spacing - carried;  // along this segment
    while (at <= length && out.size() < limit) {
      out.push_back(ToPosition(a + (at / length) * (b - a)));
      at += spacing;
    }
    carried = length - (at - spacing);
  }
  // The far end too, unless the last point given out is on it.
  const Vec last = ToVec(out.back()), end = ToVec(line.back());
  if (Length(end - last) > 0.25 * spacing && out.size() < limit) out.push_back(line.back());
  return out;
}

namespace {

// The multiples of `step` that a walk from plot X `xa` to `xb` passes, as the index of the first
// and the last; the walk down counts down. False when the walk stays put or leaves the doubles.
bool MultiplesCrossed(double xa, double xb, double step, double& first, double& last) {
  if (!std::isfinite(xa) || !std::isfinite(xb) || xa == xb) return false;
  // Multiples in (xa, xb] walking up, or [xb, xa) walking down, in walking order, so that a
  // multiple on a vertex is given once whichever way the walk turns there.
  const bool up = xb > xa;
  first = up ? std::floor(xa / step) + 1.0 : std::ceil(xa / step) - 1.0;
  last = up ? std::floor(xb / step) : std::ceil(xb / step);
  return (up ? last >= first : last <= first);
}

}  // namespace

std::vector<PixelPosition> ResampleByX(const std::vector<PixelPosition>& line, double step, const PixelToPlotX& plotX,
                                       std::size_t limit) {
  std::vector<PixelPosition> out;
  if (line.empty() || !plotX || limit == 0) return out;
  double xa = plotX(line.front());
  if (std::isfinite(xa) && std::remainder(xa, step) == 0.0) out.push_back(line.front());
  for (std::size_t i = 1; i < line.size() && out.size() < limit; ++i) {
    const double xb = plotX(line[i]);
    double first = 0.0, last = 0.0;
    if (MultiplesCrossed(xa, xb, step, first, last)) {
      const Vec a = ToVec(line[i - 1]), b = ToVec(line[i]);
      const double direction = xb > xa ? 1.0 : -1.0;
      // Counted from the first, so that the walk ends even where k + 1 rounds back to k; beyond
      // the doubles' whole numbers (a step finer than the values' precision) it ends at the limit.
      const double count = std::abs(last - first);
      for (double j = 0.0; !(j > count) && out.size() < limit; j += 1.0) {
        const double k = first + direction * j;
        out.push_back(ToPosition(a + ((k * step - xa) / (xb - xa)) * (b - a)));
      }
    }
    xa = xb;
  }
  return out;
}

double CountByLength(const std::vector<PixelPosition>& line, double spacing) {
  if (line.empty()) return 0.0;
  double length = 0.0;
  for (std::size_t i = 1; i < line.size(); ++i) length += Length(ToVec(line[i]) - ToVec(line[i - 1]));
  return std::floor(length / spacing) + (line.size() > 1 ? 2.0 : 1.0);
}

double CountByX(const std::vector<PixelPosition>& line, double step, const PixelToPlotX& plotX) {
  if (line.empty() || !plotX) return 0.0;
  double xa = plotX(line.front());
  double count = std::isfinite(xa) && std::remainder(xa, step) == 0.0 ? 1.0 : 0.0;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const double xb = plotX(line[i]);
    double first = 0.0, last = 0.0;
    if (MultiplesCrossed(xa, xb, step, first, last)) {
      const double crossed = std::abs(last - first) + 1.0;
      count += std::isnan(crossed) ? std::numeric_limits<double>::infinity() : crossed;
    } else if (std::isfinite(xa) && std::isfinite(xb) && xa != xb && !std::isfinite(xb / step - xa / step)) {
      count = std::numeric_limits<double>::infinity();
    }
    xa = xb;
  }
  return count;
}

}  // namespace follow_curve_detail

namespace {

// The traced centre line, before it is resampled, in the way of increasing X, and its ends; or
// the markers, found whole.
struct CentreLine {
  std::vector<PixelPosition> line;
  FollowEnd first, last;
  bool markers = false;
};

CentreLine TraceCentreLine(const ColorMapView& map, std::span<const CurveRgb> palette, CPoint click,
                           const PlotFrame& plotFrame, const FollowCurveSettings& settings) {
  CentreLine result;
  const std::optional<CPoint> reference = FindReference(map, palette, click, settings.colorTolerance);
  if (!reference) return result;
  const InkModel ink(palette, map.background, map.At(reference->x, reference->y),
                     LearnTolerance(map, palette, *reference, settings.colorTolerance));
  // The frame as drawn: a calibration on ticks inside it must not cut the curves short.
  const Frame frame(DrawnPlotFrame(map, plotFrame), map.width, map.height);

  {
    PixelSet seen;
    std::vector<CPoint> stack;
    const Blob blob = FloodBlob(map, ink, reference->x, reference->y, seen, stack, true);
    if (const bool open = IsOpenMarker(blob, map, ink); open || IsMarker(blob)) {
      result.line = CollectMarkers(map, ink, frame, blob, open);
      result.markers = true;
      return result;
    }
  }

  const Tracer tracer(map, ink);
  const Vec s0{static_cast<double>(reference->x), static_cast<double>(reference->y)};
  Vec d0 = tracer.LocalDirection(s0, 5);
  const Section start = tracer.CrossSection(s0, d0, kSearchMax / 3, kSearchMax / 3);
  const Vec p0 = start.found ? s0 + start.offset * Normal(d0) : s0;
  const int strokeWidth = std::max(1, start.width);
  const int half = std::clamp(strokeWidth + kSearchExtra, kSearchMin, kSearchMax);
  // Forward is the way of increasing X along the axis.
  if (Dot(d0, frame.XAxis()) < 0.0) d0 = -1.0 * d0;

  RevisitGrid grid(map.width, map.height);
  grid.Enter(p0, 0.0, d0);
  const std::size_t stepLimit = 4 * (static_cast<std::size_t>(map.width) + 1) *
                                    (static_cast<std::size_t>(map.height) + 1) / static_cast<std::size_t>(kCell) +
                                16;
  bool closed = false;
  bool fromTip = false;  // the way back started on a circle round a click at a tip
  WalkEnd forwardEnd, backwardEnd;
  const std::vector<Vec> forward =
      Walk(tracer, frame, grid, p0, d0, half, strokeWidth, settings.largestGap, +1.0, stepLimit, &closed, &forwardEnd);
  std::vector<Vec> backward;
  if (!closed) {
    bool ignored = false;
    backward = Walk(tracer, frame, grid, p0, -1.0 * d0, half, strokeWidth, settings.largestGap, -1.0, stepLimit,
                    &ignored, &backwardEnd, forward);
    // Ended at once: the click may be at a tip, with both sides leaving the same way.
    if (backward.size() < kTipStart) {
      if (const auto way = WayBackFromTip(tracer, frame, p0, forward, strokeWidth)) {
        std::vector<Vec> again{way->first};
        WalkEnd againEnd;
        const std::vector<Vec> on = Walk(tracer, frame, grid, way->first, way->second, half, strokeWidth,
                                         settings.largestGap, -1.0, stepLimit, &ignored, &againEnd, forward);
        again.insert(again.end(), on.begin(), on.end());
        if (again.size() > backward.size()) {
          backward = std::move(again);
          backwardEnd = againEnd;
          fromTip = true;
        }
      }
    }
    // The way forward ended before the way back was walked: ink it took for a way on may be the
    // way back's stroke, beside a narrow turn near its end.
    if (forwardEnd.stop == FollowStop::kLostWay && !forward.empty()) {
      const std::vector<Vec> joint{backward.empty() ? p0 : backward.front(), p0, forward.front()};
      const std::array<const std::vector<Vec>*, 3> walked{&joint, &forward, &backward};
      if (!InkBesideWalked(tracer, frame, forward.back(), walked, strokeWidth, settings.largestGap))
        forwardEnd.stop = FollowStop::kCurveEnd;
    }
  } else {
    backwardEnd = forwardEnd;
  }

  std::vector<PixelPosition>& line = result.line;
  line.reserve(backward.size() + 1 + forward.size());
  for (auto it = backward.rbegin(); it != backward.rend(); ++it) line.push_back(ToPosition(*it));
  // At a tip the click and the forward walk's positions up to where it turns round the tip lie
  // between the two sides, where they are one stroke: only the tip itself is given out.
  std::size_t skip = 0;
  if (fromTip) {
    const double reach = 2.0 * Length(backward.front() - p0);
    for (std::size_t k = 0; k + 1 < forward.size() && Length(forward[k] - p0) <= reach; ++k) {
      if (Dot(forward[k + 1] - forward[k], d0) < 0.0) {
        skip = k + 1;
        break;
      }
    }
  }
  if (skip == 0) line.push_back(ToPosition(p0));
  for (std::size_t i = skip == 0 ? 0 : skip - 1; i < forward.size(); ++i) line.push_back(ToPosition(forward[i]));
  // The click's own direction may be too steep to tell the way of increasing X: the whole curve
  // tells it.
  const auto endOf = [&](const WalkEnd& walked, PixelPosition at) {
    return FollowEnd{walked.stop, at, walked.gapPixels, settings.largestGap};
  };
  result.first = endOf(backwardEnd, line.front());
  result.last = endOf(forwardEnd, line.back());
  if (!closed && line.size() > 1 && frame.AlongX(ToVec(line.back())) < frame.AlongX(ToVec(line.front()))) {
    std::reverse(line.begin(), line.end());
    std::swap(result.first, result.last);
  }
  return result;
}

// The points the settings give along a centre line, or none and the count when there are too many.
FollowCurveResult Resampled(const std::vector<PixelPosition>& line, const FollowCurveSettings& settings,
                            const PixelToPlotX& plotX) {
  FollowCurveResult result;

  // One point past the most is enough to know the trace cannot be handed back whole; how many it
  // would have is then counted, for the message.
  namespace detail = follow_curve_detail;
  const double spacing = settings.spacingPixels;
  result.points = settings.spacingByX ? detail::ResampleByX(line, settings.xStep, plotX, kFollowMaxPoints + 1)
                                      : detail::ResampleByLength(line, spacing, kFollowMaxPoints + 1);
  result.wanted = static_cast<double>(result.points.size());
  if (result.Refused()) {
    const double counted =
        settings.spacingByX ? detail::CountByX(line, settings.xStep, plotX) : detail::CountByLength(line, spacing);
    result.wanted = std::max(result.wanted, counted);
    result.points.clear();
  }
  return result;
}

}  // namespace

FollowCurveResult FollowCurveWhole(const ColorMapView& map, std::span<const CurveRgb> palette, CPoint click,
                                   const PlotFrame& plotFrame, const FollowCurveSettings& requested,
                                   const PixelToPlotX& plotX) {
  FollowCurveResult result;
  if (map.rows == nullptr || map.width <= 0 || map.height <= 0) return result;
  const FollowCurveSettings settings = ClampFollowSettings(requested);
  const CentreLine traced = TraceCentreLine(map, palette, click, plotFrame, settings);
  if (traced.markers) {
    result.points = traced.line;
    result.markers = true;
    result.wanted = static_cast<double>(result.points.size());
    if (result.Refused()) result.points.clear();
    return result;
  }
  if (traced.line.empty()) return result;
  result = Resampled(traced.line, settings, plotX);
  result.first = traced.first;
  result.last = traced.last;
  return result;
}

std::vector<PixelPosition> FollowCurve(const ColorMapView& map, std::span<const CurveRgb> palette, CPoint click,
                                       const PlotFrame& frame, const FollowCurveSettings& settings,
                                       const PixelToPlotX& plotX) {
  return FollowCurveWhole(map, palette, click, frame, settings, plotX).points;
}

std::optional<std::array<double, 256>> FollowCurveInk(const ColorMapView& map, std::span<const CurveRgb> palette,
                                                      CPoint click, const FollowCurveSettings& requested) {
  if (map.rows == nullptr || map.width <= 0 || map.height <= 0) return std::nullopt;
  const FollowCurveSettings settings = ClampFollowSettings(requested);
  const std::optional<CPoint> reference = FindReference(map, palette, click, settings.colorTolerance);
  if (!reference) return std::nullopt;
  const InkModel ink(palette, map.background, map.At(reference->x, reference->y),
                     LearnTolerance(map, palette, *reference, settings.colorTolerance));
  std::array<double, 256> shares{};
  for (std::size_t v = 0; v < shares.size(); ++v) shares[v] = ink.Share(static_cast<BYTE>(v));
  return shares;
}

namespace {

// The segments of a polyline by the square cells of the picture they pass near, for asking what
// lies within `reach` of a position at a cost that does not grow with the polyline's length.
class SegmentIndex {
 public:
  SegmentIndex(std::span<const PixelPosition> line, double reach) : line_(line), reach_(reach) {
    const std::size_t segments = line.size() > 1 ? line.size() - 1 : line.size();
    for (std::size_t i = 0; i < segments; ++i) {
      const Vec a = ToVec(line[i]), b = ToVec(line[std::min(i + 1, line.size() - 1)]);
      const long x0 = Cell(std::min(a.x, b.x) - reach), x1 = Cell(std::max(a.x, b.x) + reach);
      const long y0 = Cell(std::min(a.y, b.y) - reach), y1 = Cell(std::max(a.y, b.y) + reach);
      for (long y = y0; y <= y1; ++y)
        for (long x = x0; x <= x1; ++x) cells_[Key(x, y)].push_back(i);
    }
  }
  // Whether p lies within the reach of the polyline, or, with `points`, of one of its points.
  bool Near(Vec p, bool points) const {
    const auto found = cells_.find(Key(Cell(p.x), Cell(p.y)));
    if (found == cells_.end()) return false;
    for (const std::size_t i : found->second) {
      const Vec a = ToVec(line_[i]);
      if (Length(p - a) <= reach_) return true;
      if (i + 1 >= line_.size()) continue;
      const Vec b = ToVec(line_[i + 1]);
      if (Length(p - b) <= reach_) return true;
      if (points) continue;
      const Vec ab = b - a;
      const double span = Dot(ab, ab), along = Dot(p - a, ab);
      if (span > 0.0 && along > 0.0 && along < span && Length(p - (a + (along / span) * ab)) <= reach_) return true;
    }
    return false;
  }

 private:
  static constexpr double kSide = 8.0;
  static long Cell(double v) { return static_cast<long>(std::floor(v / kSide)); }
  static std::int64_t Key(long x, long y) {
    return static_cast<std::int64_t>(x) * 1000003 + static_cast<std::int64_t>(y);
  }

  std::span<const PixelPosition> line_;
  double reach_;
  std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
};

}  // namespace

FollowAppendResult FollowCurveAppend(const ColorMapView& map, std::span<const CurveRgb> palette, CPoint click,
                                     const PlotFrame& plotFrame, const FollowCurveSettings& requested,
                                     std::span<const PixelPosition> existing, const PixelToPlotX& plotX) {
  FollowAppendResult result;
  if (map.rows == nullptr || map.width <= 0 || map.height <= 0) return result;
  const FollowCurveSettings settings = ClampFollowSettings(requested);
  const CentreLine traced = TraceCentreLine(map, palette, click, plotFrame, settings);
  // Markers are found whole at the first click: a second adds none.
  if (traced.markers || traced.line.empty()) return result;
  result.first = traced.first;
  result.last = traced.last;
  if (existing.empty()) {
    const FollowCurveResult whole = Resampled(traced.line, settings, plotX);
    result.after = whole.points;
    result.wanted = whole.wanted;
    return result;
  }
  // The centre line beside the existing trace is taken already: where the new trace runs along
  // it, its centre lies within a pixel and a half of the old one's chords.
  constexpr double kTaken = 1.5;
  const SegmentIndex taken(existing, kTaken);
  const SegmentIndex existingPoints(existing, 1.0);
  std::vector<std::vector<PixelPosition>> runs;
  bool inRun = false;
  for (PixelPosition p : traced.line) {
    if (taken.Near(ToVec(p), false)) {
      inRun = false;
      continue;
    }
    if (!inRun) runs.emplace_back();
    runs.back().push_back(p);
    inRun = true;
  }
  const Vec front = ToVec(existing.front()), back = ToVec(existing.back());
  for (const std::vector<PixelPosition>& run : runs) {
    // A run joins the end of the existing trace it lies next to: ahead of the first point when it
    // ends nearer that than it starts near the last.
    const bool before = Length(ToVec(run.back()) - front) < Length(ToVec(run.front()) - back);
    const FollowCurveResult part = Resampled(run, settings, plotX);
    result.wanted += part.wanted;
    std::vector<PixelPosition>& to = before ? result.before : result.after;
    for (PixelPosition p : part.points)
      if (!existingPoints.Near(ToVec(p), true)) to.push_back(p);
  }
  if (result.Refused()) {
    result.before.clear();
    result.after.clear();
  }
  return result;
}

std::vector<PixelPosition> JoinAppended(std::span<const PixelPosition> existing, const FollowAppendResult& appended) {
  std::vector<PixelPosition> whole(appended.before.begin(), appended.before.end());
  whole.insert(whole.end(), existing.begin(), existing.end());
  whole.insert(whole.end(), appended.after.begin(), appended.after.end());
  return whole;
}
