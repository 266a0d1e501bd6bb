/*
 * Checks the text ExportTable makes from a document, as CSV, TSV and JSON, in its one-curve and
 * several-curve forms. The fixture calibrates a document, and points are put straight into its
 * tables, so the numbers exported are the ones given and not the result of a pixel conversion.
 * Delimited output is compared byte for byte, while JSON is mostly parsed again and looked up by
 * key. The curve fixture builds on the first, and its tests depend on the order in which its
 * curves are made.
 */
#include "document/export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "document/calibration_file.h"
#include "document/json_text.h"
#include "document/lumbra_doc.h"

namespace {

const AxisCalibration kLinear{{100, 400}, {500, 400}, {100, 0}, 0, 0, 10, 100};

class ExportTest : public testing::Test {
 protected:
  void SetUp() override { ApplyCalibration(doc_, kLinear); }
  // Appends to three parallel lists, where one index is one point, so all three must grow
  // together. The pixel and the values need not agree under the calibration.
  void Add(CPoint pixel, double x, double y) {
    doc_.m_pixelPositions.Add(pixel);
    doc_.m_xValues.AddValue(x);
    doc_.m_yValues.AddValue(y);
  }
  CLumbraDoc doc_;
};

// The name is also the suffix of the generated test's name, so it must be unique and hold only
// letters, digits and underscores.
struct ExportCase {
  const char* name;
  ExportOptions options;
  std::string expected;
};

std::ostream& operator<<(std::ostream& os, const ExportCase& c) { return os << c.name; }

class ExportFormats : public ExportTest, public testing::WithParamInterface<ExportCase> {};

TEST_P(ExportFormats, WriteHeaderAndPoints) {
  Add({300, 200}, 5, 50);
  // The sum 0.1 + 0.2 is not the double nearest 0.3, so the shortest text that reads back the same
  // needs 17 digits, 0.30000000000000004, while the general form rounds it to 0.3. Likewise 2.5e6
  // is 2500000 in the one and 2.5e+006, with a three-digit exponent, in the other.
  Add({101, 3}, 0.1 + 0.2, 2.5e6);
  EXPECT_EQ(ExportTable(doc_, GetParam().options), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExportFormats,
    testing::Values(ExportCase{"CsvShortest", {}, "x,y\n5,50\n0.30000000000000004,2500000\n"},
                    ExportCase{"CsvGeneralLikeTheDataFile",
                               {ExportFormat::kCsv, ExportNumbers::kGeneral},
                               "x,y\n5,50\n0.3,2.5e+006\n"},
                    ExportCase{"CsvCrLf",
                               {ExportFormat::kCsv, ExportNumbers::kShortest, true},
                               "x,y\r\n5,50\r\n0.30000000000000004,2500000\r\n"},
                    ExportCase{"CsvNamesQuoted",
                               {ExportFormat::kCsv, ExportNumbers::kShortest, false, "time, s", "say \"hi\""},
                               "\"time, s\",\"say \"\"hi\"\"\"\n5,50\n0.30000000000000004,2500000\n"},
                    ExportCase{"Tsv", {ExportFormat::kTsv}, "x\ty\n5\t50\n0.30000000000000004\t2500000\n"},
                    ExportCase{"TsvNamesWithoutTabs",
                               {ExportFormat::kTsv, ExportNumbers::kGeneral, false, "a\tb", "c\nd"},
                               "a b\tc d\n5\t50\n0.3\t2.5e+006\n"}),
    [](const testing::TestParamInfo<ExportCase>& row) { return std::string(row.param.name); });

// A comma, a quote, a line feed or a carriage return each forces quotes, and a quote inside is
// doubled. Spaces alone do not, and an empty field stays empty.
TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(CsvField("plain text"), "plain text");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(CsvField("line\nbreak"), "\"line\nbreak\"");
  EXPECT_EQ(CsvField("cr\r"), "\"cr\r\"");
  EXPECT_EQ(CsvField(""), "");
}

TEST_F(ExportTest, JsonHoldsCalibrationAndBothCoordinates) {
  AxisCalibration logY = kLinear;
  logY.yLog = true;
  // A logarithmic axis has no place for 0, so the origin's value moves from 0 to 1.
  logY.originY = 1;
  ApplyCalibration(doc_, logY);
  Add({300, 200}, 5, 31.622776601683793);
  Add({-5, 7}, -0.5, HUGE_VAL);
  ExportOptions options;
  options.format = ExportFormat::kJson;
  options.xName = "t";
  const std::string text = ExportTable(doc_, options);
  const JsonParseResult r = ParseJson(text);
  // Stops here with the parser's error, since the lines below dereference the value.
  ASSERT_TRUE(r.value) << r.error << "\n" << text;
  const JsonValue& root = *r.value;
  EXPECT_EQ(root.Find("scrivel")->text(), "export");
  EXPECT_EQ(root.Find("columns")->items()[0].text(), "t");
  std::string error;
  const auto calibration = CalibrationFromJson(*root.Find("calibration"), "calibration", error);
  ASSERT_TRUE(calibration) << error;
  // Compared with what the document holds, not with logY, so only the trip through JSON is tested.
  EXPECT_EQ(*calibration, CalibrationOf(doc_));
  const JsonValue& points = *root.Find("points");
  ASSERT_EQ(points.items().size(), 2u);
  EXPECT_EQ(points.items()[0].Find("pixel")->items()[0].number, 300);
  EXPECT_EQ(points.items()[0].Find("pixel")->items()[1].number, 200);
  EXPECT_EQ(points.items()[0].Find("y")->number, 31.622776601683793);
  EXPECT_EQ(points.items()[1].Find("pixel")->items()[0].number, -5);
  EXPECT_EQ(points.items()[1].Find("x")->number, -0.5);
  // Not a number JSON can hold.
  EXPECT_EQ(points.items()[1].Find("y")->kind, JsonValue::Kind::kNull);
}

TEST_F(ExportTest, EmptyTableGivesHeaderOnly) {
  EXPECT_EQ(ExportTable(doc_, {}), "x,y\n");
  ExportOptions json;
  json.format = ExportFormat::kJson;
  const JsonParseResult r = ParseJson(ExportTable(doc_, json));
  ASSERT_TRUE(r.value) << r.error;
  EXPECT_TRUE(r.value->Find("points")->items().empty());
}

TEST_F(ExportTest, JsonCrLfEndsEveryLine) {
  Add({1, 2}, 3, 4);
  ExportOptions options{ExportFormat::kJson, ExportNumbers::kShortest, true};
  const std::string text = ExportTable(doc_, options);
  // Looks at each line feed for a carriage return just before it. The check that the position is
  // above 0 keeps the index from wrapping round.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ASSERT_GT(at, 0u);
    EXPECT_EQ(text[at - 1], '\r') << "at " << at;
  }
  EXPECT_TRUE(ParseJson(text).value);
}

// Curve "Curve 1" with two points, then "run 2, \"hot\"" with one, current, and "empty".
class ExportCurvesTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    Add({300, 200}, 5, 50);
    Add({101, 3}, 0.5, 2.5e6);
    // A new curve becomes the current one, and Add fills the current curve, so the order of these
    // calls decides which curve gets which points.
    doc_.NewCurve("run 2, \"hot\"");
    Add({200, 100}, 2.5, 75);
    doc_.NewCurve("empty");
    // Leaves the middle curve current, so an export that wrote only the current curve, or began
    // with it, would fail the tests.
    doc_.SelectCurve(1);
  }
};

TEST_F(ExportCurvesTest, DelimitedNameEachRowsCurveFirst) {
  // With several curves a column for the curve's name comes first, and the empty curve gives no
  // row. Choosing one by its zero-based index drops that column.
  const struct {
    const char* name;
    ExportOptions options;
    std::string expected;
  } kCases[] = {
      {"CSV, the name quoted", {}, "curve,x,y\nCurve 1,5,50\nCurve 1,0.5,2500000\n\"run 2, \"\"hot\"\"\",2.5,75\n"},
      {"TSV", {ExportFormat::kTsv}, "curve\tx\ty\nCurve 1\t5\t50\nCurve 1\t0.5\t2500000\nrun 2, \"hot\"\t2.5\t75\n"},
      {"one curve chosen: as a document of that curve", {.curve = 0}, "x,y\n5,50\n0.5,2500000\n"},
      {"the empty one chosen", {.curve = 2}, "x,y\n"},
  };
  for (const auto& c : kCases) EXPECT_EQ(ExportTable(doc_, c.options), c.expected) << c.name;
}

TEST_F(ExportCurvesTest, JsonHasAnArrayOfCurves) {
  ExportOptions options;
  options.format = ExportFormat::kJson;
  const std::string text = ExportTable(doc_, options);
  const JsonParseResult r = ParseJson(text);
  ASSERT_TRUE(r.value) << r.error << "\n" << text;
  EXPECT_EQ(r.value->Find("version")->number, kExportCurvesVersion);
  // Find gives a null pointer for a key that is absent, so the several-curve form has no points at
  // its top level.
  EXPECT_EQ(r.value->Find("points"), nullptr);
  const JsonValue& curves = *r.value->Find("curves");
  ASSERT_EQ(curves.items().size(), 3u);
  const struct {
    std::string name, color;
    std::size_t points;
  } kWant[] = {{"Curve 1", "#0000ff", 2}, {"run 2, \"hot\"", "#dc0000", 1}, {"empty", "#008c00", 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(curves.items()[i].Find("name")->text(), kWant[i].name);
    EXPECT_EQ(curves.items()[i].Find("color")->text(), kWant[i].color);
    EXPECT_EQ(curves.items()[i].Find("points")->items().size(), kWant[i].points);
  }
  EXPECT_EQ(curves.items()[0].Find("points")->items()[1].Find("y")->number, 2.5e6);
  EXPECT_EQ(curves.items()[1].Find("points")->items()[0].Find("pixel")->items()[0].number, 200);
  // One curve chosen: the form of one curve, its points in place of the array.
  options.curve = 1;
  const JsonParseResult one = ParseJson(ExportTable(doc_, options));
  ASSERT_TRUE(one.value) << one.error;
  EXPECT_EQ(one.value->Find("version")->number, kExportVersion);
  EXPECT_EQ(one.value->Find("points")->items().size(), 1u);
  EXPECT_EQ(one.value->Find("curves"), nullptr);
}

// Deleted down to one curve, the export is the one-curve form again.
TEST_F(ExportCurvesTest, OneCurveLeftWritesTheFormOfOne) {
  // The higher index goes first: with curve 1 deleted before it, only indexes 0 and 1 would be
  // left.
  ASSERT_TRUE(doc_.DeleteCurve(2));
  ASSERT_TRUE(doc_.DeleteCurve(1));
  EXPECT_EQ(ExportTable(doc_, {}), "x,y\n5,50\n0.5,2500000\n");
}

TEST(CurveColorText, SixLowercaseDigits) {
  EXPECT_EQ(CurveColorText({0, 0, 255}), "#0000ff");
  // 220 is dc, 10 is padded to 0a, and 171 is ab.
  EXPECT_EQ(CurveColorText({220, 10, 171}), "#dc0aab");
}

}  // namespace
