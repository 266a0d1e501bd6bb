#include "analysis/axes/axes_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>

namespace {

// Grey differences from the paper: a line of the frame (a grey panel's edge counts), the ink of
// ticks, and the ink of text, which is darker still so that JPEG noise and pale grids stay out.
constexpr int kLineContrast = 16;
constexpr int kTickContrast = 50;
constexpr int kTextContrast = 80;
// A frame line spans at least this share of the picture's side.
constexpr double kFrameShare = 0.3;
// A line thicker than this is a panel's edge, not a drawn line.
constexpr int kThickestLine = 8;

int Contrast(std::uint8_t grey, std::uint8_t reference) { return std::abs(int{grey} - int{reference}); }

int Darkness(std::uint8_t grey, std::uint8_t reference) { return std::max(0, int{reference} - int{grey}); }

// One of the axes seen as rows of pixels: `along` runs beside the line, `across` away from it,
// 1 the first pixel beyond the line's outer edge; inside the frame from the inner edge.
struct AxisView {
  const GreyPicture& picture;
  const AxesFrame& frame;
  FrameAxis axis;

  int AlongFirst() const { return axis == FrameAxis::kBottom ? frame.left : frame.top; }
  int AlongLast() const { return axis == FrameAxis::kBottom ? frame.right : frame.bottom; }
  int AlongLimit() const { return axis == FrameAxis::kBottom ? picture.width : picture.height; }
  // How far the frame reaches inside, from the inner edge.
  int InsideSpan() const {
    return axis == FrameAxis::kBottom ? frame.bottomInner - frame.top : frame.right - frame.leftInner;
  }
  bool Outside(int along, int across, int& x, int& y) const {
    if (axis == FrameAxis::kBottom) {
      x = along;
      y = frame.bottom + across;
    } else {
      x = frame.left - across;
      y = along;
    }
    return x >= 0 && y >= 0 && x < picture.width && y < picture.height;
  }
  std::uint8_t OutsideGrey(int along, int across) const {
    int x = 0, y = 0;
    return Outside(along, across, x, y) ? picture.At(x, y) : frame.background;
  }
  std::uint8_t InsideGrey(int along, int across) const {
    int x = 0, y = 0;
    if (axis == FrameAxis::kBottom) {
      x = along;
      y = frame.bottomInner - across;
    } else {
      x = frame.leftInner + across;
      y = along;
    }
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return frame.panel;
    return picture.At(x, y);
  }
};

// Groups of neighbouring positions whose weight passes `threshold`, each as its centre (weighted
// over the group and one position either side) and its first and last position.
struct WeightedGroup {
  double centre;
  int first, last;
};

std::vector<WeightedGroup> Groups(const std::vector<int>& weight, int offset, int threshold, int widest) {
  std::vector<WeightedGroup> groups;
  const int n = static_cast<int>(weight.size());
  for (int i = 0; i < n;) {
    if (weight[static_cast<std::size_t>(i)] < threshold) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < n && weight[static_cast<std::size_t>(j + 1)] >= threshold) ++j;
    if (j - i + 1 <= widest) {
      double sum = 0, moment = 0;
      for (int k = std::max(0, i - 1); k <= std::min(n - 1, j + 1); ++k) {
        sum += weight[static_cast<std::size_t>(k)];
        moment += double(weight[static_cast<std::size_t>(k)]) * k;
      }
      groups.push_back({moment / sum + offset, i + offset, j + offset});
    }
    i = j + 1;
  }
  return groups;
}

struct Component {
  AxesBox box;
  int pixels = 0;
  bool cut = false;  // touches an end of the area searched: its label reaches beyond it
};

// The 8-connected components of text ink inside `area`.
std::vector<Component> TextComponents(const GreyPicture& picture, const AxesBox& area, std::uint8_t paper) {
  std::vector<Component> components;
  if (area.right < area.left || area.bottom < area.top) return components;
  const int w = area.Width(), h = area.Height();
  std::vector<std::uint8_t> state(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  auto index = [&](int x, int y) {
    return static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(w) +
           static_cast<std::size_t>(x - area.left);
  };
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      if (Darkness(picture.At(x, y), paper) > kTextContrast) state[index(x, y)] = 1;
    }
  }
  std::vector<std::pair<int, int>> stack;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      if (state[index(x, y)] != 1) continue;
      Component c{{x, y, x, y}, 0};
      stack.assign(1, {x, y});
      state[index(x, y)] = 2;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        ++c.pixels;
        c.box.left = std::min(c.box.left, px);
        c.box.right = std::max(c.box.right, px);
        c.box.top = std::min(c.box.top, py);
        c.box.bottom = std::max(c.box.bottom, py);
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < area.left || ny < area.top || nx > area.right || ny > area.bottom) continue;
            if (state[index(nx, ny)] != 1) continue;
            state[index(nx, ny)] = 2;
            stack.push_back({nx, ny});
          }
        }
      }
      components.push_back(c);
    }
  }
  (void)h;
  return components;
}

AxesBox Union(const AxesBox& a, const AxesBox& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A label from its components: a trailing run set above the line (its bottom in the upper part
// of the tallest character, and rising above it) is the raised exponent.
LabelBoxes MakeLabel(std::vector<Component> parts, FrameAxis axis) {
  std::sort(parts.begin(), parts.end(), [](const Component& a, const Component& b) { return a.box.left < b.box.left; });
  const Component& tallest = *std::max_element(parts.begin(), parts.end(), [](const Component& a, const Component& b) {
    return a.box.Height() < b.box.Height();
  });
  const AxesBox ref = tallest.box;
  const double upper = ref.top + 0.6 * ref.Height();
  std::size_t firstRaised = parts.size();
  bool rises = false;
  while (firstRaised > 1 && parts[firstRaised - 1].box.bottom < upper && parts[firstRaised - 1].box.left > ref.right) {
    --firstRaised;
    rises = rises || parts[firstRaised].box.top < ref.top - 1;
  }
  if (!rises) firstRaised = parts.size();
  LabelBoxes label;
  label.box = parts[0].box;
  label.main = parts[0].box;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    label.box = Union(label.box, parts[i].box);
    if (i < firstRaised) {
      label.main = Union(label.main, parts[i].box);
    } else {
      label.raised = label.raised ? Union(*label.raised, parts[i].box) : parts[i].box;
    }
  }
  label.centre = axis == FrameAxis::kBottom ? (label.box.left + label.box.right) / 2.0
                                            : (label.main.top + label.main.bottom) / 2.0;
  return label;
}

// A label set upright, read from the bottom up: one box, centred on its tick along the axis.
LabelBoxes MakeUprightLabel(const std::vector<Component>& parts) {
  LabelBoxes label;
  label.box = parts[0].box;
  for (const Component& c : parts) label.box = Union(label.box, c.box);
  label.main = label.box;
  label.upright = true;
  label.centre = (label.box.top + label.box.bottom) / 2.0;
  return label;
}

}  // namespace

std::uint8_t BackgroundGrey(const GreyPicture& picture) {
  // Around the edge: a grey panel may cover most of the picture, never its margins.
  std::array<std::size_t, 256> counts{};
  const int ring = std::max(1, std::min(picture.width, picture.height) / 50);
  for (int y = 0; y < picture.height; ++y) {
    const bool edgeRow = y < ring || y >= picture.height - ring;
    for (int x = 0; x < picture.width; ++x) {
      if (edgeRow || x < ring || x >= picture.width - ring) ++counts[picture.At(x, y)];
    }
  }
  return static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

namespace {

using Points = std::vector<std::pair<int, int>>;

// The turn, within +-4 degrees, that best gathers `alongRows` into rows and `alongColumns` into
// columns when undone: the sum of the squared counts of each row and column, largest when long
// lines fall into one bin each. To a hundredth of a degree.
double BestTurn(const Points& alongRows, const Points& alongColumns, int size) {
  std::vector<double> rows, columns;
  auto score = [&](double degrees) {
    const double t = std::tan(degrees * std::numbers::pi / 180.0);
    rows.assign(static_cast<std::size_t>(3 * size), 0.0);
    columns.assign(static_cast<std::size_t>(3 * size), 0.0);
    for (const auto& [x, y] : alongRows) {
      const auto r = static_cast<long>(std::lround(y + x * t)) + size;
      if (r >= 0 && r < 3 * size) rows[static_cast<std::size_t>(r)] += 1;
    }
    for (const auto& [x, y] : alongColumns) {
      const auto c = static_cast<long>(std::lround(x - y * t)) + size;
      if (c >= 0 && c < 3 * size) columns[static_cast<std::size_t>(c)] += 1;
    }
    double s = 0;
    for (double v : rows) s += v * v;
    for (double v : columns) s += v * v;
    return s;
  };
  double best = 0, bestScore = score(0);
  for (double d = -4; d <= 4.0001; d += 0.1) {
    const double s = score(d);
    if (s > bestScore) bestScore = s, best = d;
  }
  const double coarse = best;
  for (double d = coarse - 0.1; d <= coarse + 0.1001; d += 0.01) {
    const double s = score(d);
    if (s > bestScore) bestScore = s, best = d;
  }
  return best;
}

}  // namespace

double EstimateRotation(const GreyPicture& picture) {
  const std::uint8_t paper = BackgroundGrey(picture);
  // Dark ink gives the turn most precisely, from drawn lines; the edges of long lines, a grey
  // panel's among them, say whether there are such lines to give it: a plot without dark lines
  // (a grey panel) has only text and curves in its ink, whose best turn means nothing.
  Points ink, across, down;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int g = picture.At(x, y);
      if (Darkness(picture.At(x, y), paper) > kTextContrast) ink.push_back({x, y});
      if (y > 0 && std::abs(g - picture.At(x, y - 1)) > kLineContrast) across.push_back({x, y});
      if (x > 0 && std::abs(g - picture.At(x - 1, y)) > kLineContrast) down.push_back({x, y});
    }
  }
  if (ink.empty() && across.empty() && down.empty()) return 0;
  const int size = picture.width + picture.height;
  const double byEdges = BestTurn(across, down, size);
  const double byInk = BestTurn(ink, ink, size);
  const double best = std::abs(byInk - byEdges) <= 0.3 ? byInk : byEdges;
  return std::abs(best) < 0.005 ? 0.0 : best;
}

GreyPicture RotatePicture(const GreyPicture& picture, double degrees, std::uint8_t fill) {
  GreyPicture out{picture.width, picture.height, std::vector<std::uint8_t>(picture.grey.size(), fill)};
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double cx = (picture.width - 1) / 2.0, cy = (picture.height - 1) / 2.0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const double dx = x - cx, dy = y - cy;
      const double sx = cx + dx * c - dy * s, sy = cy + dx * s + dy * c;
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      if (x0 < 0 || y0 < 0 || x0 + 1 >= picture.width || y0 + 1 >= picture.height) continue;
      const double fx = sx - x0, fy = sy - y0;
      const double v = (1 - fy) * ((1 - fx) * picture.At(x0, y0) + fx * picture.At(x0 + 1, y0)) +
                       fy * ((1 - fx) * picture.At(x0, y0 + 1) + fx * picture.At(x0 + 1, y0 + 1));
      out.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
  }
  return out;
}

std::optional<AxesFrame> FindAxesFrame(const GreyPicture& picture) {
  if (picture.width < 8 || picture.height < 8) return std::nullopt;
  AxesFrame frame;
  frame.background = BackgroundGrey(picture);
  // The longest run of line ink in each row and each column, with where it starts. A run bridges
  // gaps of up to two pixels: a dashed or JPEG-worn line.
  constexpr int kBridged = 2;
  struct Run {
    int length = 0, start = 0;
  };
  struct OpenRun {
    int start = 0, last = -100;
  };
  std::vector<Run> rows(static_cast<std::size_t>(picture.height)), columns(static_cast<std::size_t>(picture.width));
  std::vector<OpenRun> open(static_cast<std::size_t>(picture.width));
  for (int y = 0; y < picture.height; ++y) {
    OpenRun current;
    for (int x = 0; x < picture.width; ++x) {
      if (Contrast(picture.At(x, y), frame.background) <= kLineContrast) continue;
      if (x - current.last - 1 > kBridged) current.start = x;
      current.last = x;
      Run& row = rows[static_cast<std::size_t>(y)];
      if (x - current.start + 1 > row.length) row = {x - current.start + 1, current.start};
      OpenRun& column = open[static_cast<std::size_t>(x)];
      if (y - column.last - 1 > kBridged) column.start = y;
      column.last = y;
      Run& best = columns[static_cast<std::size_t>(x)];
      if (y - column.start + 1 > best.length) best = {y - column.start + 1, column.start};
    }
  }
  const int longRow = static_cast<int>(kFrameShare * picture.width);
  const int longColumn = static_cast<int>(kFrameShare * picture.height);
  int bottom = picture.height - 1;
  while (bottom >= 0 && rows[static_cast<std::size_t>(bottom)].length < longRow) --bottom;
  int left = 0;
  while (left < picture.width && columns[static_cast<std::size_t>(left)].length < longColumn) ++left;
  if (bottom < 0 || left >= picture.width) return std::nullopt;
  // The line's rows (its columns for the left axis) from its outer edge in; the longest of them
  // gives its ends, as the outermost may be only an antialiased fringe.
  int inner = bottom;
  while (inner - 1 >= 0 && rows[static_cast<std::size_t>(inner - 1)].length >= longRow && bottom - inner < 64) --inner;
  int innerLeft = left;
  while (innerLeft + 1 < picture.width && columns[static_cast<std::size_t>(innerLeft + 1)].length >= longColumn &&
         innerLeft - left < 64) {
    ++innerLeft;
  }
  Run h = rows[static_cast<std::size_t>(bottom)];
  for (int y = inner; y <= std::min(bottom, inner + kThickestLine); ++y) {
    if (rows[static_cast<std::size_t>(y)].length > h.length) h = rows[static_cast<std::size_t>(y)];
  }
  Run v = columns[static_cast<std::size_t>(left)];
  for (int x = std::max(left, innerLeft - kThickestLine); x <= innerLeft; ++x) {
    if (columns[static_cast<std::size_t>(x)].length > v.length) v = columns[static_cast<std::size_t>(x)];
  }
  // The two lines meet at the origin's corner, where a tick on either may continue the other.
  const int kCornerSlack = std::max(8, std::min(picture.width, picture.height) / 40);
  if (std::abs(h.start - left) > kCornerSlack || std::abs(v.start + v.length - 1 - bottom) > kCornerSlack) {
    return std::nullopt;
  }
  frame.bottomInner = bottom - inner + 1 > kThickestLine ? bottom : inner;
  frame.leftInner = innerLeft - left + 1 > kThickestLine ? left : innerLeft;
  frame.left = left;
  frame.bottom = bottom;
  frame.right = h.start + h.length - 1;
  frame.top = v.start;
  if (frame.right - frame.leftInner < 8 || frame.bottomInner - frame.top < 8) return std::nullopt;
  // The panel is the grey seen most often inside.
  std::array<std::size_t, 256> counts{};
  for (int y = frame.top + 1; y < frame.bottomInner; ++y) {
    for (int x = frame.leftInner + 1; x < frame.right; ++x) ++counts[picture.At(x, y)];
  }
  frame.panel = static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  return frame;
}

std::vector<TickMark> FindTicks(const GreyPicture& picture, const AxesFrame& frame, FrameAxis axis) {
  const AxisView view{picture, frame, axis};
  const int first = std::max(0, view.AlongFirst() - 2);
  const int last = std::min(view.AlongLimit() - 1, view.AlongLast() + 2);
  const int n = last - first + 1;
  if (n <= 0) return {};
  // A tick darkens the three pixels next to the line, on one side.
  constexpr int kTickRows = 3;
  constexpr int kWidestTick = 5;
  const auto ticks = [&](bool outside) {
    std::vector<int> weight(static_cast<std::size_t>(n));
    for (int a = first; a <= last; ++a) {
      int least = 255;
      for (int k = 1; k <= kTickRows; ++k) {
        least = std::min(least, outside ? Darkness(view.OutsideGrey(a, k), frame.background)
                                        : Darkness(view.InsideGrey(a, k), frame.panel));
      }
      weight[static_cast<std::size_t>(a - first)] = least;
    }
    std::vector<TickMark> found;
    for (const WeightedGroup& g : Groups(weight, first, kTickContrast, kWidestTick)) {
      TickMark tick{g.centre, outside ? TickMark::Kind::kOutside : TickMark::Kind::kInside, 0};
      const int a = static_cast<int>(std::lround(g.centre));
      const int reach = outside ? 64 : view.InsideSpan();
      while (tick.length < reach) {
        const int d = outside ? Darkness(view.OutsideGrey(a, tick.length + 1), frame.background)
                              : Darkness(view.InsideGrey(a, tick.length + 1), frame.panel);
        // The neighbours too: an antialiased tick between two columns is pale in each.
        const int beside = outside ? std::max(Darkness(view.OutsideGrey(a - 1, tick.length + 1), frame.background),
                                              Darkness(view.OutsideGrey(a + 1, tick.length + 1), frame.background))
                                   : std::max(Darkness(view.InsideGrey(a - 1, tick.length + 1), frame.panel),
                                              Darkness(view.InsideGrey(a + 1, tick.length + 1), frame.panel));
        if (std::max(d, beside) < kTickContrast) break;
        ++tick.length;
      }
      found.push_back(tick);
    }
    return found;
  };
  if (auto outside = ticks(true); outside.size() >= 2) return outside;
  // Inside, the frame's side lines darken the ends like ticks: they count as ticks only beside
  // two others.
  if (auto inside = ticks(false); std::count_if(inside.begin(), inside.end(), [&](const TickMark& t) {
                                    const int side = axis == FrameAxis::kBottom ? frame.leftInner - frame.left + 2
                                                                                : frame.bottom - frame.bottomInner + 2;
                                    return t.position > view.AlongFirst() + side &&
                                           t.position < view.AlongLast() - side;
                                  }) >= 2) {
    return inside;
  }
  // Grid lines: positions where most of the frame's inside differs from the panel.
  const int span = view.InsideSpan();
  if (span < 8) return {};
  std::vector<int> weight(static_cast<std::size_t>(n));
  for (int a = first; a <= last; ++a) {
    int differing = 0, total = 0;
    for (int k = 2; k < span - 1; k += 2) {
      ++total;
      if (Contrast(view.InsideGrey(a, k), frame.panel) > 12) ++differing;
    }
    weight[static_cast<std::size_t>(a - first)] = total == 0 ? 0 : 100 * differing / total;
  }
  std::vector<TickMark> grid;
  for (const WeightedGroup& g : Groups(weight, first, 60, kWidestTick)) {
    grid.push_back({g.centre, TickMark::Kind::kGrid, span});
  }
  return grid;
}

std::vector<LabelBoxes> FindLabelBoxes(const GreyPicture& picture, const AxesFrame& frame, FrameAxis axis, int beyond) {
  // Labels stand within a quarter of the picture of their axis and overhang its ends a little.
  const int start = std::max(1, beyond + 1);
  AxesBox area;
  if (axis == FrameAxis::kBottom) {
    const int overhang = std::max(8, picture.width / 25);
    area = {std::max(0, frame.left - overhang), frame.bottom + start,
            std::min(picture.width - 1, frame.right + overhang),
            std::min(picture.height - 1, frame.bottom + start + picture.height / 4)};
  } else {
    // Below, short of the bottom axis's labels, which begin a tick and a gap below it; above, far
    // enough for a label set upright along the axis.
    const int overhang = std::max(6, picture.height / 80);
    area = {std::max(0, frame.left - start - picture.width / 3), std::max(0, frame.top - picture.height / 12),
            frame.left - start, std::min(picture.height - 1, frame.bottom + overhang)};
  }
  std::vector<Component> components;
  for (const Component& c : TextComponents(picture, area, frame.background)) {
    // Ink touching the near edge began nearer the axis: a tick or another axis's label.
    const bool near = axis == FrameAxis::kBottom ? c.box.top == area.top : c.box.right == area.right;
    // Ink cut by the ends of the area belongs to text beyond them (the other axis's labels, or a
    // label only partly inside): the label it belongs to is left out whole.
    const bool cut = axis == FrameAxis::kBottom ? (c.box.left == area.left && area.left > 0) ||
                                                      (c.box.right == area.right && area.right < picture.width - 1)
                                                : (c.box.top == area.top && area.top > 0) ||
                                                      (c.box.bottom == area.bottom && area.bottom < picture.height - 1);
    // A thin stroke standing off the line by a pixel or two is a tick drawn with a gap, or its
    // pale end.
    const bool tick =
        axis == FrameAxis::kBottom
            ? c.box.Width() <= 3 && c.box.Height() >= 2 * c.box.Width() && c.box.top - frame.bottom <= beyond + 3
            : c.box.Height() <= 3 && c.box.Width() >= 2 * c.box.Height() && frame.left - c.box.right <= beyond + 3;
    // Even a one-pixel decimal point counts: without it a label's parts would fall apart.
    if (!near && !tick) {
      components.push_back(c);
      components.back().cut = cut;
    }
  }
  if (components.empty()) return {};
  // How far from the axis a component begins and ends.
  const auto from = [&](const Component& c) {
    return axis == FrameAxis::kBottom ? c.box.top - frame.bottom : frame.left - c.box.right;
  };
  const auto to = [&](const Component& c) {
    return axis == FrameAxis::kBottom ? c.box.bottom - frame.bottom : frame.left - c.box.left;
  };
  std::sort(components.begin(), components.end(),
            [&](const Component& a, const Component& b) { return from(a) < from(b); });
  // The labels are the first band of text away from the axis; a gap of 4 pixels ends it (the gap
  // around a decimal point can be 3, the one before an axis's title is 5 or more).
  // The band is found from whole ink only; cut ink within it then joins, to leave its label out.
  std::vector<Component> cut;
  std::erase_if(components, [&](const Component& c) {
    if (c.cut) cut.push_back(c);
    return c.cut;
  });
  if (components.empty()) return {};
  const int bandStart = from(components[0]);
  int bandEnd = to(components[0]);
  std::size_t members = 1;
  while (members < components.size() && from(components[members]) <= bandEnd + 4) {
    bandEnd = std::max(bandEnd, to(components[members]));
    ++members;
  }
  components.resize(members);
  std::vector<int> sizes;
  for (const Component& c : components) sizes.push_back(axis == FrameAxis::kBottom ? c.box.Height() : c.box.Width());
  for (const Component& c : cut) {
    if (from(c) <= bandEnd && to(c) >= bandStart) components.push_back(c);
  }
  std::vector<LabelBoxes> labels;
  std::vector<Component> group;
  bool upright = false;
  const auto whole = [](const std::vector<Component>& parts) {
    return std::none_of(parts.begin(), parts.end(), [](const Component& c) { return c.cut; });
  };
  if (axis == FrameAxis::kBottom) {
    const int bandHeight = *std::max_element(sizes.begin(), sizes.end());
    const int widestGap = std::max(3, static_cast<int>(0.45 * bandHeight));
    std::sort(components.begin(), components.end(),
              [](const Component& a, const Component& b) { return a.box.left < b.box.left; });
    int reach = components[0].box.right;
    for (const Component& c : components) {
      if (!group.empty() && c.box.left - reach - 1 > widestGap) {
        if (whole(group)) labels.push_back(MakeLabel(group, axis));
        group.clear();
      }
      reach = group.empty() ? c.box.right : std::max(reach, c.box.right);
      group.push_back(c);
    }
  } else {
    // Labels set upright along the axis (R's default) have characters lying on their side, wider
    // than tall; each label is then a stack of them, else one label a line.
    std::vector<int> widths, heights;
    for (const Component& c : components) {
      if (c.cut) continue;
      widths.push_back(c.box.Width());
      heights.push_back(c.box.Height());
    }
    std::nth_element(widths.begin(), widths.begin() + static_cast<long>(widths.size() / 2), widths.end());
    std::nth_element(heights.begin(), heights.begin() + static_cast<long>(heights.size() / 2), heights.end());
    const int medianWidth = widths[widths.size() / 2], medianHeight = heights[heights.size() / 2];
    upright = 5 * medianWidth > 6 * medianHeight;
    const int widestGap = upright ? std::max(4, static_cast<int>(1.2 * medianHeight)) : 0;
    std::sort(components.begin(), components.end(),
              [](const Component& a, const Component& b) { return a.box.top < b.box.top; });
    int reach = components[0].box.bottom;
    for (const Component& c : components) {
      if (!group.empty() && c.box.top - reach - 1 > widestGap - 1) {
        if (whole(group)) labels.push_back(upright ? MakeUprightLabel(group) : MakeLabel(group, axis));
        group.clear();
      }
      reach = group.empty() ? c.box.bottom : std::max(reach, c.box.bottom);
      group.push_back(c);
    }
  }
  if (!group.empty() && whole(group)) labels.push_back(upright ? MakeUprightLabel(group) : MakeLabel(group, axis));
  // A speck on its own is no label: every label reaches half the tallest character's size.
  const auto size = [](const LabelBoxes& l) { return l.upright ? l.main.Width() : l.main.Height(); };
  int tallest = 0;
  for (const LabelBoxes& l : labels) tallest = std::max(tallest, size(l));
  std::erase_if(labels, [&](const LabelBoxes& l) { return 2 * std::max(l.main.Width(), l.main.Height()) < tallest; });
  std::sort(labels.begin(), labels.end(), [](const LabelBoxes& a, const LabelBoxes& b) { return a.centre < b.centre; });
  return labels;
}
