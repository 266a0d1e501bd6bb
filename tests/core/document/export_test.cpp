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
  void Add(CPoint pixel, double x, double y) {
    doc_.m_pixelPositions.Add(pixel);
    doc_.m_xValues.AddValue(x);
    doc_.m_yValues.AddValue(y);
  }
  CLumbraDoc doc_;
};

struct ExportCase {
  const char* name;
  ExportOptions options;
  std::string expected;
};

std::ostream& operator<<(std::ostream& os, const ExportCase& c) { return os << c.name; }

class ExportFormats : public ExportTest, public testing::WithParamInterface<ExportCase> {};

TEST_P(ExportFormats, WriteHeaderAndPoints) {
  Add({300, 200}, 5, 50);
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
  logY.originY = 1;
  ApplyCalibration(doc_, logY);
  Add({300, 200}, 5, 31.622776601683793);
  Add({-5, 7}, -0.5, HUGE_VAL);
  ExportOptions options;
  options.format = ExportFormat::kJson;
  options.xName = "t";
  const std::string text = ExportTable(doc_, options);
  const JsonParseResult r = ParseJson(text);
  ASSERT_TRUE(r.value) << r.error << "\n" << text;
  const JsonValue& root = *r.value;
  EXPECT_EQ(root.Find("scrivel")->text(), "export");
  EXPECT_EQ(root.Find("columns")->items()[0].text(), "t");
  std::string error;
  const auto calibration = CalibrationFromJson(*root.Find("calibration"), "calibration", error);
  ASSERT_TRUE(calibration) << error;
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
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ASSERT_GT(at, 0u);
    EXPECT_EQ(text[at - 1], '\r') << "at " << at;
  }
  EXPECT_TRUE(ParseJson(text).value);
}

}  // namespace
