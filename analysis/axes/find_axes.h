#pragma once
// Find Axes: calibration without clicks. Finds the plot's frame, its ticks and their labels, reads
// the labels, fits each axis, and proposes the three calibration pixels with their values, or
// refuses with the reason, in the user's words. Accepted only when every label read lies on its
// axis's line within the claimed accuracy and each axis has at least three: never silently wrong.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/axes/axes_frame.h"
#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

// Reads the text of one label's picture (dark text on a light ground, cut out with a margin).
// The program's reader is Tesseract's (analysis/ocr); tests give their own.
class ILabelReader {
 public:
  virtual ~ILabelReader() = default;
  // The text read, or empty when nothing could be read.
  virtual std::string ReadLabel(const GreyPicture& label) = 0;
  // False when the reader cannot work at all (its engine or its data missing).
  virtual bool Available() const { return true; }
};

struct FindAxesOptions {
  // The farthest a label's tick may lie from the fitted line, in pixels: with ticks found to a
  // fraction of a pixel, a label off by a tick's spacing shows as far more than this.
  double tolerance = 0.75;
  int leastLabels = 3;
  // The largest error over the frame a proposal may claim, as a share of an axis's range.
  double largestClaim = 0.002;
};

struct PixelPoint {
  int x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// A tick label as found and read, for drawing and for the reason of a refusal. Boxes are in the
// picture's own pixels.
struct FoundLabel {
  FrameAxis axis = FrameAxis::kBottom;
  AxesBox box;
  std::optional<AxesBox> raised;
  std::string text, raisedText;
  std::optional<double> value;
  std::optional<double> tick;  // the paired tick's position along the (straightened) axis
  bool onLine = false;
};

struct FoundTick {
  FrameAxis axis = FrameAxis::kBottom;
  double x = 0, y = 0;  // the tick's foot on its axis line, in the picture's pixels
  TickMark::Kind kind = TickMark::Kind::kOutside;
};

struct AxesProposal {
  bool accepted = false;
  // When refused: the string of the reason and the axis it names ("X" or "Y").
  UINT refusal = 0;
  std::string refusalAxis;
  std::string Reason() const;

  // The three calibration pixels and the values the fitted lines give there.
  PixelPoint origin, xLimit, yLimit;
  double originX = 0, originY = 0, xLimitValue = 0, yLimitValue = 0;
  bool xLog = false, yLog = false;
  // The largest error the proposal claims over the frame, as a share of each axis's range (in
  // decades for a log axis).
  double accuracy = 0;
  double rotation = 0;  // degrees, counter-clockwise, of the picture's lines

  std::vector<FoundTick> ticks;
  std::vector<FoundLabel> labels;
};

AxesProposal FindAxes(const GreyPicture& picture, ILabelReader& reader, const FindAxesOptions& options = {});

// An RGB picture's grey levels (rows top to bottom, `stride` bytes a row, 3 bytes a pixel R, G, B).
GreyPicture GreyFromRgb(const std::uint8_t* rgb, int width, int height, std::size_t stride);

// The grey levels of a packed picture block of 1, 4, 8, 24 or 32 bits, uncompressed, with an
// information header; nullopt for any other (the caller converts those first) or a block too
// short for its rows.
std::optional<GreyPicture> GreyFromDib(const GlobalBlock& dib);
