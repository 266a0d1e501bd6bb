// Draws the sample plots that ship with Scrivel: a linear plot, a log-axis plot and a slightly
// rotated scan, written as 8-bit BMP, 1-bit BMP and PCX files, and a colour plot with a grey grid
// in today's formats (colour_plot.cpp), each with a text file giving the
// axis values and where the calibration points are.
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

namespace {

enum Ink : std::uint8_t { kWhite = 0, kBlack = 1, kBlue = 2, kRed = 3, kGrey = 4 };

struct Rgb {
  std::uint8_t r, g, b;
};
const Rgb kPalette[] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 200}, {200, 0, 0}, {190, 190, 190}};

// A picture of palette indices, top row first.
struct Canvas {
  int width, height;
  std::vector<std::uint8_t> pixels;

  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), kWhite) {}

  void Set(int x, int y, std::uint8_t ink) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y * width + x)] = ink;
  }
  std::uint8_t Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kWhite;
    return pixels[static_cast<std::size_t>(y * width + x)];
  }

  // A line `thickness` pixels wide, as a run of filled squares along a Bresenham path.
  void Line(double x0, double y0, double x1, double y1, std::uint8_t ink, int thickness = 1) {
    const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const int cx = static_cast<int>(std::lround(x0 + t * (x1 - x0)));
      const int cy = static_cast<int>(std::lround(y0 + t * (y1 - y0)));
      for (int dy = -(thickness - 1) / 2; dy <= thickness / 2; ++dy)
        for (int dx = -(thickness - 1) / 2; dx <= thickness / 2; ++dx) Set(cx + dx, cy + dy, ink);
    }
  }

  void Disc(int cx, int cy, int radius, std::uint8_t ink) {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (dx * dx + dy * dy <= radius * radius) Set(cx + dx, cy + dy, ink);
  }

  // Text in a 3 x 5 digit font scaled by `scale`: digits, '.', '-', 'x', 'y' and 'e'.
  void Text(int x, int y, const std::string& text, std::uint8_t ink, int scale = 2) {
    static const char* const kGlyphs[] = {
        "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
        "111100111001111", "111100111101111", "111001010010010", "111101111101111", "111101111001111"};
    for (char c : text) {
      const char* glyph = nullptr;
      if (c >= '0' && c <= '9') glyph = kGlyphs[c - '0'];
      else if (c == '.') glyph = "000000000000010";
      else if (c == '-') glyph = "000000111000000";
      else if (c == 'x') glyph = "000101010101000";
      else if (c == 'y') glyph = "000101111001111";
      else if (c == 'e') glyph = "000111111100111";
      if (glyph != nullptr) {
        for (int row = 0; row < 5; ++row)
          for (int col = 0; col < 3; ++col)
            if (glyph[row * 3 + col] == '1')
              for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx) Set(x + col * scale + sx, y + row * scale + sy, ink);
      }
      x += 4 * scale;
    }
  }

  // The whole picture turned by `degrees` counter-clockwise about its centre (nearest pixel).
  Canvas Rotated(double degrees) const {
    Canvas out(width, height);
    const double a = degrees * std::numbers::pi / 180.0;
    const double cx = width / 2.0, cy = height / 2.0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const double dx = x - cx, dy = y - cy;
        const double sx = cx + dx * std::cos(a) - dy * std::sin(a);
        const double sy = cy + dx * std::sin(a) + dy * std::cos(a);
        out.Set(x, y, Get(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))));
      }
    return out;
  }
};

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// bits 8: the palette as it is; bits 1: black for the ink, white for the background and the light
// grey grid, as a black and white scanner would see it.
bool WriteBmp(const std::string& path, const Canvas& c, int bits) {
  const int colors = bits == 8 ? 256 : 2;
  const std::uint32_t stride = static_cast<std::uint32_t>(((c.width * bits + 31) / 32) * 4);
  const std::uint32_t offset = 14 + 40 + 4u * static_cast<std::uint32_t>(colors);
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + stride * static_cast<std::uint32_t>(c.height));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(c.width));
  Put32(out, static_cast<std::uint32_t>(c.height));
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(bits));
  for (int i = 0; i < 6; ++i) Put32(out, 0);  // compression, size, resolutions, colours used/important
  for (int i = 0; i < colors; ++i) {
    Rgb rgb{0, 0, 0};
    if (bits == 8 && i < 5) rgb = kPalette[i];
    if (bits == 1) rgb = i == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    out.insert(out.end(), {rgb.b, rgb.g, rgb.r, 0});
  }
  for (int y = c.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < c.width; ++x) {
      const std::uint8_t ink = c.Get(x, y);
      if (bits == 8) row[static_cast<std::size_t>(x)] = ink;
      else if (ink == kWhite || ink == kGrey) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return WriteFile(path, out);
}

// Run-length encoded PCX, 8 bits and one plane, with the 256-colour palette at the end.
bool WritePcx8(const std::string& path, const Canvas& c) {
  const int bytesPerLine = c.width + (c.width & 1);
  std::vector<std::uint8_t> out(128, 0);
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  auto put16At = [&](std::size_t at, unsigned v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  put16At(8, static_cast<unsigned>(c.width - 1));
  put16At(10, static_cast<unsigned>(c.height - 1));
  put16At(12, 300);
  put16At(14, 300);
  out[65] = 1;
  put16At(66, static_cast<unsigned>(bytesPerLine));
  put16At(68, 1);
  for (int y = 0; y < c.height; ++y) {
    int x = 0;
    while (x < bytesPerLine) {
      const std::uint8_t v = x < c.width ? c.Get(x, y) : 0;
      int run = 1;
      while (x + run < bytesPerLine && run < 63 && (x + run < c.width ? c.Get(x + run, y) : 0) == v) ++run;
      if (run > 1 || v >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
      out.push_back(v);
      x += run;
    }
  }
  out.push_back(12);
  for (int i = 0; i < 256; ++i) {
    const Rgb rgb = i < 5 ? kPalette[i] : Rgb{0, 0, 0};
    out.insert(out.end(), {rgb.r, rgb.g, rgb.b});
  }
  return WriteFile(path, out);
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
    if (grid) c.Line(x, a.top, x, a.bottom, kGrey);
    c.Line(x, a.bottom, x, a.bottom + 8, kBlack, 2);
    c.Text(static_cast<int>(x) - static_cast<int>(label.size()) * 4, a.bottom + 14, label, kBlack);
  }
  for (const auto& [t, label] : yTicks) {
    const double y = a.bottom - t * (a.bottom - a.top);
    if (grid) c.Line(a.left, y, a.right, y, kGrey);
    c.Line(a.left - 8, y, a.left, y, kBlack, 2);
    c.Text(a.left - 14 - static_cast<int>(label.size()) * 8, static_cast<int>(y) - 5, label, kBlack);
  }
  c.Line(a.left, a.bottom, a.right, a.bottom, kBlack, 2);
  c.Line(a.left, a.bottom, a.left, a.top, kBlack, 2);
}

// Plots f over [x0, x1] with the pixel mapping of the axes.
void DrawCurve(Canvas& c, const std::function<double(double)>& toPixelX, const std::function<double(double)>& toPixelY,
               const std::function<double(double)>& f, double x0, double x1, std::uint8_t ink) {
  const int steps = 400;
  for (int i = 0; i < steps; ++i) {
    const double a = x0 + (x1 - x0) * i / steps, b = x0 + (x1 - x0) * (i + 1) / steps;
    c.Line(toPixelX(a), toPixelY(f(a)), toPixelX(b), toPixelY(f(b)), ink, 2);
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
    DrawCurve(c, px, py, [](double x) { return x * x; }, 2.5, 9.5, kBlue);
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
    DrawCurve(c, px, py, [](double x) { return std::pow(10.0, x / 4.0); }, 0, 10, kBlue);
    DrawCurve(c, px, py, [](double x) { return 500.0 / (1.0 + x * x); }, 0, 10, kRed);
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
    DrawCurve(c, px, py, [](double x) { return 20.0 + 6.0 * x; }, 0, 10, kBlack);
    DrawCurve(c, px, py, [](double x) { return 50.0 + 30.0 * std::sin(x); }, 0, 10, kBlack);
    const Canvas turned = c.Rotated(3.0);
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

  // A colour plot with a grey grid as BMP, PNG, JPEG and PDF.
  ok &= WriteColourPlotSamples(dir);

  if (!ok) {
    std::fprintf(stderr, "scrivel-make-samples: could not write the samples to %s\n", argv[1]);
    return 1;
  }
  return 0;
}
