#pragma once
// A vector page's own drawing, kept beside its rendered pixels: every stroked and filled path and
// every word of text, in the rendered picture's pixel coordinates ((i, j) the centre of pixel
// (i, j), x to the right, y downwards), so that what is read off it needs the calibration alone.
// The PDF reader of image/qt fills it; the core only reads it.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/types.h"

struct DrawingPoint {
  double x = 0.0;
  double y = 0.0;
  // A Bezier control point: it shapes the curve between its neighbours but is not on it.
  bool control = false;
};

struct DrawingBox {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  bool Contains(double x, double y, double slack = 0.0) const {
    return x >= left - slack && x <= right + slack && y >= top - slack && y <= bottom + slack;
  }
};

struct DrawingSubpath {
  std::vector<DrawingPoint> points;
  bool closed = false;
};

enum class PaintKind { kStroke, kFill, kEoFill };

struct DrawingPath {
  PaintKind paint = PaintKind::kStroke;
  std::vector<DrawingSubpath> subpaths;
  BYTE red = 0;
  BYTE green = 0;
  BYTE blue = 0;
  double width = 0.0;        // of a stroke, in pixels; 0 draws the thinnest line
  std::vector<double> dash;  // on and off lengths in pixels; empty for a solid line
  DrawingBox clip;           // what of the path can show
  // Where the origin of the path's own coordinates lies: a program that draws each marker as one
  // shape moved onto its point puts this on the point itself.
  double originX = 0.0;
  double originY = 0.0;
};

struct DrawingWord {
  std::string text;  // UTF-8
  DrawingBox box;
  double fontSize = 0.0;  // in pixels
  double baseline = 0.0;  // y of the baseline
};

struct PageDrawing {
  double width = 0.0;  // of the rendered page, in pixels
  double height = 0.0;
  std::vector<DrawingPath> paths;  // in the order the page paints them
  std::vector<DrawingWord> words;
  std::size_t vertexCount = 0;
};

// What the page reader read no drawing for. A drawing larger than these bounds is not kept at
// all (a part of it would be mistaken for the whole); the page's pixels stay.
enum class DrawingFault { kNone, kNotVector, kUnreadable, kTooLarge };

inline constexpr std::size_t kMaxDrawingVertices = 4'000'000;
inline constexpr std::size_t kMaxDrawingWords = 200'000;
// Content-stream operators a page may run before its reading is given up.
inline constexpr std::size_t kMaxDrawingOperators = 40'000'000;

struct PageDrawingRead {
  std::shared_ptr<const PageDrawing> drawing;  // none when `fault` says why
  DrawingFault fault = DrawingFault::kNotVector;
};
