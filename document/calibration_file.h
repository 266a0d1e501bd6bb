#pragma once
// The calibration as a thing of its own: the three clicked pixels, the values typed for them and
// the log flags, taken from and given to the document, and kept in a small JSON file so that one
// calibration serves a whole series of pictures from the same instrument.
//
// A calibration file:
//   {
//     "scrivel": "calibration",
//     "version": 1,
//     "calibration": {
//       "origin": {"pixel": [80, 420], "x": 0, "y": 0},
//       "xLimit": {"pixel": [600, 420], "x": 10},
//       "yLimit": {"pixel": [80, 40], "y": 100},
//       "xLog": false,
//       "yLog": false
//     }
//   }
// Pixels are whole numbers within -32768..32767, x to the right and y downwards from the
// picture's top-left pixel; values are finite decimal numbers. Members not named here are ignored.

#include <optional>
#include <string>
#include <string_view>

#include "platform/framework/types.h"

class CLumbraDoc;
struct JsonValue;

struct AxisCalibration {
  CPoint origin;
  CPoint xLimit;
  CPoint yLimit;
  double originX = 0.0;
  double originY = 0.0;
  double xLimitValue = 0.0;
  double yLimitValue = 0.0;
  bool xLog = false;
  bool yLog = false;

  friend bool operator==(const AxisCalibration&, const AxisCalibration&) = default;
};

inline constexpr int kCalibrationFileVersion = 1;

AxisCalibration CalibrationOf(const CLumbraDoc& doc);

// What the three calibration clicks and a confirmed Plot Axes Settings leave in the document:
// the fields, then the axis directions.
void ApplyCalibration(CLumbraDoc& doc, const AxisCalibration& calibration);

// What the messages below call the log axes and the three pixels: a file's calibration is named
// in these words, a command line's by its options ("--xlog", "--origin").
struct CalibrationNames {
  std::string_view xLog = "a logarithmic X axis";
  std::string_view yLog = "a logarithmic Y axis";
  std::string_view origin = "the origin";
  std::string_view xLimit = "the X limit";
  std::string_view yLimit = "the Y limit";
};

// Empty when the calibration could have been made in the window, else what is wrong: the values
// must be finite, and a log axis needs its origin and limit values above 0 (the rule of the Plot
// Axes Settings dialog).
std::string CheckCalibration(const AxisCalibration& calibration, const CalibrationNames& names = {});

// Empty when all three pixels lie on a picture of width x height pixels, else which one does not.
std::string CalibrationOutsidePicture(const AxisCalibration& calibration, long width, long height,
                                      const CalibrationNames& names = {});

// The "calibration" object, indented by `indent` spaces, without a line end after it.
std::string CalibrationJson(const AxisCalibration& calibration, int indent, std::string_view lineEnd = "\n");

// Reads a "calibration" object; nullopt with `error` naming the member (under `where`) at fault.
std::optional<AxisCalibration> CalibrationFromJson(const JsonValue& value, const std::string& where,
                                                   std::string& error);

// The whole file, LF line ends.
std::string WriteCalibrationFile(const AxisCalibration& calibration);

struct CalibrationReadResult {
  std::optional<AxisCalibration> calibration;
  std::string error;  // what is wrong when there is no calibration
};

CalibrationReadResult ReadCalibrationFile(std::string_view bytes);
