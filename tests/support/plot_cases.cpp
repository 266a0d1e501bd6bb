/*
 * Draws synthetic plots whose true curve is known, so that a trace can be measured against it. A
 * lookup by name runs one entry of a table and keeps the result; the entry maps plot units to
 * pixels through a Builder, strokes them with its Painter, then reduces the picture to palette
 * indices and stores truth and click beside them. Later strokes cover earlier ones, so the drawing
 * order decides which curve is hidden at a crossing. The PlotCase methods go the other way, from
 * pixels back to axis fractions and plot values.
 */
#include "tests/support/plot_cases.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Channels run from 0 to 255 but stay fractional, so that blending and noise are rounded once, in
// Quantize.
struct Colour {
  double r = 255.0, g = 255.0, b = 255.0;
};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kBlue{0, 0, 200};
constexpr Colour kRed{200, 0, 0};
constexpr Colour kGrey{200, 200, 200};

// Applied to a value and to both axis limits alike, it lets one linear interpolation serve both
// kinds of axis. A logarithmic axis needs positive values.
double Log(double v, bool log) { return log ? std::log10(v) : v; }

// An RGB picture that strokes are composited onto.
class Painter {
 public:
  Painter(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), kWhite) {}

  // A polyline `width` pixels wide: each pixel gets the largest coverage of any segment, the
  // exact share of a pixel within the stroke when antialiased, else all or nothing by its centre.
  void Stroke(const std::vector<PixelPosition>& line, double width, Colour colour, bool antialiased) {
    // Coverage is collected for the whole polyline before anything is blended. Blending segment by
    // segment would darken the joins: two segments covering a pixel by 0.5 each would leave 0.75
    // of the ink instead of 0.5.
    std::map<std::size_t, double> coverage;
    const double half = 0.5 * width;
    // A single point counts as one segment from the point to itself, which draws a disc. For an
    // empty line the subtraction wraps round, and the loop's own test for emptiness keeps it from
    // running.
    const std::size_t segments = line.size() == 1 ? 1 : line.size() - 1;
    for (std::size_t i = 0; i < segments && !line.empty(); ++i) {
      const PixelPosition a = line[i];
      const PixelPosition b = line[std::min(i + 1, line.size() - 1)];
      // Antialiased ink reaches half a pixel beyond the stroke's edge, so the box is widened by a
      // whole pixel. The loops below clip it to the picture, and a stroke may therefore run
      // outside.
      const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1));
      const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1));
      const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1));
      const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1));
      for (int y = std::max(0, y0); y <= std::min(height_ - 1, y1); ++y) {
        for (int x = std::max(0, x0); x <= std::min(width_ - 1, x1); ++x) {
          const double d = SegmentDistance({static_cast<double>(x), static_cast<double>(y)}, a, b);
          // For a width of 1.5, `half` is 0.75: an antialiased pixel at distance 0.25 is fully
          // covered, one at 1.0 gets 0.25 and one at 1.25 nothing. Without antialiasing, the same
          // pixels count up to a distance of 0.75.
          const double c = antialiased ? std::clamp(half + 0.5 - d, 0.0, 1.0) : (d <= half ? 1.0 : 0.0);
          if (c <= 0.0) continue;
          double& kept = coverage[Index(x, y)];
          kept = std::max(kept, c);
        }
      }
    }
    for (const auto& [index, c] : coverage) {
      Colour& p = pixels_[index];
      // A quarter of the blue ink on white gives red 255 + 0.25 * (0 - 255) = 191.25 and blue 255
      // + 0.25 * (200 - 255) = 241.25.
      p = {p.r + c * (colour.r - p.r), p.g + c * (colour.g - p.g), p.b + c * (colour.b - p.b)};
    }
  }
  void Dot(PixelPosition centre, double radius, Colour colour) { Stroke({centre}, 2.0 * radius, colour, false); }
  // Scanner or JPEG noise: every channel of every pixel moved by up to `amount` either way, from a
  // fixed sequence so that the picture is the same on every run.
  void Noise(double amount) {
    std::uint32_t state = 12345;
    const auto next = [&state] {
      // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. The upper 24 bits,
      // divided by 2^24, give a value from 0 up to but not including 1, stretched to -1 up to 1.
      state = state * 1664525u + 1013904223u;
      return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    };
    // The draws follow pixel and channel order, so one more or one fewer changes the rest of the
    // picture. Clamping makes the noise one-sided at the limits: with an amount of 25, white ends
    // between 230 and 255.
    for (Colour& p : pixels_) {
      p.r = std::clamp(p.r + amount * next(), 0.0, 255.0);
      p.g = std::clamp(p.g + amount * next(), 0.0, 255.0);
      p.b = std::clamp(p.b + amount * next(), 0.0, 255.0);
    }
  }

  // The picture through `palette`: exact colours get their entry, others the nearest.
  std::vector<BYTE> Quantize(const std::vector<CurveRgb>& palette) const {
    std::vector<BYTE> values(pixels_.size());
    std::map<std::uint32_t, BYTE> cache;
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      const Colour c = pixels_[i];
      const auto r = static_cast<BYTE>(std::lround(c.r)), g = static_cast<BYTE>(std::lround(c.g)),
                 b = static_cast<BYTE>(std::lround(c.b));
      const std::uint32_t key = (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
      auto found = cache.find(key);
      if (found == cache.end()) {
        std::size_t best = 0;
        int bestDistance = 1 << 30;
        for (std::size_t k = 0; k < palette.size(); ++k) {
          const int dr = palette[k].r - r, dg = palette[k].g - g, db = palette[k].b - b;
          const int distance = dr * dr + dg * dg + db * db;
          // The strict comparison lets the first of equally near entries win, so a colour listed
          // twice keeps its lower index.
          if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
          }
        }
        found = cache.emplace(key, static_cast<BYTE>(best)).first;
      }
      values[i] = found->second;
    }
    return values;
  }

 private:
  // Clamping t to the segment gives strokes round ends and joins. Where both ends coincide t is 0,
  // and the result is the distance to that point.
  static double SegmentDistance(PixelPosition p, PixelPosition a, PixelPosition b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
  }
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }

  int width_, height_;
  std::vector<Colour> pixels_;
};

// Rounds as Quantize does, so an ink drawn at full coverage finds its palette entry exactly.
CurveRgb Rgb(Colour c) {
  return {static_cast<BYTE>(std::lround(c.r)), static_cast<BYTE>(std::lround(c.g)),
          static_cast<BYTE>(std::lround(c.b))};
}

// White, the plain inks, and `levels` blends of each ink with white for antialiased pictures.
std::vector<CurveRgb> BlendPalette(int levels) {
  std::vector<CurveRgb> palette = {Rgb(kWhite), Rgb(kBlack), Rgb(kBlue), Rgb(kRed), Rgb(kGrey)};
  for (Colour ink : {kBlack, kBlue, kRed}) {
    // Starts at 1 and stops before `levels`, as white and the full inks are already in. The size
    // is 5 + 3 * (levels - 1): 5 entries for one level, 98 for 32. Grey gets no blends.
    for (int i = 1; i < levels; ++i) {
      const double a = static_cast<double>(i) / levels;
      palette.push_back(Rgb({255 + a * (ink.r - 255), 255 + a * (ink.g - 255), 255 + a * (ink.b - 255)}));
    }
  }
  return palette;
}

// The 216 colours of a 6-level cube and 40 further greys: a common fixed 256-colour palette.
std::vector<CurveRgb> CubePalette() {
  std::vector<CurveRgb> palette = {{255, 255, 255}};
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        if (r + g + b != 15)
          palette.push_back({static_cast<BYTE>(51 * r), static_cast<BYTE>(51 * g), static_cast<BYTE>(51 * b)});
  // Greys from 6 to 240 in steps of 6. Two of them, 102 and 204, repeat greys of the cube, and
  // Quantize then takes the cube's entry.
  for (int i = 0; i < 40; ++i)
    palette.push_back({static_cast<BYTE>(6 + 6 * i), static_cast<BYTE>(6 + 6 * i), static_cast<BYTE>(6 + 6 * i)});
  return palette;
}

// A case being drawn: the frame and its axes mapping, the painter, and the curves.
struct Builder {
  PlotCase c;
  Painter painter{640, 480};
  double rotation = 0.0;  // radians, about the origin, counter-clockwise on the screen

  Builder(std::string name, double x0, double x1, double y0, double y1, bool xLog, bool yLog) {
    c.name = std::move(name);
    c.x0 = x0;
    c.x1 = x1;
    c.y0 = y0;
    c.y1 = y1;
    c.xLog = xLog;
    c.yLog = yLog;
    SetFrame();
  }
  // Call it before drawing: it moves the frame and later positions, but not strokes already
  // painted.
  void Rotate(double degrees) {
    rotation = degrees * std::numbers::pi / 180.0;
    SetFrame();
  }
  // The origin, the X limit and the Y limit, in that order. Unrotated, the plot area is 520 pixels
  // wide and 380 high.
  void SetFrame() { c.frame = {Screen(80, 420), Screen(600, 420), Screen(80, 40)}; }
  // An unrotated picture position turned about the origin.
  PixelPosition Screen(double x, double y) const {
    const double dx = x - 80.0, dy = y - 420.0;
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    // Picture rows count downwards, so the sine terms have the opposite signs to the usual
    // rotation. At 3 degrees the X limit (600, 420) rises to about (599.3, 392.8).
    return {80.0 + cs * dx + sn * dy, 420.0 - sn * dx + cs * dy};
  }
  // Interpolates between the limits, in decades on a logarithmic axis. With Y from 1 to 1000, the
  // value 10 lies a third of the way up, at row 420 - 380 / 3, or about 293.3.
  // PlotCase::PixelToPlot is the inverse.
  PixelPosition Pixel(double x, double y) const {
    const double s = (Log(x, c.xLog) - Log(c.x0, c.xLog)) / (Log(c.x1, c.xLog) - Log(c.x0, c.xLog));
    const double t = (Log(y, c.yLog) - Log(c.y0, c.yLog)) / (Log(c.y1, c.yLog) - Log(c.y0, c.yLog));
    return Screen(80.0 + 520.0 * s, 420.0 - 380.0 * t);
  }
  // The frame in black with ticks outside it, a grey grid when asked.
  void DrawFrame(bool grid) {
    if (grid) {
      for (int i = 1; i < 10; ++i) painter.Stroke({Screen(80 + 52 * i, 40), Screen(80 + 52 * i, 420)}, 1, kGrey, false);
      for (int i = 1; i < 10; ++i) painter.Stroke({Screen(80, 40 + 38 * i), Screen(600, 40 + 38 * i)}, 1, kGrey, false);
    }
    painter.Stroke({Screen(80, 40), Screen(600, 40), Screen(600, 420), Screen(80, 420), Screen(80, 40)}, 1, kBlack,
                   false);
    for (int i = 0; i <= 10; ++i)
      painter.Stroke({Screen(80 + 52 * i, 420), Screen(80 + 52 * i, 426)}, 1, kBlack, false);
    for (int i = 0; i <= 10; ++i) painter.Stroke({Screen(74, 40 + 38 * i), Screen(80, 40 + 38 * i)}, 1, kBlack, false);
  }
  // The curve y = f(x) for x from xa to xb (in plot units), sampled densely in pixels.
  std::vector<PixelPosition> Curve(const std::function<double(double)>& f, double xa, double xb) const {
    std::vector<PixelPosition> line;
    constexpr int kSamples = 4000;
    for (int i = 0; i <= kSamples; ++i) {
      // Steps evenly along the axis as drawn, so on a logarithmic axis the samples are spaced by
      // ratio and do not thin out at the low end. Both `xa` and `xb` are sampled.
      double u = Log(xa, c.xLog) + (Log(xb, c.xLog) - Log(xa, c.xLog)) * i / kSamples;
      const double x = c.xLog ? std::pow(10.0, u) : u;
      line.push_back(Pixel(x, f(x)));
    }
    return line;
  }
  // The polyline cut into dashes of `on` pixels with `off` between.
  static std::vector<std::vector<PixelPosition>> Dashes(const std::vector<PixelPosition>& line, double on, double off) {
    // The line must not be empty, as its first point opens the first dash. The last dash may come
    // back empty when the line ends in a gap, so callers check before stroking or indexing.
    std::vector<std::vector<PixelPosition>> dashes(1);
    double along = 0.0;
    dashes.back().push_back(line.front());
    for (std::size_t i = 1; i < line.size(); ++i) {
      along += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
      // With 8 on and 6 off the pattern repeats every 14 pixels: a path length of 5 draws, 10
      // falls in the gap and 15 draws again.
      const bool drawing = std::fmod(along, on + off) < on;
      if (drawing) {
        // A new dash borrows the point before it, so that it starts with a segment and not with a
        // lone point.
        if (dashes.back().empty() && i > 0) dashes.back().push_back(line[i - 1]);
        dashes.back().push_back(line[i]);
      } else if (!dashes.back().empty()) {
        // Opens one empty dash at the start of a gap; the test above keeps the rest of the gap
        // from adding more.
        dashes.emplace_back();
      }
    }
    return dashes;
  }
  // Comes last, after every stroke and any noise, because it turns the painted picture into
  // indices at this moment. The caller gets a copy and sets `markers` or `closed` on that.
  PlotCase Finish(const std::vector<CurveRgb>& palette, std::vector<PixelPosition> truth, PixelPosition clickAt) {
    c.palette = palette;
    c.values = painter.Quantize(palette);
    c.truth = std::move(truth);
    c.click =
        CPoint(static_cast<std::int16_t>(std::lround(clickAt.x)), static_cast<std::int16_t>(std::lround(clickAt.y)));
    return c;
  }
};

PixelPosition Offset(PixelPosition p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

// Takes the builder by value, already rotated if need be, and draws the frame before the curve so
// that the curve lies on top. The drawn line is also the truth.
PlotCase FunctionCase(const std::string& name, Builder b, const std::function<double(double)>& f, double xa, double xb,
                      double xClick, Colour colour, double width, bool antialiased, bool grid = false) {
  b.DrawFrame(grid);
  const std::vector<PixelPosition> truth = b.Curve(f, xa, xb);
  b.painter.Stroke(truth, width, colour, antialiased);
  (void)name;
  // Plain inks suffice without antialiasing; the blends are there for edge pixels. The click is
  // moved one pixel right and two down, so the trace has to find the curve from beside its centre
  // line.
  return b.Finish(antialiased ? BlendPalette(32) : BlendPalette(1), truth, Offset(b.Pixel(xClick, f(xClick)), 1, 2));
}

// Between X 0 and 10 this rises to about 85 near 2.8 and dips to about 35 near 7.7, so it stays
// inside a Y axis from 0 to 100.
double Wave(double x) { return 50.0 + 30.0 * std::sin(0.6 * x) + 2.0 * x; }

// Measured data with needle spikes: the line turns back by 160 to 170 degrees at each peak and
// trough; clicked on the line at plot X `xClick` (5.4 is a peak's tip).
PlotCase SpikesCase(const std::string& name, double xClick) {
  Builder b(name, 0, 10, 0, 100, false, false);
  b.DrawFrame(false);
  // The corners repeat 40, 70, 10, one every 0.4 in X from 0.2. X 5.4 is corner 13 and a peak of
  // 70; X 5.2 lies halfway up to it, at 55.
  const auto value = [](int i) { return i % 3 == 1 ? 70.0 : (i % 3 == 2 ? 10.0 : 40.0); };
  const auto f = [&](double x) {
    const double u = (x - 0.2) / 0.4;
    // The clamp keeps i + 1 a valid corner: at X 9.8, `u` is about 24, and the value comes from
    // the end of segment 23.
    const int i = std::clamp(static_cast<int>(std::floor(u)), 0, 23);
    return value(i) + (u - i) * (value(i + 1) - value(i));
  };
  std::vector<PixelPosition> corners;
  for (int i = 0; i <= 24; ++i) corners.push_back(b.Pixel(0.2 + 0.4 * i, value(i)));
  b.painter.Stroke(corners, 2, kBlue, true);
  // The stroke uses the corners themselves, while the truth is the same line sampled densely.
  std::vector<PixelPosition> dense = b.Curve(f, 0.2, 9.8);
  return b.Finish(BlendPalette(32), dense, b.Pixel(xClick, f(xClick)));
}

// Two curves crossing three times; the red one is drawn over the blue one.
PlotCase CrossingCase(const std::string& name, bool clickRed, bool antialiased) {
  Builder b(name, 0, 10, 0, 100, false, false);
  b.DrawFrame(false);
  const auto blue = [](double x) { return 50.0 + 30.0 * std::sin(0.9 * x); };
  const auto red = [](double x) { return 50.0 + 30.0 * std::cos(0.9 * x); };
  const std::vector<PixelPosition> blueLine = b.Curve(blue, 0.3, 9.7);
  const std::vector<PixelPosition> redLine = b.Curve(red, 0.3, 9.7);
  // Blue goes first so that red covers it where they cross. Following blue means bridging those
  // breaks, following red does not.
  b.painter.Stroke(blueLine, 1.5, kBlue, antialiased);
  b.painter.Stroke(redLine, 1.5, kRed, antialiased);
  // Here the curves lie about 160 pixels apart, near 73 and 31 in Y, so the click cannot be taken
  // for the other one.
  const double xClick = 2.5;
  const PixelPosition at = clickRed ? b.Pixel(xClick, red(xClick)) : b.Pixel(xClick, blue(xClick));
  return b.Finish(antialiased ? BlendPalette(32) : BlendPalette(1), clickRed ? redLine : blueLine, Offset(at, 0, 1));
}

}  // namespace

// Solves p - origin = s * X axis + t * Y axis by determinants, which holds for a rotated frame
// too; the axes must not be parallel. In the unrotated frame, (340, 230) is 260 right of and 190
// above the origin, which gives (0.5, 0.5).
PixelPosition PlotCase::AxisFraction(PixelPosition p) const {
  const double ax = frame.xLimit.x - frame.origin.x, ay = frame.xLimit.y - frame.origin.y;
  const double bx = frame.yLimit.x - frame.origin.x, by = frame.yLimit.y - frame.origin.y;
  const double det = ax * by - ay * bx;
  const double rx = p.x - frame.origin.x, ry = p.y - frame.origin.y;
  return {(rx * by - ry * bx) / det, (ax * ry - ay * rx) / det};
}

// Interpolates in decades where the axis is logarithmic and raises 10 to the result: a Y fraction
// of one third on an axis from 1 to 1000 gives 10.
PixelPosition PlotCase::PixelToPlot(PixelPosition p) const {
  const PixelPosition f = AxisFraction(p);
  const double u = Log(x0, xLog) + f.x * (Log(x1, xLog) - Log(x0, xLog));
  const double v = Log(y0, yLog) + f.y * (Log(y1, yLog) - Log(y0, yLog));
  return {xLog ? std::pow(10.0, u) : u, yLog ? std::pow(10.0, v) : v};
}

// The pointers lead into this case's own `values`, so they are void once that vector is changed or
// destroyed.
std::vector<const BYTE*> PlotCase::Rows() const {
  std::vector<const BYTE*> rows;
  for (int y = 0; y < height; ++y) rows.push_back(values.data() + static_cast<std::size_t>(y * width));
  return rows;
}

// The view keeps a pointer to `rows`, so the caller's vector must outlive it.
ColorMapView PlotCase::View(const std::vector<const BYTE*>& rows) const {
  // The background is the most frequent value, as the colour map's is.
  std::vector<std::size_t> counts(256, 0);
  for (BYTE v : values) ++counts[v];
  // On a tie the lower value wins, as max_element returns the first maximum.
  const auto background = static_cast<BYTE>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  return {width, height, rows.data(), background};
}

namespace {

// Each case by its name, drawn only when asked for: a test process that runs one case draws one.
struct NamedCase {
  const char* name;
  PlotCase (*make)();
};

// Built on the first call and kept. The order here is the order in which PlotCaseNames lists the
// cases.
const std::vector<NamedCase>& CaseTable() {
  static const std::vector<NamedCase> table = {
      {"linear",
       [] {
         // Runs the full X range, so the black curve meets the black frame at both ends.
         return FunctionCase("linear", Builder("linear", 0, 10, 0, 100, false, false), Wave, 0.0, 10.0, 3.0, kBlack, 1,
                             false);
       }},
      {"log_y",
       [] {
         // An exponential is a straight line on a logarithmic Y axis. From X 0.5 to 9.5 it climbs
         // from about 2.7 to 598, within the axis.
         return FunctionCase(
             "log_y", Builder("log_y", 0, 10, 1, 1000, false, true), [](double x) { return 2.0 * std::exp(0.6 * x); },
             0.5, 9.5, 4.0, kBlue, 1, false);
       }},
      {"log_log",
       [] {
         // A power law is straight when both axes are logarithmic; it runs from about 0.33 to 702.
         return FunctionCase(
             "log_log", Builder("log_log", 1, 1000, 0.1, 1000, true, true),
             [](double x) { return 0.2 * std::pow(x, 1.2); }, 1.5, 900, 30, kRed, 1, false);
       }},
      {"markers",
       [] {
         Builder b("markers", 0, 10, 0, 100, false, false);
         b.DrawFrame(false);
         std::vector<PixelPosition> centres;
         // Markers stand half a unit apart in X, which is 26 pixels. Their centres, not a line
         // through them, are the truth.
         for (int i = 0; i < 20; ++i) {
           const double x = 0.25 + 0.5 * i;
           centres.push_back(b.Pixel(x, Wave(x)));
           b.painter.Dot(centres.back(), 4.0, kBlue);
         }
         // The click lies about 2.2 pixels from the centre, inside the disc of radius 4.
         PlotCase c = b.Finish(BlendPalette(1), centres, Offset(centres[5], 2, -1));
         c.markers = true;
         return c;
       }},
      {"touching_markers",
       [] {
         // Filled markers where two measurements lie close: the pairs' discs touch or overlap.
         Builder b("touching_markers", 0, 10, 0, 100, false, false);
         b.DrawFrame(false);
         std::vector<PixelPosition> centres;
         for (int i = 0; i < 20; ++i) {
           const double x = 0.25 + 0.5 * i;
           centres.push_back(b.Pixel(x, Wave(x)));
           // Every fifth has a twin 7 or 8 pixels below it, drawn over it.
           if (i % 5 == 2) centres.push_back(Offset(centres.back(), 0.0, i % 2 == 0 ? 7.0 : 8.0));
         }
         for (PixelPosition c : centres) b.painter.Dot(c, 4.0, kBlue);
         PlotCase c = b.Finish(BlendPalette(1), centres, Offset(centres[0], 2, -1));
         c.markers = true;
         return c;
       }},
      {"markers_legend",
       [] {
         // Filled markers and a legend inside the frame: a box round a sample marker and its label.
         Builder b("markers_legend", 0, 10, 0, 100, false, false);
         b.DrawFrame(false);
         std::vector<PixelPosition> centres;
         for (int i = 0; i < 20; ++i) {
           const double x = 0.25 + 0.5 * i;
           centres.push_back(b.Pixel(x, Wave(x)));
           b.painter.Dot(centres.back(), 4.0, kBlue);
         }
         const double left = 100, top = 50, right = 230, bottom = 80;
         b.painter.Stroke({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}, 1, kBlack, false);
         // Drawn like the data but left out of `centres`, so a trace that takes this marker in
         // scores a large distance. The box ends at row 80, above the highest marker near row 95.
         b.painter.Dot({left + 14, top + 15}, 4.0, kBlue);
         // The label: letters as short strokes.
         for (int k = 0; k < 8; ++k) {
           const double x = left + 32 + 11 * k;
           b.painter.Stroke({{x, top + 9}, {x, top + 21}}, 1.5, kBlack, false);
           b.painter.Stroke({{x, top + 21}, {x + 6, top + 15}}, 1.5, kBlack, false);
         }
         PlotCase c = b.Finish(BlendPalette(1), centres, Offset(centres[5], 2, -1));
         c.markers = true;
         return c;
       }},
      {"open_markers",
       [] {
         // Open markers: circles drawn as their outlines, clicked on an outline.
         Builder b("open_markers", 0, 10, 0, 100, false, false);
         b.DrawFrame(false);
         std::vector<PixelPosition> centres;
         for (int i = 0; i < 20; ++i) {
           const double x = 0.25 + 0.5 * i;
           centres.push_back(b.Pixel(x, Wave(x)));
           std::vector<PixelPosition> ring;
           // The last step repeats the first angle, which closes the ring.
           for (int k = 0; k <= 32; ++k) {
             const double a = 2.0 * std::numbers::pi * k / 32.0;
             ring.push_back(Offset(centres.back(), 5.0 * std::cos(a), 5.0 * std::sin(a)));
           }
           b.painter.Stroke(ring, 1.5, kBlue, true);
         }
         // Five pixels to the right of the centre is the outline itself; the middle of an open
         // marker is white.
         PlotCase c = b.Finish(BlendPalette(32), centres, Offset(centres[5], 5, 0));
         c.markers = true;
         return c;
       }},
      {"crossing_under", [] { return CrossingCase("crossing_under", false, false); }},
      {"crossing_over", [] { return CrossingCase("crossing_over", true, false); }},
      {"grid",
       [] {
         return FunctionCase("grid", Builder("grid", 0, 10, 0, 100, false, false), Wave, 0.3, 9.7, 5.0, kBlack, 1,
                             false, true);
       }},
      {"thick_4px",
       [] {
         return FunctionCase("thick_4px", Builder("thick_4px", 0, 10, 0, 100, false, false), Wave, 0.3, 9.7, 6.0, kBlue,
                             4, false);
       }},
      {"dashed",
       [] {
         Builder b("dashed", 0, 10, 0, 100, false, false);
         b.DrawFrame(false);
         const std::vector<PixelPosition> truth = b.Curve(Wave, 0.3, 9.7);
         // The truth stays the unbroken curve, so a trace has to bridge the gaps to cover it.
         for (const auto& dash : Builder::Dashes(truth, 8, 6))
           if (!dash.empty()) b.painter.Stroke(dash, 1, kBlack, false);
         // Clicked on a dash: the start of the 12th.
         return b.Finish(BlendPalette(1), truth, Builder::Dashes(truth, 8, 6)[11][3]);
       }},
      {"rotated_3deg",
       [] {
         Builder b("rotated_3deg", 0, 10, 0, 100, false, false);
         // Turned before FunctionCase draws, so frame, ticks and curve all tilt together.
         b.Rotate(3.0);
         return FunctionCase("rotated_3deg", b, Wave, 0.3, 9.7, 4.0, kBlue, 1, false);
       }},
      {"logistic_step",
       [] {
         // Climbs from 5 to 95 around X 5, where it is steepest at about 13 pixels up for each
         // pixel across. The click at 2 is on the flat part before the step.
         return FunctionCase(
             "logistic_step", Builder("logistic_step", 0, 10, 0, 100, false, false),
             [](double x) { return 5.0 + 90.0 / (1.0 + std::exp(-8.0 * (x - 5.0))); }, 0.3, 9.7, 2.0, kBlack, 1, false);
       }},
      {"ellipse",
       [] {
         Builder b("ellipse", 0, 10, 0, 100, false, false);
         b.DrawFrame(false);
         std::vector<PixelPosition> truth;
         const double tilt = 25.0 * std::numbers::pi / 180.0;
         for (int i = 0; i <= 4000; ++i) {
           const double a = 2.0 * std::numbers::pi * i / 4000;
           const double ex = 170.0 * std::cos(a), ey = 90.0 * std::sin(a);
           // Half axes of 170 and 90 pixels about (340, 230), given in pixels directly, keep the
           // whole curve inside the frame. The first and last points coincide.
           truth.push_back(
               {340.0 + ex * std::cos(tilt) - ey * std::sin(tilt), 230.0 + ex * std::sin(tilt) + ey * std::cos(tilt)});
         }
         b.painter.Stroke(truth, 1, kBlue, false);
         // Rows count downwards, so the smallest y is the topmost point.
         const PixelPosition top =
             *std::min_element(truth.begin(), truth.end(), [](PixelPosition p, PixelPosition q) { return p.y < q.y; });
         PlotCase c = b.Finish(BlendPalette(1), truth, Offset(top, 0, -1));
         c.closed = true;
         return c;
       }},
      {"aa_sine",
       [] {
         return FunctionCase(
             "aa_sine", Builder("aa_sine", 0, 10, 0, 100, false, false),
             [](double x) { return 50.0 + 35.0 * std::sin(1.3 * x); }, 0.3, 9.7, 1.0, kBlue, 1.5, true);
       }},
      {"aa_crossing", [] { return CrossingCase("aa_crossing", false, true); }},
      {"aa_256_colours",
       [] {
         Builder b("aa_256_colours", 0, 10, 0, 100, false, false);
         b.DrawFrame(true);
         const auto f = [](double x) { return 50.0 + 35.0 * std::sin(1.3 * x); };
         const std::vector<PixelPosition> truth = b.Curve(f, 0.3, 9.7);
         // The red curve goes under the blue one that is traced. The palette holds neither ink
         // exactly: blue 200 becomes the cube's 204, and edge blends go to whatever entry is
         // nearest.
         b.painter.Stroke(b.Curve([](double x) { return 50.0 + 30.0 * std::cos(0.9 * x); }, 0.3, 9.7), 1.5, kRed, true);
         b.painter.Stroke(truth, 1.5, kBlue, true);
         return b.Finish(CubePalette(), truth, Offset(b.Pixel(7.0, f(7.0)), -1, 1));
       }},
      {"same_colour_crossing",
       [] {
         // Two curves of one colour crossing: the walk keeps its direction through each crossing.
         Builder b("same_colour_crossing", 0, 10, 0, 100, false, false);
         b.DrawFrame(false);
         const auto f = [](double x) { return 50.0 + 30.0 * std::sin(0.9 * x); };
         const std::vector<PixelPosition> truth = b.Curve(f, 0.3, 9.7);
         b.painter.Stroke(truth, 1.5, kBlue, true);
         b.painter.Stroke(b.Curve([](double x) { return 50.0 + 30.0 * std::cos(0.9 * x); }, 0.3, 9.7), 1.5, kBlue,
                          true);
         return b.Finish(BlendPalette(32), truth, Offset(b.Pixel(2.5, f(2.5)), 0, 1));
       }},
      {"line_markers_label",
       [] {
         // A line with filled markers of its own colour on it, and a label of another colour over it.
         Builder b("line_markers_label", 0, 10, 0, 100, false, false);
         b.DrawFrame(false);
         const std::vector<PixelPosition> truth = b.Curve(Wave, 0.3, 9.7);
         b.painter.Stroke(truth, 1.5, kBlue, true);
         for (int i = 1; i < 10; ++i) b.painter.Dot(b.Pixel(i, Wave(i)), 4.0, kBlue);
         const PixelPosition label = b.Pixel(5.5, Wave(5.5));
         // Three bars 4 pixels apart, the middle one on the curve's centre, hide a stretch of it.
         // The truth still runs through beneath them.
         for (int k = -1; k <= 1; ++k)
           b.painter.Stroke({Offset(label, -6, 4.0 * k), Offset(label, 6, 4.0 * k)}, 2, kBlack, false);
         return b.Finish(BlendPalette(32), truth, Offset(b.Pixel(2.5, Wave(2.5)), 0, 1));
       }},
      {"noisy_scan",
       [] {
         // A scan: antialiased curve and grid, noise over everything, reduced to 256 colours.
         Builder b("noisy_scan", 0, 10, 0, 100, false, false);
         b.DrawFrame(true);
         const auto f = [](double x) { return 50.0 + 35.0 * std::sin(1.3 * x); };
         const std::vector<PixelPosition> truth = b.Curve(f, 0.3, 9.7);
         b.painter.Stroke(truth, 2, kBlue, true);
         // Noise follows the last stroke, so that curve, grid and background are all disturbed.
         b.painter.Noise(25.0);
         return b.Finish(CubePalette(), truth, Offset(b.Pixel(4.0, f(4.0)), 1, -2));
       }},
      {"line_chart",
       [] {
         // A line chart: straight lines between data points, with sharp corners at several of them.
         Builder b("line_chart", 0, 10, 0, 100, false, false);
         b.DrawFrame(false);
         // Static, so the lambda below can use it without a capture.
         static constexpr double kData[] = {20, 70, 35, 80, 15, 60, 55, 90, 30, 45, 25};
         const auto f = [](double x) {
           // The clamp makes X 10 the end of segment 9 instead of reading past the last data
           // point.
           const int i = std::clamp(static_cast<int>(x), 0, 9);
           return kData[i] + (x - i) * (kData[i + 1] - kData[i]);
         };
         std::vector<PixelPosition> truth;
         for (int i = 0; i <= 10; ++i) truth.push_back(b.Pixel(i, kData[i]));
         b.painter.Stroke(truth, 1.5, kBlue, false);
         // The name `truth` holds the corners that are stroked; the case is given this dense
         // sampling of the same lines.
         std::vector<PixelPosition> dense = b.Curve(f, 0.0, 10.0);
         return b.Finish(BlendPalette(1), dense, Offset(b.Pixel(4.5, f(4.5)), 1, 1));
       }},
      {"spikes", [] { return SpikesCase("spikes", 5.2); }},
      {"spike_tip_click", [] { return SpikesCase("spike_tip_click", 5.4); }},
      {"vertical_click",
       [] {
         // Clicked on a vertical stretch, where the stroke's own direction tells no way of X.
         Builder b("vertical_click", 0, 10, 0, 100, false, false);
         b.DrawFrame(false);
         const std::vector<PixelPosition> corners = {b.Pixel(1, 20), b.Pixel(4, 20), b.Pixel(4, 80), b.Pixel(9, 80)};
         b.painter.Stroke(corners, 1.5, kBlue, true);
         // A vertical stretch has many Y values at one X, so Curve cannot sample it and the
         // corners are interpolated here. Each piece leaves out its end, which the next one starts
         // with, and the last corner is added after the loop.
         std::vector<PixelPosition> dense;
         for (std::size_t i = 0; i + 1 < corners.size(); ++i)
           for (int k = 0; k < 400; ++k) {
             const double t = k / 400.0;
             dense.push_back({corners[i].x + t * (corners[i + 1].x - corners[i].x),
                              corners[i].y + t * (corners[i + 1].y - corners[i].y)});
           }
         dense.push_back(corners.back());
         return b.Finish(BlendPalette(32), dense, b.Pixel(4, 50));
       }},
      {"grey_grid_ends",
       [] {
         // A steel blue curve whose ends lie on lines of a pale grey grid as wide as the curve:
         // the grey lies near enough the curve's blends with white to pass a loose tolerance.
         Builder b("grey_grid_ends", 0, 10, 0, 100, false, false);
         constexpr Colour kSteel{31, 119, 180};
         constexpr Colour kPaleGrey{176, 176, 176};
         // A grid of its own, 2 pixels wide like the curve. The curve's ends at X 2 and 8 fall on
         // the second and eighth vertical lines.
         for (int i = 1; i < 10; ++i)
           b.painter.Stroke({b.Screen(80 + 52 * i, 40), b.Screen(80 + 52 * i, 420)}, 2, kPaleGrey, false);
         for (int i = 1; i < 10; ++i)
           b.painter.Stroke({b.Screen(80, 40 + 38 * i), b.Screen(600, 40 + 38 * i)}, 2, kPaleGrey, false);
         b.DrawFrame(false);
         const std::vector<PixelPosition> truth = b.Curve(Wave, 2.0, 8.0);
         b.painter.Stroke(truth, 2, kSteel, true);
         std::vector<CurveRgb> palette = {Rgb(kWhite), Rgb(kBlack), Rgb(kPaleGrey), Rgb(kSteel)};
         // Two runs of blends, steel with white and steel with the pale grey, as the curve's soft
         // edges lie over both. With the four plain colours that makes 66 entries.
         for (int i = 1; i < 32; ++i) {
           const double a = i / 32.0;
           palette.push_back(Rgb({255 + a * (kSteel.r - 255), 255 + a * (kSteel.g - 255), 255 + a * (kSteel.b - 255)}));
           palette.push_back(
               Rgb({kPaleGrey.r + a * (kSteel.r - kPaleGrey.r), kPaleGrey.g + a * (kSteel.g - kPaleGrey.g),
                    kPaleGrey.b + a * (kSteel.b - kPaleGrey.b)}));
         }
         return b.Finish(palette, truth, b.Pixel(5.3, Wave(5.3)));
       }},
      {"dotted",
       [] {
         // Dotted: dots of 2 pixels, 4 apart.
         Builder b("dotted", 0, 10, 0, 100, false, false);
         b.DrawFrame(false);
         const std::vector<PixelPosition> truth = b.Curve(Wave, 0.3, 9.7);
         for (const auto& dash : Builder::Dashes(truth, 2, 4))
           if (!dash.empty()) b.painter.Stroke(dash, 2, kRed, false);
         // The pattern repeats every 6 pixels, so the 31st dot starts about 180 pixels along the
         // curve.
         return b.Finish(BlendPalette(1), truth, Builder::Dashes(truth, 2, 4)[30][0]);
       }},
  };
  return table;
}

}  // namespace

std::vector<std::string> PlotCaseNames() {
  std::vector<std::string> names;
  for (const NamedCase& c : CaseTable()) names.push_back(c.name);
  return names;
}

const PlotCase& PlotCaseNamed(const std::string& name) {
  // Each case is drawn once per process. A std::map does not move its elements when others are
  // added, so references handed out earlier stay valid.
  static std::map<std::string, PlotCase> drawn;
  if (const auto kept = drawn.find(name); kept != drawn.end()) return kept->second;
  const std::vector<NamedCase>& table = CaseTable();
  const auto found = std::find_if(table.begin(), table.end(), [&](const NamedCase& c) { return name == c.name; });
  if (found == table.end()) throw std::invalid_argument("no plot case named " + name);
  PlotCase c = found->make();
  // The name is written both in the table and in the builder; this stops an entry copied without
  // changing both.
  if (c.name != name) throw std::logic_error("the plot case listed as " + name + " is named " + c.name);
  return drawn.emplace(name, std::move(c)).first->second;
}

// Works without a Builder: the axes run along the picture's edges, so plot values are pixels with
// Y counted upwards. The width should exceed 105, so that the click at column 100 lies on the
// drawn line.
PlotCase LongSineCase(int width) {
  PlotCase c;
  c.name = "long_sine";
  c.width = width;
  c.height = 200;
  c.frame = {{0, 199}, {static_cast<double>(width - 1), 199}, {0, 0}};
  c.x0 = 0;
  c.x1 = width - 1;
  c.y0 = 0;
  c.y1 = 199;
  Painter painter(width, 200);
  std::vector<PixelPosition> line;
  // One point per column, leaving 5 pixels free at either side. The sine stays between rows 40 and
  // 160 and repeats about every 251 pixels.
  for (int x = 5; x < width - 5; ++x) line.push_back({static_cast<double>(x), 100.0 + 60.0 * std::sin(x / 40.0)});
  painter.Stroke(line, 1, kBlue, false);
  c.palette = BlendPalette(1);
  c.values = painter.Quantize(c.palette);
  c.truth = line;
  // The same formula at column 100 gives about 135.9, so the click is at row 136.
  c.click = CPoint(100, static_cast<std::int16_t>(std::lround(100.0 + 60.0 * std::sin(100 / 40.0))));
  return c;
}
