/*
 * Checks how an axis calibration is turned into JSON text, read back and put into a document, and
 * which faults are refused with which words. Round trips compare whole calibrations. One test also
 * calibrates a second document from the written text and wants the same conversions as in the
 * first, which was set up through the settings dialog. Two tables of parameterized rows damage a
 * valid text or a valid calibration and compare the complete message. The constants below feed
 * both tables, so a changed number also changes texts and coordinates spelled out further down.
 */
#include "document/calibration_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "document/lumbra_doc.h"
#include "tests/support/scripted_prompt.h"

namespace {

// 400 pixels right stand for 0 to 10 and 400 pixels up for 0 to 100. Both origin values are 0, so
// setting a log flag on a copy makes it invalid, which the log X rows further down rely on.
const AxisCalibration kLinear{{100, 400}, {500, 400}, {100, 0}, 0, 0, 10, 100};
// Y starts at 1 because a log axis needs values above 0. The refusal rows search the written text
// for these numbers, such as [600, 420], and must find them.
const AxisCalibration kLogY{{90, 420}, {600, 420}, {90, 40}, 0, 1, 10, 1000, false, true};
// Pixels at both ends of the 16-bit range, fractions with no exact binary form and exponents near
// the limits of a double: a writer that drops digits or clamps values fails the round trip here.
const AxisCalibration kOdd{{-32768, 32767}, {3, 1}, {0, 0}, -0.1, 1e300, 1.0 / 3.0, -7e-300};
// The words of a calibration typed on the command line.
constexpr CalibrationNames kOptionNames{
    .xLog = "--xlog", .yLog = "--ylog", .origin = "--origin", .xLimit = "--xlimit", .yLimit = "--ylimit"};

TEST(CalibrationFile, WritesTheDocumentedForm) {
  // The comparison covers spacing, member order and the final newline. Each limit carries only the
  // value of its own axis. The refusal rows below edit this text by literal match, so a change of
  // layout breaks them too.
  EXPECT_EQ(WriteCalibrationFile(kLogY),
            "{\n"
            "  \"scrivel\": \"calibration\",\n"
            "  \"version\": 1,\n"
            "  \"calibration\": {\n"
            "    \"origin\": {\"pixel\": [90, 420], \"x\": 0, \"y\": 1},\n"
            "    \"xLimit\": {\"pixel\": [600, 420], \"x\": 10},\n"
            "    \"yLimit\": {\"pixel\": [90, 40], \"y\": 1000},\n"
            "    \"xLog\": false,\n"
            "    \"yLog\": true\n"
            "  }\n"
            "}\n");
}

TEST(CalibrationFile, RoundTripsEveryFieldExactly) {
  for (const AxisCalibration& c : {kLinear, kLogY, kOdd}) {
    const CalibrationReadResult r = ReadCalibrationFile(WriteCalibrationFile(c));
    // Stops the test before the next line dereferences an empty result, and prints the reader's
    // reason.
    ASSERT_TRUE(r.calibration) << r.error;
    EXPECT_EQ(*r.calibration, c);
  }
}

// The second document is calibrated from the first one's file, not by its clicks; the same clicks
// must give the same values, bit for bit.
TEST(CalibrationFile, ReusedGivesTheSamePointsAsTheCalibratedDocument) {
  for (const AxisCalibration& c : {kLinear, kLogY}) {
    // Calibrated as the window does it: the values typed into Plot Axes Settings, confirmed.
    CLumbraDoc clicked;
    ScriptedPrompt dialog;
    // Plays the user: it fills in every setting and returns TRUE for a confirmed dialog. The
    // lambda holds c by reference, so it must not outlive this pass of the loop.
    dialog.axisSettings = [&c](AxisSettings& s) {
      s = {c.origin,
           c.xLimit,
           c.yLimit,
           c.originX,
           c.originY,
           c.xLimitValue,
           c.yLimitValue,
           c.xLog ? TRUE : FALSE,
           c.yLog ? TRUE : FALSE};
      return TRUE;
    };
    clicked.SetContext(&dialog.context);
    clicked.OnAxisSettings();
    // Makes sure the dialog route stored exactly the intended calibration. Without this, two
    // equally wrong documents could agree below.
    ASSERT_EQ(CalibrationOf(clicked), c);

    const CalibrationReadResult r = ReadCalibrationFile(WriteCalibrationFile(CalibrationOf(clicked)));
    ASSERT_TRUE(r.calibration) << r.error;
    CLumbraDoc reused;
    ApplyCalibration(reused, *r.calibration);
    // One click inside the plot, two opposite corners of a 640 x 480 picture and one outside it,
    // since conversion is not confined to the picture.
    for (const CPoint click : {CPoint(300, 200), CPoint(0, 0), CPoint(639, 479), CPoint(-20, 1000)}) {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      clicked.PixelToPlot(click, &x1, &y1);
      reused.PixelToPlot(click, &x2, &y2);
      // Comparing bytes is stricter than ==, which would accept 0.0 for -0.0.
      EXPECT_EQ(std::memcmp(&x1, &x2, sizeof x1), 0) << click.x << "," << click.y;
      EXPECT_EQ(std::memcmp(&y1, &y2, sizeof y1), 0) << click.x << "," << click.y;
    }
    // The written form holds no angles, so equal cosines and sines show that applying a
    // calibration derives them again from the pixels.
    EXPECT_EQ(reused.m_dCosX, clicked.m_dCosX);
    EXPECT_EQ(reused.m_dSinY, clicked.m_dSinY);
  }
}

TEST(CalibrationFile, ApplyingMovesALimitOnTheOriginAsTheDialogDoes) {
  CLumbraDoc doc;
  // The X limit equals the origin, an axis of zero length with no direction. Applying moves it 3
  // pixels right, from 100 to 103.
  ApplyCalibration(doc, {{100, 400}, {100, 400}, {100, 0}, 0, 0, 10, 100});
  EXPECT_EQ(doc.m_ptXLimit, CPoint(103, 400));
}

// One row of the refusal table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct BadCalibration {
  const char* name;
  std::string text;
  const char* error;
};

// GoogleTest prints a parameter through this operator; a failing row then shows its name rather
// than the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BadCalibration& c) { return os << c.name; }

class CalibrationFileRefuses : public testing::TestWithParam<BadCalibration> {};

TEST_P(CalibrationFileRefuses, NamingTheField) {
  const CalibrationReadResult r = ReadCalibrationFile(GetParam().text);
  EXPECT_FALSE(r.calibration);
  EXPECT_EQ(r.error, GetParam().error);
}

// Damages the valid text at the first place where from occurs, so from must be long enough to hit
// the right one. For example "y": 1} with its brace finds the origin, because the Y limit reads
// "y": 1000}.
std::string With(std::string_view from, std::string_view to) {
  std::string text = WriteCalibrationFile(kLogY);
  const std::size_t at = text.find(from);
  // This text is not JSON, so a row whose search fails gets the wrong message and is noticed,
  // instead of testing an undamaged text.
  if (at == std::string::npos) return "from text not found";
  return text.replace(at, from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CalibrationFileRefuses,
    testing::Values(
        BadCalibration{"NotJson", "origin 1 2",
                       "line 1: want a value (object, array, string, number, true, false or null)"},
        BadCalibration{"Array", "[]", "not a Scrivel calibration file: want a JSON object"},
        BadCalibration{"ProjectFile", With("\"calibration\",", "\"project\","),
                       "not a Scrivel calibration file: want \"scrivel\": \"calibration\""},
        BadCalibration{"NewerVersion", With("\"version\": 1", "\"version\": 2"),
                       "version 2 was written by a newer Scrivel; this one reads version 1"},
        BadCalibration{"VersionZero", With("\"version\": 1", "\"version\": 0"),
                       "version: want a whole number within 1..1000000000"},
        BadCalibration{"NoCalibration", "{\"scrivel\": \"calibration\", \"version\": 1}",
                       "file: missing member \"calibration\""},
        BadCalibration{"NoXLimit", With("\"xLimit\"", "\"xlimit\""), "calibration: missing member \"xLimit\""},
        BadCalibration{"PixelNotWhole", With("[600, 420]", "[600.5, 420]"),
                       "calibration.xLimit.pixel[0]: want a whole number within -32768..32767"},
        BadCalibration{"PixelBeyond16Bits", With("[90, 420]", "[90, 32768]"),
                       "calibration.origin.pixel[1]: want a whole number within -32768..32767"},
        BadCalibration{"PixelOneNumber", With("[90, 40]", "[90]"),
                       "calibration.yLimit.pixel: want [x, y], two whole numbers within -32768..32767"},
        BadCalibration{"ValueAString", With("\"y\": 1000", "\"y\": \"1000\""), "calibration.yLimit.y: want a number"},
        BadCalibration{"OriginWithoutY", With(", \"y\": 1}", "}"), "calibration.origin: missing member \"y\""},
        BadCalibration{"FlagANumber", With("\"yLog\": true", "\"yLog\": 1"), "calibration.yLog: want true or false"},
        BadCalibration{"LogAxisThroughZero", With("\"y\": 1}", "\"y\": 0}"),
                       "calibration: a logarithmic Y axis needs the origin's Y value and the Y limit value greater "
                       "than 0"},
        BadCalibration{"Cut", WriteCalibrationFile(kLogY).substr(0, 60), "line 4: the document ends inside a string"}),
    [](const testing::TestParamInfo<BadCalibration>& row) { return std::string(row.param.name); });

TEST(CalibrationOutsidePicture, NamesThePointOffThePicture) {
  EXPECT_EQ(CalibrationOutsidePicture(kLinear, 640, 480), "");
  // Columns of a picture 500 wide run from 0 to 499, so the limit at 500 is just outside. Row 0 of
  // the Y limit still counts as inside.
  EXPECT_EQ(CalibrationOutsidePicture(kLinear, 500, 480),
            "the X limit pixel 500,400 lies outside the picture (500 x 480 pixels)");
  EXPECT_EQ(CalibrationOutsidePicture(kOdd, 640, 480),
            "the origin pixel -32768,32767 lies outside the picture (640 x 480 pixels)");
  // The caller's names replace only the words for the point; the rest of the message stays the
  // same.
  EXPECT_EQ(CalibrationOutsidePicture(kLinear, 500, 480, kOptionNames),
            "--xlimit pixel 500,400 lies outside the picture (500 x 480 pixels)");
}

// One check for every calibration, whoever made it; only the words of its messages differ.
struct CheckCase {
  const char* name;
  AxisCalibration calibration;
  // A row that gives {} gets the default words, such as "a logarithmic X axis".
  CalibrationNames names;
  // The complete message, or an empty string for a valid calibration.
  const char* error;
};

std::ostream& operator<<(std::ostream& os, const CheckCase& c) { return os << c.name; }

class CheckCalibrationTable : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckCalibrationTable, GivesTheFaultInItsWords) {
  EXPECT_EQ(CheckCalibration(GetParam().calibration, GetParam().names), GetParam().error);
}

// Takes the calibration by value, so the shared constant stays as it is. The plain function
// pointer accepts only lambdas without captures.
AxisCalibration Changed(AxisCalibration c, void (*change)(AxisCalibration&)) {
  change(c);
  return c;
}

// Both ends of a log axis are covered: kLinear fails by its origin value 0 although its limit is
// 10, and kLogY with limit -1000 fails although its origin is 1. The message for an infinite value
// names no axis, even with the option names given.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckCalibrationTable,
    testing::Values(
        CheckCase{"Linear", kLinear, {}, ""}, CheckCase{"LogYAbove0", kLogY, {}, ""},
        // A linear axis may pass through 0 and below: only a log axis needs its values above 0.
        CheckCase{"LinearThroughNegatives", kOdd, {}, ""},
        CheckCase{"LogXThroughZero",
                  Changed(kLinear, [](AxisCalibration& c) { c.xLog = true; }),
                  {},
                  "a logarithmic X axis needs the origin's X value and the X limit value greater than 0"},
        CheckCase{"LogXThroughZeroTyped", Changed(kLinear, [](AxisCalibration& c) { c.xLog = true; }), kOptionNames,
                  "--xlog needs the origin's X value and the X limit value greater than 0"},
        CheckCase{"LogYLimitNegativeTyped", Changed(kLogY, [](AxisCalibration& c) { c.yLimitValue = -1000; }),
                  kOptionNames, "--ylog needs the origin's Y value and the Y limit value greater than 0"},
        CheckCase{"LogYOriginZero",
                  Changed(kLogY, [](AxisCalibration& c) { c.originY = 0; }),
                  {},
                  "a logarithmic Y axis needs the origin's Y value and the Y limit value greater than 0"},
        CheckCase{"ValueNotFinite",
                  Changed(kLogY, [](AxisCalibration& c) { c.xLimitValue = std::numeric_limits<double>::infinity(); }),
                  kOptionNames, "the calibration values must be finite numbers"}),
    [](const testing::TestParamInfo<CheckCase>& row) { return std::string(row.param.name); });

}  // namespace
