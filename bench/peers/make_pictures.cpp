// The big pictures of the peer comparison, written into the folder given:
//   plot8.pcx  8000 x 8000, 8 bits, run-length coded: a scanned plot with sensor noise
//   plot8.bmp  the same picture as an uncompressed 8-bit BMP
//   a4.pcx     9921 x 14031, 1 bit: an A4 page scanned at 1200 dpi with text lines and a plot
//   plot.png   8000 x 8000, 8-bit RGB: the plot scanned in colour, coded by libpng (level 6)
//   plot.jpg   the same picture coded by libjpeg at quality 75 (4:2:0, baseline)
// Drawn and coded by the test-picture library and the two libraries, not by the program's own
// writer.

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/test_pictures.h"

// Last: libjpeg needs <cstdio> first, and its TRUE and FALSE macros would rename the constants of
// the headers above.
#include <jpeglib.h>
#include <png.h>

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

// The grey plot in colour: its curves red, green and blue, its noise a little tinted; RGB rows.
std::vector<BYTE> Coloured(const PalettePicture& p) {
  std::vector<BYTE> rgb(p.values.size() * 3);
  for (std::size_t i = 0; i < p.values.size(); ++i) {
    const BYTE v = p.values[i];
    BYTE* out = &rgb[3 * i];
    if (v == 10 || v == 30 || v == 50) {  // the three curves
      out[0] = v == 10 ? 200 : 0;
      out[1] = v == 30 ? 150 : 0;
      out[2] = v == 50 ? 190 : 0;
    } else {
      out[0] = v;
      out[1] = static_cast<BYTE>(v > 250 ? v : v + 2);
      out[2] = static_cast<BYTE>(v > 4 ? v - 4 : v);
    }
  }
  return rgb;
}

bool WritePng(const std::string& path, const std::vector<BYTE>& rgb, int side) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < side; ++y)
    png_write_row(png, &rgb[static_cast<std::size_t>(y) * 3 * static_cast<std::size_t>(side)]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

bool WriteJpeg(const std::string& path, const std::vector<BYTE>& rgb, int side) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // a failure here ends the program, with libjpeg's message
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = static_cast<JDIMENSION>(side);
  info.image_height = static_cast<JDIMENSION>(side);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 75, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row =
        const_cast<BYTE*>(&rgb[static_cast<std::size_t>(info.next_scanline) * 3 * static_cast<std::size_t>(side)]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(f) == 0;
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
  const std::vector<BYTE> colour = ok ? Coloured(plot) : std::vector<BYTE>{};
  const bool okColour =
      ok && WritePng(dir + "/plot.png", colour, plot.width) && WriteJpeg(dir + "/plot.jpg", colour, plot.width);
  if (!okColour) std::perror(dir.c_str());
  return okColour ? 0 : 1;
}
