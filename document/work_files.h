#pragma once
// The work kept in files, apart from any window: what a project holds of a document and its
// modes, the checks before a project is saved or opened, a project's state given back to the
// document, and a calibration file read for a picture. The window's commands ask the user, load
// the picture and tell the faults; these decide what is written and what is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/calibration_file.h"
#include "document/export.h"
#include "document/project_file.h"
#include "platform/framework/types.h"

class CLumbraDoc;

// The digitizing modes a project keeps; at most one is on.
struct DigitizingModes {
  bool centroid = false;
  bool autoLine = false;
  bool followCurve = false;

  bool Any() const { return centroid || autoLine || followCurve; }
  friend bool operator==(const DigitizingModes&, const DigitizingModes&) = default;
};

// A fault found by a check: `message` is the string resource that tells it (0: no fault) and
// `detail` the text for its %2 (or its %1 where it has only one).
struct WorkFileFault {
  UINT message = 0;
  std::string detail;

  explicit operator bool() const { return message != 0; }
};

// The names offered for the files of `doc`: the data file's or the picture's name with the
// extension of the file kept ("" when the document has neither).
std::string ProposedExportName(const CLumbraDoc& doc, ExportFormat format);
std::string ProposedProjectName(const CLumbraDoc& doc);
std::string ProposedCalibrationName(const CLumbraDoc& doc);
// The files of an export with one file per curve, in the curves' order: beside `chosen`, its name,
// "_" and the curve's (as the curve's data file name is made), with `chosen`'s extension. Two
// curves whose names make the same file get the same path: the caller refuses that.
std::vector<std::string> CurveExportPaths(const CLumbraDoc& doc, const std::string& chosen);

// Whether `doc` can be kept as a project: its picture must come from a file, and every point must
// lie on the picture (Open Project refuses one that does not). IDS_PICTURE_HAS_NO_FILE, or
// IDS_PROJECT_POINT_OFF_PICTURE with the point's number from 1.
WorkFileFault CheckProjectSave(const CLumbraDoc& doc);

// The project of `doc` to be written at `projectFile`: its picture named relative to the
// project's folder and absolutely, with the picture file's size and checksum; the calibration
// when `calibrated`; `modes`; the table. nullopt with `error` when the picture file cannot be read.
std::optional<ProjectData> ProjectOf(const CLumbraDoc& doc, bool calibrated, const DigitizingModes& modes,
                                     const std::string& projectFile, std::string& error);

// The first of the project's pictures (PictureCandidates) that is a file; "" when none is.
std::string FindProjectPicture(const ProjectPicture& picture, const std::string& projectFile);

// Whether the picture file now at hand is not the one the project was saved with.
bool PictureChanged(const ProjectPicture& saved, const ProjectPicture& now);

// Whether the project fits a picture of width x height pixels: IDS_CALIBRATION_OUTSIDE or
// IDS_PROJECT_POINTS_OUTSIDE with what lies outside.
WorkFileFault CheckProjectFits(const ProjectData& project, long width, long height);

// The project's calibration (through ApplyCalibration), curves and table given to `doc`, whose picture
// is already the project's.
void ApplyProject(CLumbraDoc& doc, const ProjectData& project);

// The mode a project opens in: the one it was saved in, none without a calibration.
DigitizingModes ProjectModes(const ProjectData& project);

// A calibration file's bytes read for a picture of width x height pixels: the calibration, or
// IDS_NOT_A_CALIBRATION or IDS_CALIBRATION_OUTSIDE with what is wrong.
struct CalibrationForPicture {
  std::optional<AxisCalibration> calibration;
  WorkFileFault fault;
};
CalibrationForPicture ReadCalibrationForPicture(std::string_view bytes, long width, long height);
