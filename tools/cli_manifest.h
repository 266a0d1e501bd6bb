#pragma once
// The manifest of a batch whose pictures differ: a JSON Lines file, one picture a line, each with
// what differs from the command line's defaults:
//   {"picture": "scans/a.bmp", "calibration": "axes.scvcal", "actions": ["--trace", "340,326"], "output": "a.csv"}
//   {"picture": "scans/b.png", "calibration": {"origin": "80,420=0,0", "xlimit": "600,420=10",
//     "ylimit": "80,40=100", "xlog": false, "ylog": true}}
// "picture" is required; "calibration" (a calibration file, "auto" for Find Axes on the picture, or
// the three points and the log flags as the options take them), "actions" (the actions and --curve
// NAME as the options take them) and
// "output" (a file name in -o FOLDER) are the command line's, or named after the picture, when left
// out. Relative paths are from the manifest's folder. Blank lines and lines starting with '#' are
// skipped. Read as the other readers of outside bytes: bounded in size, line length and line
// count, every fault naming its line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kManifestMaxLine = 64 * 1024;
inline constexpr std::size_t kManifestMaxLines = 1000000;

struct ManifestLine {
  int line = 0;  // from 1
  std::string picture;
  std::string calibrationFile;  // empty: none, or the three points below
  bool autoCalibrate = false;   // "calibration": "auto": Find Axes on the picture
  bool axesGiven = false;
  std::string origin, xLimit, yLimit;  // "PX,PY=X,Y", "PX,PY=X", "PX,PY=Y"
  bool xLog = false;
  bool yLog = false;
  bool actionsGiven = false;
  std::vector<std::string> actions;  // option, value, option, value ...
  std::string output;                // empty: named after the picture
};

// The manifest's lines; nullopt with `error` ("line 7: ...") at the first fault. Relative paths are
// resolved against `folder` (empty: as they are).
std::optional<std::vector<ManifestLine>> ReadManifest(std::string_view text, const std::string& folder,
                                                      std::string& error);
