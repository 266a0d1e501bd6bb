/*
 * Turns a document into the data of a project file and back, and proposes the paths for what is
 * saved. For saving, CheckProjectSave looks for a reason to refuse and ProjectOf gathers picture,
 * calibration, modes and curves. For opening, FindProjectPicture locates the picture,
 * CheckProjectFits tests the project against its size, and ApplyProject and ProjectModes hand the
 * state over. Nothing is kept between calls, and ApplyProject checks nothing itself, so the checks
 * have to run before it.
 */
#include "document/work_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "document/data_file.h"
#include "document/lumbra_doc.h"
#include "resources/resource.h"

namespace fs = std::filesystem;

namespace {

// `path` with its extension replaced; "" for "".
std::string WithExtension(const std::string& path, std::string_view extension) {
  if (path.empty()) return path;
  // Only the last extension is replaced: "scan.v2.png" with ".csv" becomes "scan.v2.csv".
  return fs::path(path).replace_extension(extension).string();
}

}  // namespace

std::string ProposedExportName(const CLumbraDoc& doc, ExportFormat format) {
  // The data file's path wins; the picture's serves only while the document has no path of its
  // own.
  const std::string& base = !doc.GetPathName().empty() ? doc.GetPathName() : doc.m_strPicturePath;
  return WithExtension(base, ExportExtension(format));
}

std::vector<std::string> CurveExportPaths(const CLumbraDoc& doc, const std::string& chosen) {
  const fs::path file(chosen);
  std::vector<std::string> paths;
  for (int c = 0; c < doc.CurveCount(); ++c) {
    std::string name = CurveFileName(doc.CurveName(c));
    // Cuts the last four characters, so CurveFileName must return a name ending in ".dat". With
    // "a.dat" and "out/plot.csv" chosen, the path becomes "out/plot_a.csv".
    name.resize(name.size() - std::string_view(".dat").size());
    paths.push_back((file.parent_path() / (file.stem().string() + "_" + name + file.extension().string())).string());
  }
  return paths;
}

std::string ProposedProjectName(const CLumbraDoc& doc) {
  return WithExtension(doc.m_strPicturePath, kProjectExtension);
}

std::string ProposedCalibrationName(const CLumbraDoc& doc) { return WithExtension(doc.m_strPicturePath, ".scvcal"); }

WorkFileFault CheckProjectSave(const CLumbraDoc& doc) {
  if (doc.m_strPicturePath.empty()) return {IDS_PICTURE_HAS_NO_FILE, {}};
  // The current curve first: its table is the one in view.
  std::vector<int> curves{doc.CurrentCurve()};
  for (int c = 0; c < doc.CurveCount(); ++c) {
    if (c != doc.CurrentCurve()) curves.push_back(c);
  }
  for (const int c : curves) {
    const CurveTableRef table = doc.CurveTable(c);
    for (int i = 0; i < table.GetPointCount(); ++i) {
      const CPoint p = table.pixelPositions.GetAt(i);
      // Valid pixels run from 0 to size - 1: on a picture 640 wide, x = 639 passes and x = 640 is
      // refused.
      if (p.x < 0 || p.y < 0 || p.x >= doc.m_sizeDib.cx || p.y >= doc.m_sizeDib.cy) {
        std::string which = std::to_string(i + 1);
        // The curve is named only when it is not the current one; otherwise the number alone is
        // the detail.
        if (c != doc.CurrentCurve()) which += " (curve \"" + doc.CurveName(c) + "\")";
        return {IDS_PROJECT_POINT_OFF_PICTURE, std::move(which)};
      }
    }
  }
  return {};
}

std::optional<ProjectData> ProjectOf(const CLumbraDoc& doc, bool calibrated, const DigitizingModes& modes,
                                     const std::string& projectFile, std::string& error) {
  ProjectData project;
  // Done first, so an unreadable picture file ends the call before anything else is gathered.
  if (!PictureChecksum(doc.m_strPicturePath, project.picture, error)) return std::nullopt;
  project.picture.path = PicturePathForProject(doc.m_strPicturePath, projectFile);
  std::error_code ec;
  // With the error code, a failing absolute() gives an empty path instead of throwing, and the
  // project is still made.
  project.picture.absolutePath = fs::absolute(doc.m_strPicturePath, ec).lexically_normal().string();
  if (calibrated) project.calibration = CalibrationOf(doc);
  project.centroidMode = modes.centroid;
  project.autoLineMode = modes.autoLine;
  project.followCurveMode = modes.followCurve;
  project.points = ProjectPointsOf(doc);
  ProjectCurvesOf(doc, project.curves, project.currentCurve);
  return project;
}

std::string FindProjectPicture(const ProjectPicture& picture, const std::string& projectFile) {
  for (const std::string& candidate : PictureCandidates(picture, projectFile)) {
    std::error_code ec;
    // The error code keeps a candidate that cannot be examined from throwing; it counts as not
    // found and the next is tried.
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

bool PictureChanged(const ProjectPicture& saved, const ProjectPicture& now) {
  return now.bytes != saved.bytes || now.crc32 != saved.crc32;
}

WorkFileFault CheckProjectFits(const ProjectData& project, long width, long height) {
  // The calibration is tested before the points, so when both lie outside only the calibration is
  // reported.
  if (project.calibration) {
    std::string outside = CalibrationOutsidePicture(*project.calibration, width, height);
    if (!outside.empty()) return {IDS_CALIBRATION_OUTSIDE, std::move(outside)};
  }
  std::string outside = ProjectPointsOutsidePicture(project, width, height);
  if (!outside.empty()) return {IDS_PROJECT_POINTS_OUTSIDE, std::move(outside)};
  return {};
}

void ApplyProject(CLumbraDoc& doc, const ProjectData& project) {
  if (project.calibration) ApplyCalibration(doc, *project.calibration);
  RestoreProjectCurves(doc, project);
}

DigitizingModes ProjectModes(const ProjectData& project) {
  DigitizingModes modes;
  // The modes digitize in plot coordinates: none without the axes. A file naming more than one
  // gets the first of them.
  if (!project.calibration) return modes;
  if (project.centroidMode) {
    modes.centroid = true;
  } else if (project.autoLineMode) {
    modes.autoLine = true;
  } else if (project.followCurveMode) {
    modes.followCurve = true;
  }
  return modes;
}

CalibrationForPicture ReadCalibrationForPicture(std::string_view bytes, long width, long height) {
  CalibrationForPicture result;
  CalibrationReadResult read = ReadCalibrationFile(bytes);
  if (!read.calibration) {
    result.fault = {IDS_NOT_A_CALIBRATION, std::move(read.error)};
    return result;
  }
  std::string outside = CalibrationOutsidePicture(*read.calibration, width, height);
  if (!outside.empty()) {
    result.fault = {IDS_CALIBRATION_OUTSIDE, std::move(outside)};
    return result;
  }
  // Set only after both checks pass, so a result never carries a calibration together with a
  // fault.
  result.calibration = read.calibration;
  return result;
}
