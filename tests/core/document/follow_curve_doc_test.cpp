#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/axes/find_axes.h"
#include "analysis/follow_curve.h"
#include "document/calibration_file.h"
#include "document/export.h"
#include "document/lumbra_doc.h"
#include "platform/framework/strings.h"
#include "resources/resource.h"
#include "tests/support/plot_cases.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/test_pictures.h"

namespace {

CPoint Rounded(PixelPosition p) {
  return CPoint(static_cast<std::int16_t>(std::lround(p.x)), static_cast<std::int16_t>(std::lround(p.y)));
}

// A case's picture loaded as an 8-bit picture with its colour table, calibrated at the nearest
// pixels of its three calibration points.
class FollowCurveDocTest : public testing::Test {
 protected:
  void Load(const PlotCase& c, bool buildColorMap = true) {
    PalettePicture picture;
    picture.width = c.width;
    picture.height = c.height;
    for (CurveRgb e : c.palette) picture.table.push_back(RGB(e.r, e.g, e.b));
    picture.values = c.values;
    doc.DeleteContents();
    doc.m_hDib = MakePaletteDib(picture);
    doc.PrepareDib();
    ApplyCalibration(doc, {Rounded(c.frame.origin), Rounded(c.frame.xLimit), Rounded(c.frame.yLimit), c.x0, c.y0, c.x1,
                           c.y1, c.xLog, c.yLog});
    if (buildColorMap) {
      ASSERT_TRUE(doc.EnsureColorMap());
    }
  }

  CLumbraDoc doc;
};

TEST_F(FollowCurveDocTest, AddsTheTracedPointsInPlotCoordinatesAsOneBatch) {
  const PlotCase& c = PlotCaseNamed("log_y");
  Load(c);
  doc.AddPoint(CPoint(10, 10), FALSE);
  doc.SetModifiedFlag(FALSE);  // as after a save

  ASSERT_TRUE(doc.FollowCurve(c.click, FollowCurveSettings{}));
  EXPECT_TRUE(doc.IsModified());
  const int traced = doc.GetPointCount() - 1;
  EXPECT_EQ(doc.m_nLastAdded, traced);

  // The same points as the tracer gives for the document's map, converted from their sub-pixel
  // positions; each marker at the nearest pixel.
  std::vector<CurveRgb> palette;
  for (const PALETTEENTRY& e : doc.m_pPalette->Entries()) palette.push_back({e.peRed, e.peGreen, e.peBlue});
  const CColorMap& colorMap = *doc.m_pColorMap;
  std::vector<const BYTE*> rows;
  for (int y = 0; y < colorMap.Height(); ++y) rows.push_back(colorMap.Row(y));
  const ColorMapView map{colorMap.Width(), colorMap.Height(), rows.data(), colorMap.Background()};
  const PlotFrame frame{{80, 420}, {600, 420}, {80, 40}};
  const std::vector<PixelPosition> expected = FollowCurve(map, palette, c.click, frame, FollowCurveSettings{});
  ASSERT_EQ(traced, static_cast<int>(expected.size()));
  for (int i = 0; i < traced; ++i) {
    const PixelPosition p = expected[static_cast<std::size_t>(i)];
    double x = 0.0;
    double y = 0.0;
    doc.PixelToPlot(p.x, p.y, &x, &y);
    EXPECT_EQ(doc.m_xValues.GetValue(i + 1), x);
    EXPECT_EQ(doc.m_yValues.GetValue(i + 1), y);
    EXPECT_EQ(doc.GetPointPixel(i + 1), Rounded(p));
    // On the curve y = 2 e^(0.6 x) of the picture, to a small part of a decade.
    EXPECT_NEAR(std::log10(y), std::log10(2.0 * std::exp(0.6 * x)), 0.01);
  }

  doc.OnEditUndo();
  ASSERT_EQ(doc.GetPointCount(), 1);
  EXPECT_EQ(doc.GetPointPixel(0), CPoint(10, 10));
}

TEST_F(FollowCurveDocTest, WithoutColorMapOrInkNothingIsAdded) {
  const PlotCase& c = PlotCaseNamed("linear");
  Load(c, false);
  EXPECT_FALSE(doc.FollowCurve(c.click, FollowCurveSettings{}));
  ASSERT_TRUE(doc.EnsureColorMap());
  EXPECT_FALSE(doc.FollowCurve(CPoint(300, 60), FollowCurveSettings{}));
  EXPECT_EQ(doc.GetPointCount(), 0);
  EXPECT_FALSE(doc.IsModified());
}

// A step that gives more points than one trace can add adds none, leaves the table, its undo
// count and the modified mark as they were, and says how many it would give and the most.
TEST_F(FollowCurveDocTest, TraceWithTooManyPointsIsRefusedWithTheCount) {
  const ScriptedPrompt prompt;
  const PlotCase& c = PlotCaseNamed("linear");
  Load(c);
  doc.AddPoint(CPoint(10, 10), FALSE);
  doc.SetModifiedFlag(FALSE);
  FollowCurveSettings settings;
  settings.spacingByX = true;
  settings.xStep = 1e-4;

  bool refused = false;
  EXPECT_FALSE(doc.FollowCurve(c.click, settings, &refused));
  EXPECT_TRUE(refused);
  EXPECT_EQ(doc.GetPointCount(), 1);
  EXPECT_EQ(doc.m_nLastAdded, 1);
  EXPECT_FALSE(doc.IsModified());
  ASSERT_EQ(prompt.messages.size(), 1u);
  const std::string& text = prompt.messages[0].text;
  const std::string format(LoadStringResource(IDS_FOLLOW_TOO_MANY_POINTS));
  // The count: a whole number beyond the most.
  const std::size_t at = format.find("%1");
  ASSERT_NE(at, std::string::npos);
  const std::string count = text.substr(at, text.find(' ', at) - at);
  EXPECT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << text;
  EXPECT_GT(std::stod(count), static_cast<double>(kFollowMaxPoints)) << text;
  EXPECT_EQ(text, FormatString2(format, count, std::to_string(kFollowMaxPoints)));
  EXPECT_EQ(prompt.messages[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);

  // A step that fits adds its points; the flag says it was not refused.
  settings.xStep = 0.5;
  EXPECT_TRUE(doc.FollowCurve(c.click, settings, &refused));
  EXPECT_FALSE(refused);
  EXPECT_GT(doc.GetPointCount(), 10);
  EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(FollowCurveDocTest, SubPixelConversionAgreesWithThePixelOneOnWholePixels) {
  struct Row {
    const char* name;
  };
  for (const Row row : {Row{"linear"}, Row{"log_log"}, Row{"rotated_3deg"}}) {
    SCOPED_TRACE(row.name);
    Load(PlotCaseNamed(row.name), false);
    for (const CPoint p : {CPoint(80, 420), CPoint(600, 40), CPoint(333, 217), CPoint(0, 0), CPoint(639, 479)}) {
      double x = 0.0, y = 0.0, dx = 0.0, dy = 0.0;
      doc.PixelToPlot(p, &x, &y);
      doc.PixelToPlot(static_cast<double>(p.x), static_cast<double>(p.y), &dx, &dy);
      EXPECT_DOUBLE_EQ(dx, x);
      EXPECT_DOUBLE_EQ(dy, y);
    }
    // Half a pixel to the right lies half way to the next pixel's X on a linear X axis.
    if (!doc.m_bXLog) {
      double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0, xh = 0.0, yh = 0.0;
      doc.PixelToPlot(CPoint(200, 200), &x0, &y0);
      doc.PixelToPlot(CPoint(201, 200), &x1, &y1);
      doc.PixelToPlot(200.5, 200.0, &xh, &yh);
      EXPECT_NEAR(xh, 0.5 * (x0 + x1), 1e-12);
      EXPECT_NEAR(yh, 0.5 * (y0 + y1), 1e-12);
    }
  }
}

}  // namespace

namespace {

// The palette index of a colour of the case's table; -1 when it has none.
int IndexOf(const PlotCase& c, CurveRgb colour) {
  for (std::size_t i = 0; i < c.palette.size(); ++i) {
    const CurveRgb e = c.palette[i];
    if (e.r == colour.r && e.g == colour.g && e.b == colour.b) return static_cast<int>(i);
  }
  return -1;
}

TEST_F(FollowCurveDocTest, InkOfAClickIsTheClickedCurvesColourAlone) {
  const PlotCase& c = PlotCaseNamed("crossing_over");  // a red curve clicked where a blue one crosses it
  Load(c, false);
  EXPECT_FALSE(doc.FollowCurveInk(c.click, FollowCurveSettings{}));  // no colour map yet
  ASSERT_TRUE(doc.EnsureColorMap());

  const auto shares = doc.FollowCurveInk(c.click, FollowCurveSettings{});
  ASSERT_TRUE(shares);
  const int red = IndexOf(c, {200, 0, 0});
  const int blue = IndexOf(c, {0, 0, 200});
  ASSERT_GE(red, 0);
  ASSERT_GE(blue, 0);
  EXPECT_EQ((*shares)[static_cast<std::size_t>(red)], 1.0);
  EXPECT_EQ((*shares)[static_cast<std::size_t>(blue)], 0.0);
  EXPECT_EQ((*shares)[doc.m_pColorMap->Background()], 0.0);
  // The palette the map is read with is the picture's own table.
  EXPECT_EQ(doc.ColorMapPalette().size(), c.palette.size());

  // Far from any ink there is no curve to learn.
  EXPECT_FALSE(doc.FollowCurveInk(CPoint(static_cast<std::int16_t>(c.width - 3), 2), FollowCurveSettings{}));
}

}  // namespace

namespace {

// A dashed curve, its gaps wider than the largest gap asked for: the trace stops at one.
TEST_F(FollowCurveDocTest, AShortStopIsToldAndExportedWhileItsBatchIsTheLast) {
  const PlotCase& c = PlotCaseNamed("dashed");
  Load(c);
  FollowCurveSettings narrow;
  narrow.largestGap = 2;
  ASSERT_TRUE(doc.FollowCurve(c.click, narrow));
  const auto ends = doc.LastFollowEnds();
  ASSERT_TRUE(ends);
  const FollowEnd& gap = ends->first.stop == FollowStop::kGap ? ends->first : ends->last;
  ASSERT_EQ(gap.stop, FollowStop::kGap);
  const std::string message = doc.FollowStopMessage();
  const std::string at = std::to_string(std::lround(gap.at.x)) + ", " + std::to_string(std::lround(gap.at.y));
  EXPECT_EQ(message.rfind("Follow Curve stopped at " + at + ": a gap wider than 2 pixels", 0), 0u) << message;
  EXPECT_NE(message.find("If the curve goes on there, click it beyond to add the rest."), std::string::npos) << message;
  ExportOptions json;
  json.format = ExportFormat::kJson;
  const std::string exported = ExportTable(doc, json);
  EXPECT_NE(exported.find("\"stop\": \"gap\", \"pixel\": [" + at + "], \"why\": \"a gap wider than 2 pixels"),
            std::string::npos)
      << exported.substr(exported.size() - 400);

  // A point added after it: the trace is no longer the last batch, and nothing is said of it.
  doc.AddPoint(CPoint(100, 100), FALSE);
  EXPECT_FALSE(doc.LastFollowEnds());
  EXPECT_EQ(doc.FollowStopMessage(), "");
  EXPECT_EQ(ExportTable(doc, json).find("followCurve"), std::string::npos);
}

TEST_F(FollowCurveDocTest, AWholeTraceSaysNothingAndItsEndsAreTheCurves) {
  const PlotCase& c = PlotCaseNamed("linear");
  Load(c);
  ASSERT_TRUE(doc.FollowCurve(c.click, FollowCurveSettings{}));
  const auto ends = doc.LastFollowEnds();
  ASSERT_TRUE(ends);
  EXPECT_FALSE(FollowStopIsShort(ends->first.stop)) << FollowStopName(ends->first.stop);
  EXPECT_FALSE(FollowStopIsShort(ends->last.stop)) << FollowStopName(ends->last.stop);
  EXPECT_EQ(doc.FollowStopMessage(), "");
  doc.OnEditUndo();  // the batch gone, its ends with it
  EXPECT_FALSE(doc.LastFollowEnds());
}

}  // namespace

namespace {

// A legend reader that reads what it is told to, and counts what it was given.
class FakeLegendReader : public ILabelReader {
 public:
  std::string ReadLabel(const GreyPicture& label) override {
    ++reads;
    lastWidth = label.width;
    return text;
  }
  std::string text;
  int reads = 0;
  int lastWidth = 0;
};

TEST_F(FollowCurveDocTest, ACurveFollowCurveFillsIsNamedAsItsLegendSays) {
  const PlotCase& c = PlotCaseNamed("markers_legend");
  FakeLegendReader reader;
  reader.text = "measured";
  {
    SCOPED_TRACE("the empty first curve, still called Curve 1, and Undo giving its name back");
    Load(c);
    doc.m_pLegendReader = &reader;
    ASSERT_TRUE(doc.FollowCurve(c.click, FollowCurveSettings{}, nullptr, true));
    EXPECT_EQ(doc.CurveCount(), 1);
    EXPECT_EQ(doc.CurveName(0), "measured");
    // The label of eight letters, 11 pixels apart, with its margins: not the box round it.
    EXPECT_GE(reader.lastWidth, 80);
    EXPECT_LE(reader.lastWidth, 110);
    doc.OnEditUndo();
    EXPECT_EQ(doc.CurveName(0), "Curve 1");
  }
  {
    SCOPED_TRACE("a curve of its own, named; a name taken already keeps the number");
    Load(c);
    doc.m_pLegendReader = &reader;
    doc.AddPoint(CPoint(20, 20), FALSE);
    ASSERT_TRUE(doc.FollowCurve(c.click, FollowCurveSettings{}, nullptr, true));
    EXPECT_EQ(doc.CurveCount(), 2);
    EXPECT_EQ(doc.CurveName(1), "measured");
    doc.SelectCurve(0);
    ASSERT_TRUE(doc.FollowCurve(c.click, FollowCurveSettings{}, nullptr, true));
    EXPECT_EQ(doc.CurveName(2), "Curve 3");
  }
  {
    SCOPED_TRACE("nothing read, no reader, or a curve the user named: the names stay");
    Load(c);
    reader.text.clear();
    doc.m_pLegendReader = &reader;
    ASSERT_TRUE(doc.FollowCurve(c.click, FollowCurveSettings{}, nullptr, true));
    EXPECT_EQ(doc.CurveName(0), "Curve 1");
    Load(c);
    reader.text = "measured";
    doc.m_pLegendReader = nullptr;
    ASSERT_TRUE(doc.FollowCurve(c.click, FollowCurveSettings{}, nullptr, true));
    EXPECT_EQ(doc.CurveName(0), "Curve 1");
    Load(c);
    doc.m_pLegendReader = &reader;
    ASSERT_TRUE(doc.RenameCurve(0, "mine"));
    ASSERT_TRUE(doc.FollowCurve(c.click, FollowCurveSettings{}, nullptr, true));
    EXPECT_EQ(doc.CurveName(0), "mine");
  }
}

}  // namespace
