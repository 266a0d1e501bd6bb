/*
 * Reads text files of keyed lines, such as "origin 100 400 0 1", into a RealPlot. RealPlotNames
 * gives the stems of the .truth files, and ReadRealPlot puts the extension back on to open one. It
 * takes the key of a line and leaves its numbers to Numbers, and bad content goes through Fault,
 * which throws with path and line. Whether the needed keys were present is known only after the
 * last line.
 */
#include "tests/support/real_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

[[noreturn]] void Fault(const std::string& path, int line, const std::string& what) {
  throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// Reads exactly `count` numbers from the rest of the line.
std::vector<double> Numbers(std::istringstream& in, std::size_t count, const std::string& path, int line) {
  std::vector<double> values;
  double v = 0.0;
  while (in >> v) values.push_back(v);
  // The loop stops at the end of the line and also at text that is not a number. Only the former
  // sets eof, so "3 4 # note" is refused for a count of 2, while trailing blanks pass.
  if (!in.eof() || values.size() != count ||
      !std::all_of(values.begin(), values.end(), [](double x) { return std::isfinite(x); })) {
    Fault(path, line, "expected " + std::to_string(count) + " numbers");
  }
  return values;
}

}  // namespace

std::vector<std::string> RealPlotNames(const std::string& folder) {
  std::vector<std::string> names;
  // Given an error_code, the iterator of a folder that cannot be opened equals the end, so the
  // loop body never runs.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".truth") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting gives the same list on each system.
  std::sort(names.begin(), names.end());
  return names;
}

RealPlot ReadRealPlot(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name + ".truth";
  std::ifstream file(path);
  if (!file) throw std::runtime_error(path + ": cannot be read");
  RealPlot real;
  PlotCase& c = real.plot;
  c.name = name;
  // Zero is a valid coordinate, so flags, not values, tell whether a key was given.
  bool origin = false, xLimit = false, yLimit = false, click = false, kind = false;
  std::string text;
  int line = 0;
  while (std::getline(file, text)) {
    // Counted before the skip below, so that blank and comment lines keep the reported numbers
    // true to the file.
    ++line;
    if (text.empty() || text[0] == '#') continue;
    std::istringstream in(text);
    std::string key;
    in >> key;
    if (key == "picture") {
      std::string picture;
      in >> picture;
      real.picturePath = folder + "/" + picture;
    } else if (key == "program") {
      // Takes the rest of the line, blanks included; a picture name ends at its first blank.
      std::getline(in >> std::ws, real.program);
    } else if (key == "origin") {
      const std::vector<double> v = Numbers(in, 4, path, line);
      // Pixel position first, then the axis values there: "origin 100 400 0 1" gives x0 = 0 and y0
      // = 1.
      c.frame.origin = {v[0], v[1]}, c.x0 = v[2], c.y0 = v[3], origin = true;
    } else if (key == "xlimit") {
      const std::vector<double> v = Numbers(in, 3, path, line);
      c.frame.xLimit = {v[0], v[1]}, c.x1 = v[2], xLimit = true;
    } else if (key == "ylimit") {
      const std::vector<double> v = Numbers(in, 3, path, line);
      c.frame.yLimit = {v[0], v[1]}, c.y1 = v[2], yLimit = true;
    } else if (key == "log") {
      const std::vector<double> v = Numbers(in, 2, path, line);
      c.xLog = v[0] != 0.0, c.yLog = v[1] != 0.0;
    } else if (key == "kind") {
      std::string k;
      in >> k;
      if (k != "line" && k != "markers") Fault(path, line, "kind is line or markers");
      c.markers = k == "markers", kind = true;
    } else if (key == "click") {
      const std::vector<double> v = Numbers(in, 2, path, line);
      // A click is a pixel of the picture, inside the 16 bits of a point.
      if (v[0] < 0 || v[1] < 0 || v[0] > INT16_MAX || v[1] > INT16_MAX)
        Fault(path, line, "the click is off the picture");
      c.click = CPoint(static_cast<std::int16_t>(v[0]), static_cast<std::int16_t>(v[1])), click = true;
    } else if (key == "pdf_dpi") {
      real.pdfDpi = static_cast<int>(Numbers(in, 1, path, line)[0]);
    } else if (key == "legend") {
      const std::vector<double> v = Numbers(in, 4, path, line);
      real.legend = PixelBox{v[0], v[1], v[2], v[3]};
    } else if (key == "point") {
      const std::vector<double> v = Numbers(in, 2, path, line);
      c.truth.push_back({v[0], v[1]});
    } else {
      Fault(path, line, "unknown key \"" + key + "\"");
    }
  }
  // The log, program, pdf_dpi and legend keys may be left out. The fault carries the number of the
  // last line read, 0 for an empty file.
  if (real.picturePath.empty() || !origin || !xLimit || !yLimit || !click || !kind || c.truth.size() < 2) {
    Fault(path, line, "a picture, the calibration, the kind, the click and two points at least are needed");
  }
  return real;
}
