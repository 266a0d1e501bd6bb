#pragma once
// Pictures drawn in code for the tests, the benchmarks and the sample maker: a canvas of palette
// indices, top row first, packed into a DIB block the way the loader leaves one (bottom row first,
// rows padded to 4 bytes, 40-byte header or the 12-byte core header), and written out as BMP and
// PCX file bytes. Made here, by code of its own, so that the readers are checked against bytes the
// program did not make.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h, BYTE fill = 0)
      : width(w), height(h), values(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

  int Width() const { return width; }
  int Height() const { return height; }
  // 0 outside the canvas, and everywhere while nothing was drawn.
  BYTE At(int x, int y) const {
    if (values.empty() || x < 0 || y < 0 || x >= width || y >= height) return 0;
    return values[Index(x, y)];
  }
  // Pixels outside the canvas are ignored, so shapes may run over its edges.
  void Set(int x, int y, BYTE value) {
    if (values.empty()) values.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (x >= 0 && x < width && y >= 0 && y < height) values[Index(x, y)] = value;
  }
  void FillRect(int left, int top, int right, int bottom, BYTE value);  // inclusive corners
  // One pixel thick, Bresenham.
  void Line(int x0, int y0, int x1, int y1, BYTE value);
  void Disc(int cx, int cy, int radius, BYTE value);
  // A closed outline, one or two pixels thick, through the pixels nearest the circle.
  void Circle(int cx, int cy, int radius, BYTE value);

  // The size may be set before the first pixel is drawn (a picture described field by field).
  int width = 0;
  int height = 0;
  std::vector<BYTE> values;  // width * height, top row first; empty stands for all 0

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
};

// How a canvas becomes a DIB block.
struct DibFormat {
  unsigned bits = 8;  // 1, 4, 8 (values are indices, taken modulo 2^bits) or 24 (a value v is RGB(v, v, v))
  bool coreHeader = false;
  std::vector<COLORREF> table;      // the colour table, as many entries as given
  bool tableLengthInHeader = true;  // an information header names the table's length as colours used
};

GlobalBlock PackDib(const Canvas& canvas, const DibFormat& format);

// The canvas at `bits` per pixel with a full, all-black colour table (the colour map does not
// read it) whose length the header leaves implied.
GlobalBlock MakeDib(const Canvas& canvas, unsigned bits, bool coreHeader = false);

// A canvas with a colour table of its own.
struct PalettePicture : Canvas {
  unsigned bits = 8;
  bool coreHeader = false;
  std::vector<COLORREF> table;
};

// The block of `p`. An information header names its table length (colours used) exactly.
GlobalBlock MakePaletteDib(const PalettePicture& p);

// A BMP file of the packed DIB in `dib`: the 14-byte file header, then the block as it is.
std::vector<BYTE> BmpFileOf(const GlobalBlock& dib);

// How a canvas becomes a PCX file: one plane of 1 bit (a pixel not 0 sets its bit) or 8 bits,
// the usual encoder (each line on its own, runs of up to 63).
struct PcxFormat {
  unsigned bits = 8;
  std::vector<COLORREF> palette;  // 8 bits: the 256-colour palette at the end, black after the given entries
  WORD dpi = 0;                   // both resolutions
  WORD paletteInfo = 0;
};

std::vector<BYTE> PcxBytes(const Canvas& canvas, const PcxFormat& format);

// 256 greys, entry i being RGB(i, i, i).
std::vector<COLORREF> GreyRamp();

// The i-th picture of the batch benchmarks' series, as a BMP file: 2000 x 1500, 8 bits, axes along
// x = 100 and y = 1400 with their ticks and a sine drawn over them, shifted with i; and the
// calibration file's text that all of them share.
std::vector<BYTE> BatchPlotBmp(int i);
extern const char* const kBatchPlotCalibration;
