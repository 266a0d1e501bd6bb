// Draws the sample plots that ship with Scrivel: a linear plot, a log-axis plot, a slightly
// rotated scan and two crossing curves, written as 8-bit BMP, 1-bit BMP and PCX files, and a colour
// plot with a grey grid in today's formats (colour_plot.cpp), each with a text file giving the axis
// values and where the calibration points are.
//
//   scrivel-make-samples OUTPUT_DIR

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "colour_plot.h"
#include "tests/support/test_pictures.h"

namespace {

enum Ink : std::uint8_t { kWhite = 0, kBlack = 1, kBlue = 2, kRed = 3, kGrey = 4 };

COLORREF Colour(Ink ink) {
  static const COLORREF kPalette[] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 200), RGB(200, 0, 0),
                                      RGB(190, 190, 190)};
  return kPalette[ink];
}

// A line `thickness` pixels wide, as a run of filled squares along a Bresenham path.
void ThickLine(Canvas& c, double x0, double y0, double x1, double y1, std::uint8_t ink, int thickness = 1) {
  const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const int cx = static_cast<int>(std::lround(x0 + t * (x1 - x0)));
    const int cy = static_cast<int>(std::lround(y0 + t * (y1 - y0)));
    for (int dy = -(thickness - 1) / 2; dy <= thickness / 2; ++dy)
      for (int dx = -(thickness - 1) / 2; dx <= thickness / 2; ++dx) c.Set(cx + dx, cy + dy, ink);
  }
}

// Text in a 3 x 5 digit font scaled by `scale`: digits, '.', '-', 'x', 'y' and 'e'.
void Text(Canvas& c, int x, int y, const std::string& text, std::uint8_t ink, int scale = 2) {
  static const char* const kGlyphs[] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                        "101101111001001", "111100111001111", "111100111101111", "111001010010010",
                                        "111101111101111", "111101111001111"};
  for (char ch : text) {
    const char* glyph = nullptr;
    if (ch >= '0' && ch <= '9')
      glyph = kGlyphs[ch - '0'];
    else if (ch == '.')
      glyph = "000000000000010";
    else if (ch == '-')
      glyph = "000000111000000";
    else if (ch == 'x')
      glyph = "000101010101000";
    else if (ch == 'y')
      glyph = "000101111001111";
    else if (ch == 'e')
      glyph = "000111111100111";
    if (glyph != nullptr) {
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (glyph[row * 3 + col] == '1')
            for (int sy = 0; sy < scale; ++sy)
              for (int sx = 0; sx < scale; ++sx) c.Set(x + col * scale + sx, y + row * scale + sy, ink);
    }
    x += 4 * scale;
  }
}

// The whole picture turned by `degrees` counter-clockwise about its centre (nearest pixel); what
// comes from outside the picture is white.
Canvas Rotated(const Canvas& c, double degrees) {
  Canvas out(c.Width(), c.Height(), kWhite);
  const double a = degrees * std::numbers::pi / 180.0;
  const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const double dx = x - cx, dy = y - cy;
      const double sx = cx + dx * std::cos(a) - dy * std::sin(a);
      const double sy = cy + dx * std::sin(a) + dy * std::cos(a);
      out.Set(x, y, c.At(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))));
    }
  return out;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// The five inks, black after them.
std::vector<COLORREF> InkTable() {
  std::vector<COLORREF> table(256, RGB(0, 0, 0));
  for (int i = kWhite; i <= kGrey; ++i) table[static_cast<std::size_t>(i)] = Colour(static_cast<Ink>(i));
  return table;
}

// bits 8: the palette as it is; bits 1: black for the ink, white for the background and the light
// grey grid, as a black and white scanner would see it.
bool WriteBmp(const std::string& path, const Canvas& c, int bits) {
  if (bits == 8) return WriteFile(path, BmpFileOf(PackDib(c, DibFormat{8, false, InkTable(), false})));
  Canvas mono(c.Width(), c.Height());
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const std::uint8_t ink = c.At(x, y);
      mono.Set(x, y, ink == kWhite || ink == kGrey ? 1 : 0);
    }
  return WriteFile(path, BmpFileOf(PackDib(mono, DibFormat{1, false, {RGB(0, 0, 0), RGB(255, 255, 255)}, false})));
}

// Run-length encoded PCX, 8 bits and one plane, with the 256-colour palette at the end.
bool WritePcx8(const std::string& path, const Canvas& c) {
  return WriteFile(path, PcxBytes(c, PcxFormat{8, InkTable(), 300, 1}));
}

struct Axes {
  int left, top, right, bottom;  // the plot frame in pixels
};

// A framed plot with ticks, labels and, when `grid` is set, grey grid lines at `xTicks` and `yTicks`
// (fractions of the axis length paired with their label text).
void DrawAxes(Canvas& c, const Axes& a, const std::vector<std::pair<double, std::string>>& xTicks,
              const std::vector<std::pair<double, std::string>>& yTicks, bool grid = true) {
  for (const auto& [t, label] : xTicks) {
    const double x = a.left + t * (a.right - a.left);
    if (grid) ThickLine(c, x, a.top, x, a.bottom, kGrey);
    ThickLine(c, x, a.bottom, x, a.bottom + 8, kBlack, 2);
    Text(c, static_cast<int>(x) - static_cast<int>(label.size()) * 4, a.bottom + 14, label, kBlack);
  }
  for (const auto& [t, label] : yTicks) {
    const double y = a.bottom - t * (a.bottom - a.top);
    if (grid) ThickLine(c, a.left, y, a.right, y, kGrey);
    ThickLine(c, a.left - 8, y, a.left, y, kBlack, 2);
    Text(c, a.left - 14 - static_cast<int>(label.size()) * 8, static_cast<int>(y) - 5, label, kBlack);
  }
  ThickLine(c, a.left, a.bottom, a.right, a.bottom, kBlack, 2);
  ThickLine(c, a.left, a.bottom, a.left, a.top, kBlack, 2);
}

// Plots f over [x0, x1] with the pixel mapping of the axes.
void DrawCurve(Canvas& c, const std::function<double(double)>& toPixelX, const std::function<double(double)>& toPixelY,
               const std::function<double(double)>& f, double x0, double x1, std::uint8_t ink) {
  const int steps = 400;
  for (int i = 0; i < steps; ++i) {
    const double a = x0 + (x1 - x0) * i / steps, b = x0 + (x1 - x0) * (i + 1) / steps;
    ThickLine(c, toPixelX(a), toPixelY(f(a)), toPixelX(b), toPixelY(f(b)), ink, 2);
  }
}

bool WriteNotes(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scrivel-make-samples OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  bool ok = true;

  // Linear: X 0..10, Y 0..100; y = x^2 as a blue curve and measured points as red dots. No grid,
  // and the curve keeps clear of the frame, so one Auto Line click follows the whole curve.
  {
    Canvas c(640, 480);
    const Axes a{80, 40, 600, 420};
    std::vector<std::pair<double, std::string>> xt, yt;
    for (int i = 0; i <= 10; i += 2) xt.push_back({i / 10.0, std::to_string(i)});
    for (int i = 0; i <= 100; i += 20) yt.push_back({i / 100.0, std::to_string(i)});
    DrawAxes(c, a, xt, yt, false);
    auto px = [&](double x) { return a.left + x / 10.0 * (a.right - a.left); };
    auto py = [&](double y) { return a.bottom - y / 100.0 * (a.bottom - a.top); };
    DrawCurve(
        c, px, py, [](double x) { return x * x; }, 2.5, 9.5, kBlue);
    for (double x : {1.0, 3.0, 5.0, 7.0, 9.0}) {
      c.Disc(static_cast<int>(std::lround(px(x))), static_cast<int>(std::lround(py(60.0 - 5.0 * x))), 4, kRed);
    }
    ok &= WriteBmp(dir + "linear.bmp", c, 8);
    ok &= WritePcx8(dir + "linear.pcx", c);
    ok &= WriteNotes(dir + "linear.txt",
                     "linear.bmp (8-bit BMP) and linear.pcx (256-colour PCX), 640 x 480.\n"
                     "Both axes are linear.\n"
                     "  Origin:  pixel (80, 420), value X = 0, Y = 0\n"
                     "  X limit: pixel (600, 420), value 10\n"
                     "  Y limit: pixel (80, 40), value 100\n"
                     "The blue curve is y = x^2 for x from 2.5 to 9.5 (try Auto Line on it); the red dots\n"
                     "are the points"
                     " (1, 55), (3, 45), (5, 35), (7, 25), (9, 15) (try Centroid on them).\n");
  }

  // Logarithmic Y: X 0..10 linear, Y 1..1000 logarithmic; y = 10^(x / 4) is a straight line and
  // y = 500 / (1 + x^2) a bend.
  {
    Canvas c(640, 480);
    const Axes a{90, 40, 600, 420};
    std::vector<std::pair<double, std::string>> xt, yt;
    for (int i = 0; i <= 10; i += 2) xt.push_back({i / 10.0, std::to_string(i)});
    for (int d = 0; d <= 3; ++d) yt.push_back({d / 3.0, std::to_string(static_cast<int>(std::pow(10, d)))});
    DrawAxes(c, a, xt, yt);
    auto px = [&](double x) { return a.left + x / 10.0 * (a.right - a.left); };
    auto py = [&](double y) { return a.bottom - std::log10(y) / 3.0 * (a.bottom - a.top); };
    DrawCurve(
        c, px, py, [](double x) { return std::pow(10.0, x / 4.0); }, 0, 10, kBlue);
    DrawCurve(
        c, px, py, [](double x) { return 500.0 / (1.0 + x * x); }, 0, 10, kRed);
    ok &= WritePcx8(dir + "logy.pcx", c);
    ok &= WriteBmp(dir + "logy.bmp", c, 8);
    ok &= WriteNotes(dir + "logy.txt",
                     "logy.pcx (256-colour PCX) and logy.bmp (8-bit BMP), 640 x 480.\n"
                     "The X axis is linear, the Y axis logarithmic (tick Log Axis for Y in Plot Axes Settings).\n"
                     "  Origin:  pixel (90, 420), value X = 0, Y = 1\n"
                     "  X limit: pixel (600, 420), value 10\n"
                     "  Y limit: pixel (90, 40), value 1000\n"
                     "The blue line is y = 10^(x/4); the red curve is y = 500 / (1 + x^2).\n");
  }

  // A crooked scan: the linear plot of y = 20 + 6x turned by 3 degrees, in black and white.
  {
    Canvas c(640, 480);
    const Axes a{80, 40, 600, 420};
    std::vector<std::pair<double, std::string>> xt, yt;
    for (int i = 0; i <= 10; i += 2) xt.push_back({i / 10.0, std::to_string(i)});
    for (int i = 0; i <= 100; i += 20) yt.push_back({i / 100.0, std::to_string(i)});
    DrawAxes(c, a, xt, yt);
    auto px = [&](double x) { return a.left + x / 10.0 * (a.right - a.left); };
    auto py = [&](double y) { return a.bottom - y / 100.0 * (a.bottom - a.top); };
    DrawCurve(
        c, px, py, [](double x) { return 20.0 + 6.0 * x; }, 0, 10, kBlack);
    DrawCurve(
        c, px, py, [](double x) { return 50.0 + 30.0 * std::sin(x); }, 0, 10, kBlack);
    const Canvas turned = Rotated(c, 3.0);
    ok &= WriteBmp(dir + "rotated.bmp", turned, 1);
    // Where the calibration points went: the same rotation, forwards.
    auto turn = [&](double x, double y) {
      const double r = -3.0 * std::numbers::pi / 180.0, cx = 320, cy = 240;
      const double dx = x - cx, dy = y - cy;
      return std::pair<long, long>{std::lround(cx + dx * std::cos(r) - dy * std::sin(r)),
                                   std::lround(cy + dx * std::sin(r) + dy * std::cos(r))};
    };
    const auto o = turn(80, 420), xl = turn(600, 420), yl = turn(80, 40);
    char notes[600];
    std::snprintf(notes, sizeof notes,
                  "rotated.bmp (1-bit BMP), 640 x 480: a linear plot scanned 3 degrees crooked.\n"
                  "  Origin:  pixel (%ld, %ld), value X = 0, Y = 0\n"
                  "  X limit: pixel (%ld, %ld), value 10\n"
                  "  Y limit: pixel (%ld, %ld), value 100\n"
                  "The straight line is y = 20 + 6x; the wave is y = 50 + 30 sin(x).\n",
                  o.first, o.second, xl.first, xl.second, yl.first, yl.second);
    ok &= WriteNotes(dir + "rotated.txt", notes);
  }

  // Crossing curves: a blue and a red curve crossing three times over a grey grid, for Follow
  // Curve, which keeps to the clicked one, beside Auto Line, which takes every ink it meets.
  {
    Canvas c(640, 480);
    const Axes a{80, 40, 600, 420};
    std::vector<std::pair<double, std::string>> xt, yt;
    for (int i = 0; i <= 10; i += 2) xt.push_back({i / 10.0, std::to_string(i)});
    for (int i = 0; i <= 100; i += 20) yt.push_back({i / 100.0, std::to_string(i)});
    DrawAxes(c, a, xt, yt);
    auto px = [&](double x) { return a.left + x / 10.0 * (a.right - a.left); };
    auto py = [&](double y) { return a.bottom - y / 100.0 * (a.bottom - a.top); };
    DrawCurve(
        c, px, py, [](double x) { return 50.0 + 30.0 * std::sin(0.9 * x); }, 0.3, 9.7, kBlue);
    DrawCurve(
        c, px, py, [](double x) { return 50.0 + 30.0 * std::cos(0.9 * x); }, 0.3, 9.7, kRed);
    ok &= WriteBmp(dir + "crossing.bmp", c, 8);
    ok &= WriteNotes(dir + "crossing.txt",
                     "crossing.bmp (8-bit BMP), 640 x 480.\n"
                     "Both axes are linear.\n"
                     "  Origin:  pixel (80, 420), value X = 0, Y = 0\n"
                     "  X limit: pixel (600, 420), value 10\n"
                     "  Y limit: pixel (80, 40), value 100\n"
                     "The blue curve is y = 50 + 30 sin(0.9x), the red one y = 50 + 30 cos(0.9x), both for x\n"
                     "from 0.3 to 9.7; they cross three times (try Follow Curve and Auto Line on them).\n");
  }

  // A colour plot with a grey grid as BMP, PNG, JPEG and PDF.
  ok &= WriteColourPlotSamples(dir);

  if (!ok) {
    std::fprintf(stderr, "scrivel-make-samples: could not write the samples to %s\n", argv[1]);
    return 1;
  }
  return 0;
}
