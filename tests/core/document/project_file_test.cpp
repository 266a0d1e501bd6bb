/*
 * Pins the exact text of a project file and the helpers around it. The round trips build a
 * ProjectData in memory, turn it into text with WriteProjectFile, read that with ReadProjectFile
 * and compare fields or whole strings. The refusal tables work the other way: ExpectRefused spoils
 * one place in a correct text and demands the exact message naming the field. Further tests cover
 * points off the picture, the CRC-32, and the paths by which a project finds its picture.
 * SampleProject and SampleCurves feed the tables, so a change to either can move the quoted text
 * and line numbers expected there.
 */
#include "document/project_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "document/lumbra_doc.h"

namespace {

// Pixel pairs for the origin, the X limit and the Y limit, then the values 0 and 1 at the origin,
// 10 at the X limit and 1000 at the Y limit, with X linear and Y logarithmic. The origin's Y must
// be above 0 because of the logarithm; the CalibrationLogRule row relies on that.
const AxisCalibration kLogY{{90, 420}, {600, 420}, {90, 40}, 0, 1, 10, 1000, false, true};

// The first two points agree with kLogY. Pixel row 230 is halfway from 420 to 40, so Y is 10 to
// the power 1.5, or 31.6227766; column 345 is halfway from 90 to 600, so X is 5. The third agrees
// with no axis: it brings a negative pixel, a fraction without a finite decimal form and an
// infinity, the values a writer most easily spoils.
ProjectData SampleProject() {
  ProjectData p;
  p.picture = {"scans/logy.bmp", "/data/plots/scans/logy.bmp", 307254, 0x1c291ca3u};
  p.calibration = kLogY;
  p.autoLineMode = true;
  p.points = {{{90, 230}, 0, 31.622776601683793}, {{345, 40}, 5, 1000}, {{-3, 7}, 1.0 / 3.0, HUGE_VAL}};
  return p;
}

// Compares the whole text, so member order, indentation and the eight-digit checksum are all part
// of the format. A deliberate change of format has to change this string too.
TEST(ProjectFile, WritesTheDocumentedForm) {
  ProjectData p = SampleProject();
  // One point keeps the expected text short and leaves out the infinity, which is written as a
  // quoted word.
  p.points.resize(1);
  EXPECT_EQ(WriteProjectFile(p),
            "{\n"
            "  \"scrivel\": \"project\",\n"
            "  \"version\": 1,\n"
            "  \"picture\": {\"path\": \"scans/logy.bmp\", \"absolutePath\": \"/data/plots/scans/logy.bmp\", "
            "\"bytes\": 307254, \"crc32\": \"1c291ca3\"},\n"
            "  \"calibration\": {\n"
            "    \"origin\": {\"pixel\": [90, 420], \"x\": 0, \"y\": 1},\n"
            "    \"xLimit\": {\"pixel\": [600, 420], \"x\": 10},\n"
            "    \"yLimit\": {\"pixel\": [90, 40], \"y\": 1000},\n"
            "    \"xLog\": false,\n"
            "    \"yLog\": true\n"
            "  },\n"
            "  \"modes\": {\"centroid\": false, \"autoLine\": true},\n"
            "  \"points\": [\n"
            "    {\"pixel\": [90, 230], \"x\": 0, \"y\": 31.622776601683793}\n"
            "  ]\n"
            "}\n");
}

// Saved, opened into a fresh document and saved again: the same bytes, and the same doubles.
TEST(ProjectFile, OpenedAndSavedAgainGivesTheSameBytes) {
  const std::string first = WriteProjectFile(SampleProject());
  const ProjectReadResult read = ReadProjectFile(first);
  ASSERT_TRUE(read.project) << read.error;

  // Calibration and points go through a real document, so the final comparison also covers
  // ApplyCalibration and CalibrationOf, and RestoreProjectPoints and ProjectPointsOf, as pairs
  // that undo each other.
  CLumbraDoc doc;
  ApplyCalibration(doc, *read.project->calibration);
  RestoreProjectPoints(doc, read.project->points);
  EXPECT_EQ(doc.GetPointCount(), 3);
  // Restored points are no batch of the user's: with a count of 0, Undo has nothing to take away
  // right after opening.
  EXPECT_EQ(doc.m_nLastAdded, 0);
  EXPECT_EQ(doc.GetPointPixel(2), CPoint(-3, 7));
  // Exact equality is intended. The text must carry enough digits for the reader to arrive at the
  // same double, not merely a close one.
  EXPECT_EQ(doc.m_xValues.GetValue(2), 1.0 / 3.0);
  EXPECT_TRUE(std::isinf(doc.m_yValues.GetValue(2)));

  // The picture and the modes are copied from what was read, while the calibration and the points
  // are taken back out of the document.
  ProjectData again;
  again.picture = read.project->picture;
  again.calibration = CalibrationOf(doc);
  again.centroidMode = read.project->centroidMode;
  again.autoLineMode = read.project->autoLineMode;
  again.points = ProjectPointsOf(doc);
  EXPECT_EQ(WriteProjectFile(again), first);
}

// Each mode comes back as it was saved. "followCurve" appears only while that mode is on, so a
// project in any other mode keeps the bytes it always had, and a file without it opens with the
// mode off.
TEST(ProjectFile, KeepsEveryMode) {
  const struct {
    const char* name;
    bool centroid, autoLine, followCurve;
    const char* modes;
  } kCases[] = {
      {"none", false, false, false, "\"modes\": {\"centroid\": false, \"autoLine\": false},"},
      {"Centroid", true, false, false, "\"modes\": {\"centroid\": true, \"autoLine\": false},"},
      {"Auto Line", false, true, false, "\"modes\": {\"centroid\": false, \"autoLine\": true},"},
      {"Follow Curve", false, false, true,
       "\"modes\": {\"centroid\": false, \"autoLine\": false, \"followCurve\": true},"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ProjectData p = SampleProject();
    p.centroidMode = c.centroid;
    p.autoLineMode = c.autoLine;
    p.followCurveMode = c.followCurve;
    const std::string text = WriteProjectFile(p);
    // The searched piece includes the closing brace, so a stray "followCurve": false after
    // "autoLine" would break the match as surely as a wrong value.
    EXPECT_NE(text.find(c.modes), std::string::npos) << text;
    const ProjectReadResult r = ReadProjectFile(text);
    ASSERT_TRUE(r.project) << r.error;
    EXPECT_EQ(r.project->centroidMode, c.centroid);
    EXPECT_EQ(r.project->autoLineMode, c.autoLine);
    EXPECT_EQ(r.project->followCurveMode, c.followCurve);
    EXPECT_EQ(WriteProjectFile(*r.project), text);
  }
}

// A file without the member "calibration" is refused, as the NoCalibration row shows, so the
// writer must still write that member when there is no calibration, in a form that reads back as
// none.
TEST(ProjectFile, UncalibratedProjectKeepsNoCalibration) {
  ProjectData p = SampleProject();
  p.calibration.reset();
  p.points.clear();
  const ProjectReadResult r = ReadProjectFile(WriteProjectFile(p));
  ASSERT_TRUE(r.project) << r.error;
  EXPECT_FALSE(r.project->calibration);
  EXPECT_TRUE(r.project->points.empty());
}

// JSON has no number for infinity or not-a-number, so these travel as the strings "inf", "-inf"
// and "nan". The X value is tested with isnan because a NaN compares unequal even to itself.
TEST(ProjectFile, NotANumberValuesSurviveInQuotes) {
  ProjectData p = SampleProject();
  p.points = {{{1, 2}, std::nan(""), -HUGE_VAL}};
  const ProjectReadResult r = ReadProjectFile(WriteProjectFile(p));
  ASSERT_TRUE(r.project) << r.error;
  EXPECT_TRUE(std::isnan(r.project->points[0].x));
  EXPECT_EQ(r.project->points[0].y, -HUGE_VAL);
}

// The inserted member holds an object with an array inside, so the reader has to parse and pass
// over nested values, not just skip a plain one. This lets a file carry additions that this reader
// does not know.
TEST(ProjectFile, UnknownMembersAreIgnored) {
  std::string text = WriteProjectFile(SampleProject());
  text.insert(text.find("\"modes\""), "\"comment\": {\"by\": [\"a later version\"]},\n  ");
  EXPECT_TRUE(ReadProjectFile(text).project);
}

// One row of a refusal table: a single replacement in a correct text and the full message it must
// cause. The name becomes part of the test's name, so it may hold only letters and digits and must
// be unique within its table.
struct BadProject {
  const char* name;
  const char* from;  // replaced in the sample project's text
  const char* to;
  const char* error;
};

// GoogleTest finds this through the row's own namespace and prints the row's name in a failure
// instead of the bytes of four pointers.
std::ostream& operator<<(std::ostream& os, const BadProject& c) { return os << c.name; }

// `sample` written, one piece of it replaced as `c` says, is refused with `c`'s message.
void ExpectRefused(const ProjectData& sample, const BadProject& c) {
  std::string text = WriteProjectFile(sample);
  // Only the first occurrence is replaced, so a row's `from` must be long enough to reach the
  // right place. If the piece is not in the text at all, the row fails here rather than testing an
  // unspoiled file.
  const std::size_t at = text.find(c.from);
  ASSERT_NE(at, std::string::npos) << c.from;
  text.replace(at, std::strlen(c.from), c.to);
  const ProjectReadResult r = ReadProjectFile(text);
  EXPECT_FALSE(r.project);
  EXPECT_EQ(r.error, c.error);
}

// An empty fixture of its own ties TEST_P to its table; the curve rows need another one because
// they start from a different sample.
class ProjectFileRefuses : public testing::TestWithParam<BadProject> {};

TEST_P(ProjectFileRefuses, NamingTheField) { ExpectRefused(SampleProject(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Table, ProjectFileRefuses,
    testing::Values(
        BadProject{"CalibrationFile", "\"project\"", "\"calibration\"",
                   "not a Scrivel project file: want \"scrivel\": \"project\""},
        BadProject{"NewerVersion", "\"version\": 1", "\"version\": 7",
                   "version 7 was written by a newer Scrivel; this one reads version 2"},
        BadProject{"VersionAsText", "\"version\": 1", "\"version\": \"1\"",
                   "version: want a whole number within 1..1000000000"},
        BadProject{"NoPicture", "\"picture\"", "\"image\"", "file: missing member \"picture\""},
        BadProject{"PictureAString", "{\"path\": \"scans/logy.bmp\",", "\"x\", \"y\": {",
                   "picture: want an object { ... }"},
        BadProject{"EmptyPath", "\"path\": \"scans/logy.bmp\"", "\"path\": \"\"",
                   "picture.path: want the picture's file name"},
        BadProject{"NulInPath", "\"path\": \"scans/logy.bmp\"", "\"path\": \"scans\\u0000x\"",
                   "picture.path: want the picture's file name"},
        BadProject{"PathANumber", "\"path\": \"scans/logy.bmp\"", "\"path\": 5",
                   "picture.path: want a string in double quotes"},
        BadProject{"NegativeSize", "307254", "-1", "picture.bytes: want a whole number within 0..9007199254740992"},
        BadProject{"ShortCrc", "\"1c291ca3\"", "\"1c291ca\"", "picture.crc32: want eight lowercase hexadecimal digits"},
        BadProject{"UpperCaseCrc", "\"1c291ca3\"", "\"1C291CA3\"",
                   "picture.crc32: want eight lowercase hexadecimal digits"},
        BadProject{"NoCalibration", "\"calibration\"", "\"kalibration\"", "file: missing member \"calibration\""},
        BadProject{"CalibrationPixel", "[600, 420]", "[600, 1e2]",
                   "calibration.xLimit.pixel[1]: want a whole number within -32768..32767"},
        BadProject{"CalibrationLogRule", "\"y\": 1}", "\"y\": -1}",
                   "calibration: a logarithmic Y axis needs the origin's Y value and the Y limit value greater than 0"},
        BadProject{"ModesMissing", "\"modes\"", "\"mode\"", "file: missing member \"modes\""},
        BadProject{"ModeNull", "\"autoLine\": true", "\"autoLine\": null", "modes.autoLine: want true or false"},
        BadProject{"FollowCurveNotTrueOrFalse", "\"autoLine\": true}", "\"autoLine\": true, \"followCurve\": 1}",
                   "modes.followCurve: want true or false"},
        BadProject{"PointsAnObject", "\"points\": [", "\"points\": 5, \"was\": [", "points: want an array [ ... ]"},
        BadProject{"PointNotAnObject", "{\"pixel\": [345, 40], \"x\": 5, \"y\": 1000}", "[345, 40]",
                   "points[1]: want an object { ... }"},
        BadProject{"PointWithoutPixel", "\"pixel\": [345, 40], ", "", "points[1]: missing member \"pixel\""},
        BadProject{"PointPixelFloat", "[345, 40]", "[345, 40.0]",
                   "points[1].pixel[1]: want a whole number within -32768..32767"},
        BadProject{"PointValueWord", "\"y\": \"inf\"", "\"y\": \"infinity\"",
                   "points[2].y: want a number, or \"inf\", \"-inf\" or \"nan\""},
        BadProject{"TrailingGarbage", "\n}\n", "\n}\n}", "line 19: unexpected text after the end of the document"},
        BadProject{"CutShort", "    {\"pixel\": [-3, 7]", "",
                   "line 16: want a value (object, array, string, number, "
                   "true, false or null)"}),
    [](const testing::TestParamInfo<BadProject>& row) { return std::string(row.param.name); });

// A picture of 240 x 180 pixels has columns 0 to 239 and rows 0 to 179, so 240 and 180 are the
// first positions off it. The first offending point is reported and the index counts from 0, hence
// points[1] for the second.
TEST(PointsOutsidePicture, NamesTheFirstPointOffThePicture) {
  const struct {
    const char* name;
    std::vector<CPoint> pixels;
    std::string fault;
  } kCases[] = {
      {"all on it, corners included", {CPoint(0, 0), CPoint(239, 179)}, ""},
      {"none", {}, ""},
      {"right of it",
       {CPoint(5, 5), CPoint(240, 10)},
       "points[1].pixel 240,10 lies outside the picture (240 x 180 pixels)"},
      {"below it", {CPoint(5, 180)}, "points[0].pixel 5,180 lies outside the picture (240 x 180 pixels)"},
      {"left of it", {CPoint(-1, 5)}, "points[0].pixel -1,5 lies outside the picture (240 x 180 pixels)"},
      {"above it, after another off it",
       {CPoint(1, -3), CPoint(999, 1)},
       "points[0].pixel 1,-3 lies outside the picture (240 x 180 pixels)"},
  };
  for (const auto& c : kCases) {
    std::vector<ProjectPoint> points;
    // The values 1.0 and 2.0 are fillers: the check looks at pixels alone.
    for (const CPoint p : c.pixels) points.push_back({p, 1.0, 2.0});
    EXPECT_EQ(PointsOutsidePicture(points, 240, 180), c.fault) << c.name;
  }
}

// 0xCBF43926 is the published CRC-32 check value for the digits 1 to 9. The last line passes an
// earlier result in as the start, which must equal one pass over the joined text; a checksum taken
// piece by piece depends on that.
TEST(Crc32, MatchesTheStandardCheckValue) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926u);
}

TEST(PictureChecksum, SizeAndCrcOfTheFileInPieces) {
  const std::string path = testing::TempDir() + "scrivel-checksum-" + std::to_string(::getpid());
  std::string bytes(200000, '\0');
  // The pattern repeats after 251 bytes, a prime, so neighbouring blocks of a power-of-two size
  // differ. Blocks read twice, dropped or swapped would therefore show in the checksum.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  {
    // The inner block ends with the file closed, so all buffered bytes are on disk before the
    // checksum reads them.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ProjectPicture picture;
  std::string error;
  ASSERT_TRUE(PictureChecksum(path, picture, error)) << error;
  EXPECT_EQ(picture.bytes, bytes.size());
  EXPECT_EQ(picture.crc32, Crc32(bytes));
  std::remove(path.c_str());
  // With the file gone the call must report failure, and the message is the system's own text for
  // a missing file.
  EXPECT_FALSE(PictureChecksum(path, picture, error));
  EXPECT_EQ(error, "No such file or directory");
}

// Points need no calibration to be written or read: the three values come back as stored, since
// nothing is recomputed from axes that do not exist.
TEST(ProjectFile, PointsTypedBeforeCalibratingAreKept) {
  ProjectData p = SampleProject();
  p.calibration.reset();
  const ProjectReadResult r = ReadProjectFile(WriteProjectFile(p));
  ASSERT_TRUE(r.project) << r.error;
  EXPECT_EQ(r.project->points.size(), 3u);
}

// Both paths are normalised before they are compared. In the last case /data/./plots and
// /data/plots/sub/.. both come down to /data/plots, so the file name alone remains.
TEST(PicturePathForProject, RelativeToTheProjectsFolder) {
  EXPECT_EQ(PicturePathForProject("/data/plots/scan.bmp", "/data/plots/scan.scvproj"), "scan.bmp");
  EXPECT_EQ(PicturePathForProject("/data/plots/raw/scan.bmp", "/data/plots/projects/scan.scvproj"), "../raw/scan.bmp");
  EXPECT_EQ(PicturePathForProject("/data/./plots/scan.bmp", "/data/plots/sub/../p.scvproj"), "scan.bmp");
}

// A relative path is resolved against the folder of the project being opened: ../raw/scan.bmp from
// /new/projects gives /new/raw/scan.bmp. It comes first so that a project moved together with its
// picture finds the moved copy. When both paths come to the same file it is listed once, and an
// absolute stored path does not depend on where the project lies.
TEST(PictureCandidates, StoredPathFirstThenTheAbsoluteOne) {
  const ProjectPicture relative{"../raw/scan.bmp", "/old/raw/scan.bmp", 0, 0};
  EXPECT_EQ(PictureCandidates(relative, "/new/projects/p.scvproj"),
            (std::vector<std::string>{"/new/raw/scan.bmp", "/old/raw/scan.bmp"}));
  const ProjectPicture same{"scan.bmp", "/here/scan.bmp", 0, 0};
  EXPECT_EQ(PictureCandidates(same, "/here/p.scvproj"), (std::vector<std::string>{"/here/scan.bmp"}));
  const ProjectPicture absolute{"/abs/scan.bmp", "", 0, 0};
  EXPECT_EQ(PictureCandidates(absolute, "p.scvproj"), (std::vector<std::string>{"/abs/scan.bmp"}));
}

}  // namespace

namespace {

// The current curve's points live in `points`, and its own entry in `curves` stays empty. Here
// curve "B", index 1, is current, so the point at 90,230 belongs to it although its entry lists
// none.
ProjectData SampleCurves() {
  ProjectData p = SampleProject();
  p.points.resize(1);
  p.curves = {{"Curve 1", "#0000ff", {{{345, 40}, 5, 1000}}}, {"B", "#dc0000", {}}};
  p.currentCurve = 1;
  return p;
}

TEST(ProjectFile, Version2KeepsTheCurvesInTheirOrder) {
  // The writer puts `points` under the entry that currentCurve names, so in the text each curve
  // shows its own points and there is no separate top-level list.
  const std::string text = WriteProjectFile(SampleCurves());
  EXPECT_NE(text.find("  \"curves\": [\n"
                      "    {\"name\": \"Curve 1\", \"color\": \"#0000ff\", \"points\": [\n"
                      "        {\"pixel\": [345, 40], \"x\": 5, \"y\": 1000}\n"
                      "      ]},\n"
                      "    {\"name\": \"B\", \"color\": \"#dc0000\", \"points\": [\n"
                      "        {\"pixel\": [90, 230], \"x\": 0, \"y\": 31.622776601683793}\n"
                      "      ]}\n"
                      "  ],\n"
                      "  \"currentCurve\": 1\n"
                      "}\n"),
            std::string::npos)
      << text;
  // Reading undoes that: the points of curve 1 move to `points` and its entry is left empty again.
  // Without this a second save would not give the same text.
  const ProjectReadResult r = ReadProjectFile(text);
  ASSERT_TRUE(r.project) << r.error;
  EXPECT_EQ(r.project->currentCurve, 1);
  ASSERT_EQ(r.project->curves.size(), 2u);
  EXPECT_EQ(r.project->points.size(), 1u);
  EXPECT_EQ(r.project->points[0].pixel, CPoint(90, 230));
  EXPECT_TRUE(r.project->curves[1].points.empty());
  EXPECT_EQ(WriteProjectFile(*r.project), text);
}

class ProjectCurvesRefused : public testing::TestWithParam<BadProject> {};

TEST_P(ProjectCurvesRefused, NamingTheField) { ExpectRefused(SampleCurves(), GetParam()); }

// Errors inside a curve carry its index, as in curves[0].points[0].pixel[1]. CurvePointsMissing
// includes the colour in its `from` to get past the first curve's "points". With two curves the
// highest valid currentCurve is 1, so 2 is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectCurvesRefused,
    testing::Values(
        BadProject{"NoCurves", "\"curves\"", "\"kurves\"", "file: missing member \"curves\""},
        BadProject{"CurvesEmpty", "\"curves\": [", "\"curves\": [], \"was\": [",
                   "curves: want an array of one curve or more"},
        BadProject{"NameTwice", "\"name\": \"B\"", "\"name\": \"Curve 1\"",
                   "curves[1].name: \"Curve 1\" is the name of an earlier curve"},
        BadProject{"NameEmpty", "\"name\": \"B\"", "\"name\": \"\"", "curves[1].name: want the curve's name"},
        BadProject{"ColorUpperCase", "\"#dc0000\"", "\"#DC0000\"",
                   "curves[1].color: want \"#rrggbb\", six lowercase hexadecimal digits"},
        BadProject{"ColorShort", "\"#dc0000\"", "\"#dc000\"",
                   "curves[1].color: want \"#rrggbb\", six lowercase hexadecimal digits"},
        BadProject{"CurvePointsMissing", "\"color\": \"#dc0000\", \"points\"", "\"color\": \"#dc0000\", \"dots\"",
                   "curves[1]: missing member \"points\""},
        BadProject{"CurvePointBad", "[345, 40]", "[345, 40.5]",
                   "curves[0].points[0].pixel[1]: want a whole number within -32768..32767"},
        BadProject{"CurrentPastTheEnd", "\"currentCurve\": 1", "\"currentCurve\": 2",
                   "currentCurve: want a whole number within 0..1"},
        BadProject{"CurrentMissing", "\"currentCurve\"", "\"current\"", "file: missing member \"currentCurve\""}),
    [](const testing::TestParamInfo<BadProject>& row) { return std::string(row.param.name); });

// A version 1 file, as every Scrivel before several curves wrote it, opens as its one curve.
TEST(ProjectFile, Version1OpensAsOneCurve) {
  // A project whose `curves` is empty is written as version 1, with its points at the top level.
  ProjectData p = SampleProject();
  const std::string text = WriteProjectFile(p);
  ASSERT_NE(text.find("\"version\": 1,"), std::string::npos);
  const ProjectReadResult r = ReadProjectFile(text);
  ASSERT_TRUE(r.project) << r.error;
  EXPECT_TRUE(r.project->curves.empty());
  EXPECT_EQ(r.project->points.size(), 3u);
  // A version 1 file's "curves" is not read: they came with version 2.
  std::string withCurves = text;
  // The number 5 would be refused as "curves" in a version 2 file; here it passes as an unknown
  // member, because the version decides which members are looked at.
  withCurves.insert(withCurves.find("\"points\""), "\"curves\": 5,\n  ");
  EXPECT_TRUE(ReadProjectFile(withCurves).project);
}

}  // namespace
