#include "analysis/legend_entry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace {

// Ink at least this much of the curve's colour is the curve's.
constexpr double kCore = 0.5;
// Pixels this close to the trace belong to the curve itself.
constexpr double kNearTrace = 4.0;
// A sample: a stroke 8 to 120 pixels long and at most 12 high, or a marker up to 24 pixels across.
constexpr int kStrokeShortest = 8;
constexpr int kStrokeLongest = 120;
constexpr int kStrokeThickest = 12;
constexpr int kMarkerWidest = 24;
// Dashes of one sample lie on one row with gaps of at most this many pixels.
constexpr int kDashGap = 12;
// The label starts within this many pixels of the sample and ends at a gap wider than a word's.
constexpr int kLabelReach = 30;
constexpr int kWordGap = 8;
// Glyphs are looked for this far along the sample's row and this many rows above and below it; a
// glyph is at most this wide and tall, its middle at most this far off the sample's row.
constexpr int kLabelWindow = 250;
constexpr int kLabelRows = 14;
constexpr int kGlyphWidest = 40;
constexpr int kGlyphTallest = 24;
constexpr int kGlyphOffRow = 6;
// Pieces larger than this are not a legend's.
constexpr std::size_t kLargestPiece = 4000;

// Whether a position lies near the trace, by cells of kNearTrace pixels.
class TraceCells {
 public:
  explicit TraceCells(std::span<const PixelPosition> trace) {
    for (std::size_t i = 0; i < trace.size(); ++i) {
      const PixelPosition a = trace[i];
      const PixelPosition b = trace[std::min(i + 1, trace.size() - 1)];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      const int steps = std::max(1, static_cast<int>(std::ceil(length)));
      for (int k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        cells_.insert(Key(Cell(a.x + t * (b.x - a.x)), Cell(a.y + t * (b.y - a.y))));
      }
    }
  }
  bool Near(int x, int y) const {
    const long cx = Cell(x), cy = Cell(y);
    for (long dy = -1; dy <= 1; ++dy)
      for (long dx = -1; dx <= 1; ++dx)
        if (cells_.count(Key(cx + dx, cy + dy)) != 0) return true;
    return false;
  }

 private:
  static long Cell(double v) { return static_cast<long>(std::floor(v / kNearTrace)); }
  static std::uint64_t Key(long x, long y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
  }
  std::unordered_set<std::uint64_t> cells_;
};

struct Piece {
  InkBox box;
  std::size_t pixels = 0;
  double CentreY() const { return 0.5 * (box.top + box.bottom); }
};

InkBox Union(const InkBox& a, const InkBox& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool SampleShaped(const InkBox& box) {
  const bool stroke = box.Width() >= kStrokeShortest && box.Width() <= kStrokeLongest &&
                      box.Height() <= kStrokeThickest && box.Width() >= 2 * box.Height();
  const bool marker =
      box.Width() >= 3 && box.Height() >= 3 && box.Width() <= kMarkerWidest && box.Height() <= kMarkerWidest;
  return stroke || marker;
}

// The least darkening from the background, in grey levels, that a glyph's ink has.
constexpr double kGlyphDarker = 80.0;

double Grey(CurveRgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

class Finder {
 public:
  Finder(const ColorMapView& map, const std::array<double, 256>& ink, std::span<const CurveRgb> palette)
      : map_(map), ink_(ink) {
    const bool known = map.background < palette.size();
    for (std::size_t v = 0; v < glyphInk_.size(); ++v) {
      glyphInk_[v] = v != map.background && ink[v] < kCore;
      if (known && v < palette.size())
        glyphInk_[v] = glyphInk_[v] && Grey(palette[map.background]) - Grey(palette[v]) >= kGlyphDarker;
    }
  }

  bool Core(int x, int y) const { return ink_[map_.At(x, y)] >= kCore; }
  // Ink that is not the curve's, dark enough for text (a dithered or antialiased glyph may share a
  // little of the curve's colour).
  bool Other(int x, int y) const { return glyphInk_[map_.At(x, y)]; }

  // The pieces of the curve's ink away from the trace, each 8-connected.
  std::vector<Piece> PiecesAway(const TraceCells& trace) const {
    std::vector<Piece> pieces;
    std::vector<bool> seen(static_cast<std::size_t>(map_.width) * static_cast<std::size_t>(map_.height), false);
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < map_.height; ++y) {
      for (int x = 0; x < map_.width; ++x) {
        if (seen[Index(x, y)] || !Core(x, y)) continue;
        Piece piece{{x, y, x, y}, 0};
        std::size_t nearTrace = 0;
        stack.assign(1, {x, y});
        seen[Index(x, y)] = true;
        while (!stack.empty()) {
          const auto [px, py] = stack.back();
          stack.pop_back();
          ++piece.pixels;
          if (trace.Near(px, py)) ++nearTrace;
          piece.box = Union(piece.box, {px, py, px, py});
          for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = px + dx, ny = py + dy;
              if (nx < 0 || ny < 0 || nx >= map_.width || ny >= map_.height || seen[Index(nx, ny)]) continue;
              if (!Core(nx, ny)) continue;
              seen[Index(nx, ny)] = true;
              stack.push_back({nx, ny});
            }
          }
        }
        if (nearTrace == 0 && piece.pixels <= kLargestPiece) pieces.push_back(piece);
      }
    }
    return pieces;
  }

  // The label beside `sample`: small pieces of other ink (glyphs, not lines) with their middles on
  // the sample's row, chained outwards from the sample's nearer side with gaps of at most a word's.
  std::optional<InkBox> Label(const InkBox& sample) const {
    const int centre = (sample.top + sample.bottom) / 2;
    const InkBox window{std::max(0, sample.left - kLabelWindow), std::max(0, centre - kLabelRows),
                        std::min(map_.width - 1, sample.right + kLabelWindow),
                        std::min(map_.height - 1, centre + kLabelRows)};
    std::vector<InkBox> glyphs;
    std::vector<bool> seen(static_cast<std::size_t>(window.Width()) * static_cast<std::size_t>(window.Height()), false);
    const auto at = [&](int x, int y) {
      return static_cast<std::size_t>(y - window.top) * static_cast<std::size_t>(window.Width()) +
             static_cast<std::size_t>(x - window.left);
    };
    std::vector<std::pair<int, int>> stack;
    for (int y = window.top; y <= window.bottom; ++y) {
      for (int x = window.left; x <= window.right; ++x) {
        if (seen[at(x, y)] || !Other(x, y)) continue;
        InkBox box{x, y, x, y};
        bool edge = false;
        stack.assign(1, {x, y});
        seen[at(x, y)] = true;
        while (!stack.empty()) {
          const auto [px, py] = stack.back();
          stack.pop_back();
          box = Union(box, {px, py, px, py});
          if (py == window.top || py == window.bottom || px == window.left || px == window.right) edge = true;
          for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = px + dx, ny = py + dy;
              if (nx < window.left || ny < window.top || nx > window.right || ny > window.bottom) continue;
              if (seen[at(nx, ny)] || !Other(nx, ny)) continue;
              seen[at(nx, ny)] = true;
              stack.push_back({nx, ny});
            }
          }
        }
        // Lines (a legend's border, a grid, a frame) reach the window's edge or run long.
        // The sample's own fringes touch it; a glyph stands apart.
        const bool fringe = box.right >= sample.left - 1 && box.left <= sample.right + 1 &&
                            box.bottom >= sample.top - 1 && box.top <= sample.bottom + 1;
        const bool glyph = !edge && !fringe && box.Width() <= kGlyphWidest && box.Height() <= kGlyphTallest;
        if (glyph && std::abs(0.5 * (box.top + box.bottom) - centre) <= kGlyphOffRow) glyphs.push_back(box);
      }
    }
    const auto chain = [&](int step) -> std::optional<InkBox> {
      std::optional<InkBox> label;
      int reach = kLabelReach;
      while (true) {
        // The glyph nearest beyond the chain's end (or the sample), within reach.
        const int from = label ? (step > 0 ? label->right : label->left) : (step > 0 ? sample.right : sample.left);
        const InkBox* next = nullptr;
        int nearest = reach + 1;
        for (const InkBox& g : glyphs) {
          const int gap = step > 0 ? g.left - from - 1 : from - g.right - 1;
          if (gap < -1 || gap >= nearest) continue;
          if (label && (step > 0 ? g.right <= label->right : g.left >= label->left)) continue;
          nearest = gap;
          next = &g;
        }
        if (next == nullptr) break;
        label = label ? Union(*label, *next) : *next;
        reach = kWordGap;
      }
      if (!label) return label;
      // Ink beyond the last glyph, within a word's gap on its rows, that is no glyph: letters run
      // into a border or a line, so the label goes on there, cut short, and a name cut short is a
      // wrong one. A column inked on every row of the label is the legend's edge: it ends the label.
      const int from = step > 0 ? label->right + 1 : label->left - 1;
      for (int k = 0; k < kWordGap; ++k) {
        const int x = from + step * k;
        if (x < 0 || x >= map_.width) break;
        int inked = 0;
        for (int y = label->top; y <= label->bottom; ++y) inked += Other(x, y) ? 1 : 0;
        if (inked == label->Height()) break;
        if (inked > 0) return std::nullopt;
      }
      return label;
    };
    const std::optional<InkBox> right = chain(1);
    const std::optional<InkBox> left = chain(-1);
    if (right && left) return right->left - sample.right <= sample.left - left->right ? right : left;
    return right ? right : left;
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(map_.width) + static_cast<std::size_t>(x);
  }
  const ColorMapView& map_;
  const std::array<double, 256>& ink_;
  std::array<bool, 256> glyphInk_{};
};

}  // namespace

std::optional<LegendEntry> FindLegendEntry(const ColorMapView& map, const std::array<double, 256>& ink,
                                           std::span<const PixelPosition> trace, std::span<const CurveRgb> palette) {
  if (map.rows == nullptr || map.width <= 0 || map.height <= 0 || trace.empty()) return std::nullopt;
  const Finder finder(map, ink, palette);
  std::vector<Piece> pieces = finder.PiecesAway(TraceCells(trace));
  // The dashes of one sample make one piece: on one row, each within a dash's gap of the next.
  std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.box.left < b.box.left; });
  std::vector<InkBox> samples;
  std::vector<bool> used(pieces.size(), false);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (used[i]) continue;
    InkBox box = pieces[i].box;
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      if (used[j] || std::abs(pieces[j].CentreY() - 0.5 * (box.top + box.bottom)) > 2.0) continue;
      if (pieces[j].box.left - box.right - 1 > kDashGap) continue;
      box = Union(box, pieces[j].box);
      used[j] = true;
    }
    if (SampleShaped(box)) samples.push_back(box);
  }
  std::optional<LegendEntry> found;
  for (const InkBox& sample : samples) {
    const std::optional<InkBox> label = finder.Label(sample);
    if (!label) continue;
    // Two candidates: which one is the legend's cannot be told.
    if (found) return std::nullopt;
    found = LegendEntry{sample, *label};
  }
  return found;
}
