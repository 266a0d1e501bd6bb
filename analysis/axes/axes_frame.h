#pragma once
// The geometry of Find Axes on a grey picture: a small rotation of a scan, the plot's frame or
// axes, the tick marks along the bottom and the left axis, and the boxes of the tick labels.
// Projection profiles and runs of ink only; no reading of text here.

#include <cstdint>
#include <optional>
#include <vector>

// A picture as grey levels, rows top to bottom, 0 black to 255 white.
struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> grey;  // width * height
  std::uint8_t At(int x, int y) const {
    return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// The grey level seen most often around the picture's edge: the paper.
std::uint8_t BackgroundGrey(const GreyPicture& picture);

// The rotation of the picture's long straight lines from the horizontal and vertical, in degrees,
// counter-clockwise positive as the eye sees it, within +-4; 0 when no line is long enough.
double EstimateRotation(const GreyPicture& picture);

// The picture turned by `degrees` (counter-clockwise positive) about its centre, the same size,
// the uncovered corners filled with `fill`: a rotation of EstimateRotation's result undone with
// -degrees. Bilinear, so that antialiased lines keep their centres.
GreyPicture RotatePicture(const GreyPicture& picture, double degrees, std::uint8_t fill);

// The frame: the bottom axis line (rows `bottomInner` to `bottom`, columns `left` to `right`) and
// the left axis line (columns `left` to `leftInner`, rows `top` to `bottom`). A grey panel without
// lines has its edge as both sides of each line.
struct AxesFrame {
  int left = 0, leftInner = 0, right = 0;
  int top = 0, bottomInner = 0, bottom = 0;
  std::uint8_t background = 255;  // the paper outside
  std::uint8_t panel = 255;       // inside the frame
};

std::optional<AxesFrame> FindAxesFrame(const GreyPicture& picture);

enum class FrameAxis { kBottom, kLeft };

// A tick mark: its centre along the axis (a picture x for the bottom axis, y for the left), to a
// fraction of a pixel, and how it was seen.
struct TickMark {
  double position = 0;
  enum class Kind { kOutside, kInside, kGrid } kind = Kind::kOutside;
  int length = 0;  // pixels away from the line; the frame's inside for a grid line
};

// The ticks of one axis: outside marks, else inside marks, else grid lines, whichever kind first
// shows at least two.
std::vector<TickMark> FindTicks(const GreyPicture& picture, const AxesFrame& frame, FrameAxis axis);

struct AxesBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// A tick label's ink: its main text and, when the label ends in text set above the line (an
// exponent), that part's box.
struct LabelBoxes {
  AxesBox box;   // the whole label
  AxesBox main;  // the label without its raised end
  std::optional<AxesBox> raised;
  double centre = 0;     // along the axis: where its tick should be
  bool upright = false;  // set along the left axis, read from the bottom up
};

// The labels beside one axis, nearest first: for the bottom axis the first line of text below it,
// for the left axis the column of text left of it, one label per line. `beyond` is how far the
// outside ticks reach, so that their ink is not taken for text.
std::vector<LabelBoxes> FindLabelBoxes(const GreyPicture& picture, const AxesFrame& frame, FrameAxis axis, int beyond);
