/*
 * Checks the steps between a document and its work files, without any window. Saving runs through
 * CheckProjectSave, ProjectOf and WriteProjectFile; opening runs through ReadProjectFile,
 * FindProjectPicture, CheckProjectFits and ApplyProject, and several tests follow that whole path
 * and then compare documents or texts. A refusal comes back as a WorkFileFault, a message number
 * with a detail string, which counts as true when something is wrong. The proposed names, the
 * choice of mode, calibration files and the export names of several curves are covered as well.
 */
#include "document/work_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "document/lumbra_doc.h"
#include "resources/resource.h"

namespace {

namespace fs = std::filesystem;

// The X axis gives 10 units over the 200 pixels from column 20 to 220, and the Y axis 100 units
// over the 140 pixels from row 160 up to 20. Pixel 120,90 is thus at 5, 50, and pixel 239,0 at
// 10.95, 114.2857, a little beyond both limits.
const AxisCalibration kAxes{{20, 160}, {220, 160}, {20, 20}, 0, 0, 10, 100};

// The three arrays are parallel: one index in all of them is one point, so they must grow
// together. The rows go to whichever curve is current.
void AddRow(CLumbraDoc& doc, CPoint pixel, double x, double y) {
  doc.m_pixelPositions.Add(pixel);
  doc.m_xValues.AddValue(x);
  doc.m_yValues.AddValue(y);
}

// A document whose picture is the file `picture`, 240 x 180 pixels, calibrated, with two points.
void Prepare(CLumbraDoc& doc, const std::string& picture) {
  doc.m_strPicturePath = picture;
  // The size is set by hand because no picture is loaded; the check before saving needs only the
  // width and height. The second point, 239,0, is the top right corner, the last column still on
  // the picture.
  doc.m_sizeDib = CSize(240, 180);
  ApplyCalibration(doc, kAxes);
  AddRow(doc, CPoint(120, 90), 5, 50);
  AddRow(doc, CPoint(239, 0), 10.95, 114.28571428571429);
}

// A file of `bytes` in a folder of its own under the test's temporary folder.
struct TempFile {
  fs::path folder;
  fs::path path;
  explicit TempFile(const std::string& name, const std::string& bytes) {
    // The folder's name depends on the process alone, so two test programs running at once stay
    // apart. Within one test keep a single TempFile alive, since destroying it removes the whole
    // folder.
    folder = fs::path(testing::TempDir()) / ("scrivel-work-files-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    path = folder / name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  ~TempFile() {
    std::error_code ec;
    // The form taking an error_code reports a failed removal there instead of throwing out of a
    // destructor.
    fs::remove_all(folder, ec);
  }
};

TEST(WorkFiles, ProposedNamesFollowTheDataFileElseThePicture) {
  CLumbraDoc doc;
  // With neither a data file nor a picture there is no name to build on, so nothing is proposed.
  EXPECT_EQ(ProposedExportName(doc, ExportFormat::kCsv), "");
  EXPECT_EQ(ProposedProjectName(doc), "");
  doc.m_strPicturePath = "/plots/scan.bmp";
  EXPECT_EQ(ProposedExportName(doc, ExportFormat::kJson), "/plots/scan.json");
  EXPECT_EQ(ProposedProjectName(doc), "/plots/scan.scvproj");
  EXPECT_EQ(ProposedCalibrationName(doc), "/plots/scan.scvcal");
  doc.SetPathName("/data/curve1.dat", FALSE);
  // Once the document has a data file, the export goes beside that one, with only the extension
  // changed to suit the format.
  EXPECT_EQ(ProposedExportName(doc, ExportFormat::kTsv), "/data/curve1.tsv");
  // The project and the calibration belong with the picture.
  EXPECT_EQ(ProposedProjectName(doc), "/plots/scan.scvproj");
}

TEST(WorkFiles, SavingAProjectNeedsAPictureFileAndEveryPointOnIt) {
  CLumbraDoc doc;
  EXPECT_EQ(CheckProjectSave(doc).message, IDS_PICTURE_HAS_NO_FILE);
  Prepare(doc, "/plots/scan.bmp");
  EXPECT_FALSE(CheckProjectSave(doc));
  // Typed in Edit Data beyond the axes: the third point lies one pixel right of the picture.
  AddRow(doc, CPoint(240, 10), 11, 90);
  // The detail counts points from 1, as a table shows them, so index 2 is told as "3". The
  // messages about a project file's contents count from 0 instead.
  const WorkFileFault fault = CheckProjectSave(doc);
  EXPECT_EQ(fault.message, IDS_PROJECT_POINT_OFF_PICTURE);
  EXPECT_EQ(fault.detail, "3");
}

// Built, written, read and given to a fresh document: the same calibration, table and mode.
TEST(WorkFiles, ProjectOfTheDocumentComesBackWhole) {
  // A thousand equal bytes are no bitmap, but building a project takes only the file's size and
  // checksum; the pixel size comes from Prepare.
  const TempFile picture("plot.bmp", std::string(1000, 'b'));
  CLumbraDoc doc;
  Prepare(doc, picture.path.string());
  DigitizingModes modes;
  modes.followCurve = true;
  std::string error;
  const std::optional<ProjectData> project =
      ProjectOf(doc, true, modes, (picture.folder / "work.scvproj").string(), error);
  ASSERT_TRUE(project) << error;
  EXPECT_EQ(project->picture.path, "plot.bmp");
  EXPECT_EQ(project->picture.absolutePath, picture.path.lexically_normal().string());
  EXPECT_EQ(project->picture.bytes, 1000u);
  EXPECT_EQ(project->picture.crc32, Crc32(std::string(1000, 'b')));

  const ProjectReadResult read = ReadProjectFile(WriteProjectFile(*project));
  ASSERT_TRUE(read.project) << read.error;
  EXPECT_EQ(FindProjectPicture(read.project->picture, (picture.folder / "work.scvproj").string()),
            (picture.folder / "plot.bmp").lexically_normal().string());
  EXPECT_FALSE(CheckProjectFits(*read.project, 240, 180));
  CLumbraDoc opened;
  ApplyProject(opened, *read.project);
  EXPECT_EQ(CalibrationOf(opened), kAxes);
  // Neither value is stored in the file, so the opened document must get them again from the
  // calibration, and exactly, or later points would be converted a little differently.
  EXPECT_EQ(opened.m_dCosX, doc.m_dCosX);
  EXPECT_EQ(opened.m_dSinY, doc.m_dSinY);
  ASSERT_EQ(opened.GetPointCount(), 2);
  EXPECT_EQ(opened.GetPointPixel(1), CPoint(239, 0));
  EXPECT_EQ(opened.m_yValues.GetValue(1), 114.28571428571429);
  EXPECT_EQ(ProjectModes(*read.project), modes);

  // Not calibrated: no calibration kept, and no mode to open in.
  const std::optional<ProjectData> uncalibrated =
      ProjectOf(doc, false, modes, (picture.folder / "work.scvproj").string(), error);
  ASSERT_TRUE(uncalibrated) << error;
  // The document still holds its axes; the second argument of ProjectOf decides whether they are
  // kept. Follow Curve was asked for again, yet a mode without axes is not opened.
  EXPECT_FALSE(uncalibrated->calibration);
  EXPECT_FALSE(ProjectModes(*uncalibrated).Any());
}

TEST(WorkFiles, ProjectOfAPictureThatCannotBeReadSaysWhy) {
  CLumbraDoc doc;
  Prepare(doc, (fs::path(testing::TempDir()) / "scrivel-no-such-picture.bmp").string());
  std::string error;
  // The picture's size and checksum are part of every project, so an unreadable picture means no
  // project at all, and `error` carries the system's reason.
  EXPECT_FALSE(ProjectOf(doc, true, {}, "work.scvproj", error));
  EXPECT_EQ(error, "No such file or directory");
}

TEST(WorkFiles, NoPictureFoundWhereTheProjectLooks) {
  ProjectPicture picture;
  picture.path = "scrivel-gone.bmp";
  picture.absolutePath = (fs::path(testing::TempDir()) / "scrivel-gone-too.bmp").string();
  // Both candidates are tried, the one beside the project and the absolute one, and neither
  // exists.
  EXPECT_EQ(FindProjectPicture(picture, (fs::path(testing::TempDir()) / "work.scvproj").string()), "");
}

// Names and folders do not count: a copy elsewhere with the same size and checksum is the same
// picture. A difference in either number is enough to call it changed.
TEST(WorkFiles, APictureChangedIsToldBySizeOrChecksum) {
  const ProjectPicture saved{"a.bmp", "/a.bmp", 100, 0x1234u};
  EXPECT_FALSE(PictureChanged(saved, {"b.bmp", "/b.bmp", 100, 0x1234u}));
  EXPECT_TRUE(PictureChanged(saved, {"a.bmp", "/a.bmp", 101, 0x1234u}));
  EXPECT_TRUE(PictureChanged(saved, {"a.bmp", "/a.bmp", 100, 0x1235u}));
}

TEST(WorkFiles, AProjectThatDoesNotFitThePictureIsRefused) {
  ProjectData project;
  project.calibration = kAxes;
  project.points = {{CPoint(100, 100), 1, 2}};
  EXPECT_FALSE(CheckProjectFits(project, 240, 180));
  // The X limit at x = 220 is off a picture 200 pixels wide, which the point still fits.
  WorkFileFault fault = CheckProjectFits(project, 200, 180);
  EXPECT_EQ(fault.message, IDS_CALIBRATION_OUTSIDE);
  EXPECT_EQ(fault.detail, "the X limit pixel 220,160 lies outside the picture (200 x 180 pixels)");
  // The points are checked with or without a calibration. Row 180 is one past the last row, 179.
  project.calibration.reset();
  project.points.push_back({CPoint(100, 180), 1, 2});
  fault = CheckProjectFits(project, 240, 180);
  EXPECT_EQ(fault.message, IDS_PROJECT_POINTS_OUTSIDE);
  EXPECT_EQ(fault.detail, "points[1].pixel 100,180 lies outside the picture (240 x 180 pixels)");
}

// One mode at most, the first of those the file names, and none without the axes.
TEST(WorkFiles, ProjectModesOpenInOneMode) {
  // The expected modes are given in the order centroid, autoLine, followCurve, which is also their
  // precedence: with all three set only centroid is opened, and autoLine wins over followCurve.
  const struct {
    bool calibrated, centroid, autoLine, followCurve;
    DigitizingModes expected;
  } kCases[] = {
      {true, false, false, false, {}},
      {true, true, false, false, {true, false, false}},
      {true, false, true, false, {false, true, false}},
      {true, false, false, true, {false, false, true}},
      {true, true, true, true, {true, false, false}},
      {true, false, true, true, {false, true, false}},
      {false, false, false, true, {}},
      {false, true, false, false, {}},
  };
  for (const auto& c : kCases) {
    ProjectData project;
    if (c.calibrated) project.calibration = kAxes;
    project.centroidMode = c.centroid;
    project.autoLineMode = c.autoLine;
    project.followCurveMode = c.followCurve;
    EXPECT_EQ(ProjectModes(project), c.expected) << c.calibrated << c.centroid << c.autoLine << c.followCurve;
  }
}

// Exactly one of the two results is filled: a calibration when the file is good and its axes lie
// on the picture, otherwise a fault. The same file passes at 240 pixels wide and fails at 100,
// where column 220 no longer exists.
TEST(WorkFiles, ACalibrationFileIsReadForThePicture) {
  const std::string file = WriteCalibrationFile(kAxes);
  CalibrationForPicture read = ReadCalibrationForPicture(file, 240, 180);
  ASSERT_TRUE(read.calibration);
  EXPECT_FALSE(read.fault);
  EXPECT_EQ(*read.calibration, kAxes);

  read = ReadCalibrationForPicture(file, 100, 180);
  EXPECT_FALSE(read.calibration);
  EXPECT_EQ(read.fault.message, IDS_CALIBRATION_OUTSIDE);
  EXPECT_EQ(read.fault.detail, "the X limit pixel 220,160 lies outside the picture (100 x 180 pixels)");

  read = ReadCalibrationForPicture("{\"scrivel\": \"project\", \"version\": 1}", 240, 180);
  EXPECT_FALSE(read.calibration);
  EXPECT_EQ(read.fault.message, IDS_NOT_A_CALIBRATION);
  // The reader's own message is passed on unchanged. The next check is needed because two empty
  // strings would also compare equal.
  EXPECT_EQ(read.fault.detail, ReadCalibrationFile("{\"scrivel\": \"project\", \"version\": 1}").error);
  EXPECT_FALSE(read.fault.detail.empty());
}

}  // namespace

namespace {

// Prepared, then a second curve "upper, \"B\"" with one point and a third, empty, current.
void AddCurves(CLumbraDoc& doc) {
  // The first curve always exists at index 0, so the new ones get 1 and 2. A new curve becomes
  // current at once, which is why the following AddRow fills it.
  ASSERT_EQ(doc.NewCurve("upper, \"B\""), 1);
  AddRow(doc, CPoint(30, 40), 1.5, 85.71428571428571);
  ASSERT_EQ(doc.NewCurve("C"), 2);
  // Leaves the second curve current, so the tests start with filled and empty curves on either
  // side of the current one.
  doc.SelectCurve(1);
}

TEST(WorkFiles, AProjectKeepsEveryCurveAndTheCurrentOne) {
  const TempFile picture("plot.bmp", std::string(100, 'c'));
  CLumbraDoc doc;
  Prepare(doc, picture.path.string());
  AddCurves(doc);
  std::string error;
  const std::string file = (picture.folder / "work.scvproj").string();
  const std::optional<ProjectData> project = ProjectOf(doc, true, {}, file, error);
  ASSERT_TRUE(project) << error;
  const std::string text = WriteProjectFile(*project);
  EXPECT_NE(text.find("\"version\": 2,"), std::string::npos) << text;
  // The quotes in the curve's name must be escaped in the text, and the comma must not end it.
  EXPECT_NE(text.find("{\"name\": \"upper, \\\"B\\\"\", \"color\": \"#dc0000\", \"points\": [\n"
                      "        {\"pixel\": [30, 40], \"x\": 1.5, \"y\": 85.71428571428571}\n      ]}"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  \"currentCurve\": 1\n}\n"), std::string::npos) << text;

  const ProjectReadResult read = ReadProjectFile(text);
  ASSERT_TRUE(read.project) << read.error;
  EXPECT_FALSE(CheckProjectFits(*read.project, 240, 180));
  CLumbraDoc opened;
  opened.m_strPicturePath = picture.path.string();
  // A leftover count from the document's earlier work. ApplyProject has to clear it, or the next
  // Undo would take away points of the project just opened.
  opened.m_nLastAdded = 2;
  ApplyProject(opened, *read.project);
  ASSERT_EQ(opened.CurveCount(), 3);
  EXPECT_EQ(opened.CurrentCurve(), 1);
  EXPECT_EQ(opened.CurveName(1), "upper, \"B\"");
  EXPECT_EQ(opened.CurveColorOf(1), kCurveColors[1]);
  EXPECT_EQ(opened.CurveColorOf(2), kCurveColors[2]);
  EXPECT_EQ(opened.GetPointCount(), 1);
  EXPECT_EQ(opened.m_nLastAdded, 0);
  // The curves that are not current are read through CurveTable, while the document's own arrays
  // hold the current one.
  EXPECT_EQ(opened.CurveTable(0).GetPointCount(), 2);
  EXPECT_EQ(opened.CurveTable(0).yValues.GetValue(1), 114.28571428571429);
  EXPECT_EQ(opened.CurveTable(2).GetPointCount(), 0);
  // Saved again, the same bytes.
  const std::optional<ProjectData> again = ProjectOf(opened, true, {}, file, error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(WriteProjectFile(*again), text);
}

// A document of its first curve alone writes version 1, which every Scrivel reads.
TEST(WorkFiles, AProjectOfTheFirstCurveAloneIsVersion1) {
  const TempFile picture("plot.bmp", std::string(100, 'c'));
  CLumbraDoc doc;
  Prepare(doc, picture.path.string());
  std::string error;
  const std::optional<ProjectData> project =
      ProjectOf(doc, true, {}, (picture.folder / "work.scvproj").string(), error);
  ASSERT_TRUE(project) << error;
  EXPECT_TRUE(project->curves.empty());
  const std::string text = WriteProjectFile(*project);
  EXPECT_NE(text.find("\"version\": 1,"), std::string::npos);
  EXPECT_EQ(text.find("curve"), std::string::npos);
  // Opened over a document of several curves, it leaves one: "Curve 1", with its points.
  CLumbraDoc opened;
  // Starts from three curves, so the check below shows that opening replaces the old curves
  // instead of adding to them.
  AddCurves(opened);
  ApplyProject(opened, *ReadProjectFile(text).project);
  EXPECT_EQ(opened.CurveCount(), 1);
  EXPECT_TRUE(opened.HasOnlyFirstCurve());
  EXPECT_EQ(opened.GetPointCount(), 2);
}

TEST(WorkFiles, EveryCurvesPointsMustLieOnThePicture) {
  CLumbraDoc doc;
  Prepare(doc, "/plots/scan.bmp");
  AddCurves(doc);
  // Switching away and back moves the tables around; the check must still find each curve's points
  // where they belong.
  doc.SelectCurve(2);
  doc.SelectCurve(1);
  EXPECT_FALSE(CheckProjectSave(doc));
  doc.SelectCurve(2);
  AddRow(doc, CPoint(5, 5), 0, 0);
  doc.SelectCurve(0);
  AddRow(doc, CPoint(5, 5), 0, 0);
  doc.SelectCurve(1);
  AddRow(doc, CPoint(5, 5), 0, 0);
  doc.SelectCurve(0);
  AddRow(doc, CPoint(5, 500), 0, 0);
  doc.SelectCurve(1);
  const WorkFileFault fault = CheckProjectSave(doc);
  EXPECT_EQ(fault.message, IDS_PROJECT_POINT_OFF_PICTURE);
  // Row 500 is the fourth point of the first curve, which is not the current one. With several
  // curves the number alone would be ambiguous, so the curve's name is added.
  EXPECT_EQ(fault.detail, "4 (curve \"Curve 1\")");

  ProjectData project;
  project.points = {{CPoint(1, 1), 0, 0}};
  project.curves = {{"A", "#0000ff", {}}, {"B", "#dc0000", {{CPoint(1, 1), 0, 0}, {CPoint(300, 1), 0, 0}}}};
  const WorkFileFault fits = CheckProjectFits(project, 240, 180);
  EXPECT_EQ(fits.message, IDS_PROJECT_POINTS_OUTSIDE);
  EXPECT_EQ(fits.detail, "curves[1].points[1].pixel 300,1 lies outside the picture (240 x 180 pixels)");
}

}  // namespace

// Each path is the chosen name, an underscore, the curve's name and the extension, in the order of
// the curves. A slash in a curve's name becomes an underscore, and so does a leading dot, hence
// the double underscore in road__hidden.csv.
TEST(WorkFiles, EachCurvesExportFileIsNamedAfterTheChosenFileAndTheCurve) {
  CLumbraDoc doc;
  ASSERT_GE(doc.NewCurve("fit/smooth"), 0);
  ASSERT_GE(doc.NewCurve(".hidden"), 0);
  ASSERT_GE(doc.NewCurve("fit_smooth"), 0);
  const std::vector<std::string> paths = CurveExportPaths(doc, "/out/road.csv");
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths[0], "/out/road_Curve 1.csv");
  // Never a folder or a hidden file of the curve's making.
  EXPECT_EQ(paths[1], "/out/road_fit_smooth.csv");
  EXPECT_EQ(paths[2], "/out/road__hidden.csv");
  // Two names that make one file give one path: the window refuses such an export.
  EXPECT_EQ(paths[3], paths[1]);
}
