#pragma once
// Small two-colour pictures drawn in code for the analysis's tests: strokes and blocks of black
// ink on white, as a colour map with its palette.

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/follow_curve.h"
#include "platform/framework/types.h"

// A two-colour picture: value 0 the white background, 1 the black ink.
struct DrawnCanvas {
  int width = 320;
  int height = 200;
  std::vector<BYTE> values = std::vector<BYTE>(static_cast<std::size_t>(320 * 200), 0);
  std::vector<const BYTE*> rows;
  std::vector<CurveRgb> palette{{255, 255, 255}, {0, 0, 0}};

  // Every pixel whose centre lies within half of `wide` of the polyline.
  void Line(const std::vector<PixelPosition>& line, double wide = 3.0) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const PixelPosition a = line[i], b = line[i + 1];
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const double dx = b.x - a.x, dy = b.y - a.y;
          const double span = dx * dx + dy * dy;
          double t = span > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / span : 0.0;
          t = std::clamp(t, 0.0, 1.0);
          if (std::hypot(x - a.x - t * dx, y - a.y - t * dy) <= 0.5 * wide)
            values[static_cast<std::size_t>(y * width + x)] = 1;
        }
      }
    }
  }
  // A block of ink, or of another colour of the palette.
  void Fill(int left, int top, int right, int bottom, BYTE value = 1) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) values[static_cast<std::size_t>(y * width + x)] = value;
  }
  ColorMapView View() {
    rows.clear();
    for (int y = 0; y < height; ++y) rows.push_back(values.data() + static_cast<std::size_t>(y * width));
    return {width, height, rows.data(), 0};
  }
};
