// The big pictures of the peer comparison, written into the folder given:
//   plot8.pcx  8000 x 8000, 8 bits, run-length coded: a scanned plot with sensor noise
//   plot8.bmp  the same picture as an uncompressed 8-bit BMP
//   a4.pcx     9921 x 14031, 1 bit: an A4 page scanned at 1200 dpi with text lines and a plot
// Drawn and coded by the test-picture library, not by the program's own writer.

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/test_pictures.h"

namespace {

bool Write(const std::string& path, const std::vector<BYTE>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Paper with sensor noise on one pixel in four, a grid, axes, three curves and scattered specks.
PalettePicture ScannedPlot(int side) {
  PalettePicture p;
  p.width = p.height = side;
  p.values.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 250);
  p.bits = 8;
  p.table = GreyRamp();
  std::mt19937 random(20261222);
  for (BYTE& v : p.values) {
    const auto r = random();
    if (r % 4 == 0) v = static_cast<BYTE>(244 + (r >> 8) % 10);
    if (r % 997 == 0) v = static_cast<BYTE>(30 + (r >> 8) % 40);
  }
  for (int g = side / 10; g < side; g += side / 10) {
    p.FillRect(g, 0, g + 1, side - 1, 200);
    p.FillRect(0, g, side - 1, g + 1, 200);
  }
  p.FillRect(side / 20, 0, side / 20 + 5, side - 1, 20);
  p.FillRect(0, side - side / 20, side - 1, side - side / 20 + 5, 20);
  for (int c = 0; c < 3; ++c) {
    for (int x = 0; x < side; ++x) {
      const double t = static_cast<double>(x) / side;
      const int y = static_cast<int>(side * (0.5 + 0.3 * std::sin(6.2832 * (t + c / 3.0)) * (1.0 - 0.2 * c)));
      p.FillRect(x, y - 3, x, y + 3, static_cast<BYTE>(10 + 20 * c));
    }
  }
  return p;
}

// White paper (value 1 sets a bit: white), black text lines in the upper half, a plot below.
Canvas ScannedPage(int width, int height) {
  Canvas page(width, height, 1);
  std::mt19937 random(14031);
  const int margin = width / 10;
  for (int line = 0; line < 40; ++line) {
    const int top = margin + line * 140;
    for (int x = margin; x < width - margin;) {
      const int word = 60 + static_cast<int>(random() % 400);
      for (int glyph = x; glyph < std::min(x + word, width - margin); glyph += 45) {
        page.FillRect(glyph, top + static_cast<int>(random() % 20), glyph + 30, top + 70, 0);
      }
      x += word + 40;
    }
  }
  const int plotTop = height / 2;
  const int plotBottom = height - margin;
  page.FillRect(margin, plotTop, margin + 8, plotBottom, 0);
  page.FillRect(margin, plotBottom - 8, width - margin, plotBottom, 0);
  for (int x = margin; x < width - margin; ++x) {
    const double t = static_cast<double>(x - margin) / (width - 2 * margin);
    const int y = plotBottom - static_cast<int>((plotBottom - plotTop) * (0.1 + 0.8 * t * t));
    page.FillRect(x, y - 5, x, y + 5, 0);
  }
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scrivel_peer_pictures FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  const PalettePicture plot = ScannedPlot(8000);
  PcxFormat grey;
  grey.bits = 8;
  grey.palette = plot.table;
  PcxFormat mono;
  mono.bits = 1;
  const bool ok = Write(dir + "/plot8.pcx", PcxBytes(plot, grey)) &&
                  Write(dir + "/plot8.bmp", BmpFileOf(MakePaletteDib(plot))) &&
                  Write(dir + "/a4.pcx", PcxBytes(ScannedPage(9921, 14031), mono));
  if (!ok) std::perror(dir.c_str());
  return ok ? 0 : 1;
}
