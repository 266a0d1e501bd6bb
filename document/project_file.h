#pragma once
// The project file (".scvproj"): a half-done picture kept for tomorrow. It names the picture (and
// a checksum to notice a changed one), the calibration, the mode settings and the table of points
// with both their pixel and their plot coordinates, so that opening it gives back the same state.
//
//   {
//     "scrivel": "project",
//     "version": 1,
//     "picture": {"path": "scan.bmp", "absolutePath": "/home/me/plots/scan.bmp", "bytes": 307254,
//                 "crc32": "1c291ca3"},
//     "calibration": { ...as in a calibration file..., or null before the axes are calibrated },
//     "modes": {"centroid": false, "autoLine": true},
//     (in Follow Curve mode: "modes": {"centroid": false, "autoLine": false, "followCurve": true})
//     "points": [
//       {"pixel": [300, 200], "x": 5, "y": 50}
//     ]
//   }
// "followCurve" is written only while Follow Curve is on, so a project in any other mode keeps
// the form it always had; a file without it (every file before it was kept) opens with the mode
// off. "path" is relative to the project file's folder where it can be, and is tried first;
// "absolutePath" serves when the project file was moved without its picture. "crc32" is the
// CRC-32 (as zlib computes it) of the picture file's bytes, eight lowercase hexadecimal digits.
// Plot values are the shortest decimal text of each double, or "inf", "-inf" or "nan" in quotes.
// Members not named here are ignored.
//
// Version 2 keeps several curves: in place of "points",
//     "curves": [
//       {"name": "Curve 1", "color": "#0000ff", "points": [ ...as above... ]},
//       {"name": "upper, \"B\"", "color": "#dc0000", "points": []}
//     ],
//     "currentCurve": 0
// with "currentCurve" the index of the curve the clicks go to. A document that has only its first
// curve, as a new one has it, is written as version 1, byte for byte as before; a version 1 file
// opens as that one curve.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/calibration_file.h"
#include "platform/framework/types.h"

class CLumbraDoc;

inline constexpr int kProjectFileVersion = 2;
inline constexpr int kProjectFileOneCurveVersion = 1;
inline constexpr std::string_view kProjectExtension = ".scvproj";

struct ProjectPoint {
  CPoint pixel;
  double x = 0.0;
  double y = 0.0;
};

struct ProjectCurve {
  std::string name;
  std::string color;  // "#rrggbb"
  std::vector<ProjectPoint> points;
};

struct ProjectPicture {
  std::string path;
  std::string absolutePath;
  std::uint64_t bytes = 0;
  std::uint32_t crc32 = 0;
};

struct ProjectData {
  ProjectPicture picture;
  std::optional<AxisCalibration> calibration;
  bool centroidMode = false;
  bool autoLineMode = false;
  bool followCurveMode = false;
  // The current curve's table.
  std::vector<ProjectPoint> points;
  // Every curve, in order, the current one's points being `points` (its own left empty). Empty
  // for a document of its first curve alone: the file is then version 1.
  std::vector<ProjectCurve> curves;
  int currentCurve = 0;
};

// The table of `doc` as project points.
std::vector<ProjectPoint> ProjectPointsOf(const CLumbraDoc& doc);
// Replaces the table of `doc` with `points`, as they were saved (no recomputation).
void RestoreProjectPoints(CLumbraDoc& doc, const std::vector<ProjectPoint>& points);
// The curves of `doc` as ProjectData::curves and currentCurve hold them (none for a document of its
// first curve alone).
void ProjectCurvesOf(const CLumbraDoc& doc, std::vector<ProjectCurve>& curves, int& currentCurve);
// Replaces the curves and table of `doc` with the project's, as they were saved.
void RestoreProjectCurves(CLumbraDoc& doc, const ProjectData& project);

// Empty when every point's pixel lies on a picture of width x height pixels, else which one does
// not, named as in the file ("points[2].pixel"; `where` goes before it: "curves[1].").
std::string PointsOutsidePicture(const std::vector<ProjectPoint>& points, long width, long height,
                                 std::string_view where = {});
// The same for every curve of the project.
std::string ProjectPointsOutsidePicture(const ProjectData& project, long width, long height);

std::string WriteProjectFile(const ProjectData& project);

struct ProjectReadResult {
  std::optional<ProjectData> project;
  std::string error;  // what is wrong when there is no project
};

ProjectReadResult ReadProjectFile(std::string_view bytes);

// CRC-32 of IEEE 802.3 (zlib's crc32); `previous` continues the CRC of the bytes before these.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous = 0);

// The size and CRC-32 of the file at `path`, read in pieces (a picture may be large). false with
// `error` saying why when it cannot be read.
bool PictureChecksum(const std::string& path, ProjectPicture& picture, std::string& error);

// The picture's path as the project stores it: relative to the folder of `projectFile` where the
// two share a root, else absolute.
std::string PicturePathForProject(const std::string& picturePath, const std::string& projectFile);

// Where to look for the picture of a project read from `projectFile`, in order: "path" (against
// the project's folder when relative), then "absolutePath". A path given twice, or an empty one, is left out.
std::vector<std::string> PictureCandidates(const ProjectPicture& picture, const std::string& projectFile);
