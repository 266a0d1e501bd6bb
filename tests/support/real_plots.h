#pragma once
// The plots drawn by gnuplot, R and matplotlib in tests/realplots/cases, each beside its truth
// file (tests/realplots/README.md): the picture's name, the calibration, the click, the clicked
// curve's truth in pixels from the plotting program's own mapping, and the legend's box.

#include <optional>
#include <string>
#include <vector>

#include "tests/support/plot_cases.h"

struct PixelBox {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  bool Contains(PixelPosition p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

struct RealPlot {
  // The calibration, click and truth; its picture is not drawn, but read from `picturePath`.
  PlotCase plot;
  std::string picturePath;
  std::string program;
  std::optional<int> pdfDpi;  // a PDF page is rendered at this resolution
  std::optional<PixelBox> legend;
};

// The case names (each truth file's name without ".truth") in `folder`, sorted; empty when the
// folder cannot be read.
std::vector<std::string> RealPlotNames(const std::string& folder);

// The case `name` of `folder`; throws std::runtime_error naming the file and line of a fault.
RealPlot ReadRealPlot(const std::string& folder, const std::string& name);
