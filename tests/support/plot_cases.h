#pragma once
// Plot pictures drawn in code with their true curves beside them, for measuring Follow Curve: a
// frame with ticks, the curve or curves of the case, optionally antialiased (coverage of a stroke
// of given width, composited over what lies below) and reduced to a palette of at most 256
// colours. Each case keeps its calibration, the click, and the clicked curve's truth as a dense
// polyline in pixels (or the marker centres).

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/follow_curve.h"
#include "platform/framework/types.h"

struct PlotCase {
  std::string name;
  int width = 640;
  int height = 480;
  std::vector<CurveRgb> palette;  // index 0 the background white
  std::vector<BYTE> values;       // width * height, top row first
  // Calibration: exact pixel positions of the three points and their plot values.
  PlotFrame frame;
  double x0 = 0.0, x1 = 10.0, y0 = 0.0, y1 = 100.0;
  bool xLog = false, yLog = false;
  CPoint click;
  // The clicked curve: a dense polyline in pixels, or the centres of its markers.
  std::vector<PixelPosition> truth;
  bool closed = false;
  bool markers = false;

  // Fraction along each axis (log axes in decades) of a pixel position: (0, 0) at the origin,
  // (1, 0) at the X limit, (0, 1) at the Y limit.
  PixelPosition AxisFraction(PixelPosition p) const;
  // Plot coordinates of a pixel position.
  PixelPosition PixelToPlot(PixelPosition p) const;
  std::vector<const BYTE*> Rows() const;
  ColorMapView View(const std::vector<const BYTE*>& rows) const;
};

// A case in a test's name and messages: its name.
inline void PrintTo(const PlotCase& c, std::ostream* os) { *os << c.name; }

// The names of the measured table's cases, in its order, without drawing them.
std::vector<std::string> PlotCaseNames();
// The case of that name, drawn on first use and kept; throws for a name not in the table.
const PlotCase& PlotCaseNamed(const std::string& name);
// A long sine across a wide picture, for the benchmark: `width` pixels wide.
PlotCase LongSineCase(int width);
