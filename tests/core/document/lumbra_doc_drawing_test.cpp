#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/calibration_file.h"
#include "document/export.h"
#include "document/lumbra_doc.h"
#include "tests/support/doc_fixtures.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/test_pictures.h"

namespace {

// A 24-bit page of 200 x 100 pixels, white, with a black line along row 50 from x = 20 to 180
// and a black square about (100, 80); calibrated along its edges (plot values are pixels, y up).
// Its drawing has the line with vertices between the pixels, and the square.
class DocDrawingTest : public testing::Test {
 protected:
  void SetUp() override {
    Canvas page(200, 100, 255);
    page.Line(20, 50, 180, 50, 0);
    page.FillRect(97, 77, 103, 83, 0);
    InstallPicture(doc, MakeDib(page, 24));
    doc.PrepareDib();
    CalibrateAlongEdges(doc);
    auto drawing = std::make_shared<PageDrawing>();
    drawing->width = 200;
    drawing->height = 100;
    DrawingPath line;
    line.subpaths.push_back({{{20, 50.25}, {60.5, 49.75}, {120.125, 50}, {180, 50.5}}, false});
    line.width = 1.0;
    line.clip = {0, 0, 199, 99};
    DrawingPath square;
    square.paint = PaintKind::kFill;
    square.subpaths.push_back({{{97, 77}, {103, 77}, {103, 83}, {97, 83}, {97, 77}}, true});
    square.clip = line.clip;
    drawing->paths = {line, square};
    doc.m_pDrawing = drawing;
    doc.m_bPdfPage = true;
  }

  ScriptedPrompt prompt;
  CLumbraDoc doc;
};

TEST_F(DocDrawingTest, FollowCurveOnAPathAddsItsVerticesThroughTheCalibrationAsOneBatch) {
  doc.AddPoint(CPoint(5, 5), FALSE);
  ASSERT_TRUE(doc.FollowCurve(CPoint(90, 50), FollowCurveSettings{}));
  ASSERT_EQ(doc.GetPointCount(), 5);
  const double want[][2] = {{20, 99 - 50.25}, {60.5, 99 - 49.75}, {120.125, 99 - 50.0}, {180, 99 - 50.5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(doc.m_xValues.GetValue(i + 1), want[i][0]);
    EXPECT_DOUBLE_EQ(doc.m_yValues.GetValue(i + 1), want[i][1]);
  }
  EXPECT_EQ(doc.PointSourceText(), "exact: 4 vertices of the drawing");
  EXPECT_EQ(doc.FollowStatusText(), "exact: 4 vertices of the drawing");
  // The JSON says where the batch came from, and has no trace's ends to tell.
  ExportOptions json;
  json.format = ExportFormat::kJson;
  const std::string out = ExportTable(doc, json);
  EXPECT_NE(out.find("\"source\": \"exact: 4 vertices of the drawing\""), std::string::npos) << out;
  EXPECT_EQ(out.find("followCurve"), std::string::npos) << out;
  doc.OnEditUndo();
  EXPECT_EQ(doc.GetPointCount(), 1);
  EXPECT_EQ(doc.LastBatchSource(), "");
  EXPECT_EQ(ExportTable(doc, json).find("source"), std::string::npos);
}

TEST_F(DocDrawingTest, AMarkerClickGivesItsCentreInBothModes) {
  ASSERT_TRUE(doc.FollowCurve(CPoint(101, 79), FollowCurveSettings{}));
  ASSERT_EQ(doc.GetPointCount(), 1);
  EXPECT_EQ(doc.PointSourceText(), "exact: 1 marker centre of the drawing");
  EXPECT_DOUBLE_EQ(doc.m_xValues.GetValue(0), 100.0);
  EXPECT_DOUBLE_EQ(doc.m_yValues.GetValue(0), 19.0);
  const CPoint stored = doc.AddPoint(CPoint(102, 82), TRUE);
  EXPECT_EQ(stored, CPoint(100, 80));
  EXPECT_DOUBLE_EQ(doc.m_xValues.GetValue(1), 100.0);
  EXPECT_DOUBLE_EQ(doc.m_yValues.GetValue(1), 19.0);
}

TEST_F(DocDrawingTest, AwayFromEveryPathThePixelsAreReadAndSaySo) {
  ASSERT_TRUE(doc.EnsureColorMap());
  // Ink the drawing does not have: a second line of pixels only (a picture inside the page).
  doc.m_pDrawing = std::make_shared<PageDrawing>();
  ASSERT_TRUE(doc.FollowCurve(CPoint(90, 50), FollowCurveSettings{}));
  EXPECT_GT(doc.GetPointCount(), 5);
  EXPECT_EQ(doc.LastPointSource(), CLumbraDoc::PointSource::kPixels);
  EXPECT_EQ(doc.LastBatchSource(), "from pixels");
  doc.AddPoint(CPoint(90, 52), TRUE);
  EXPECT_EQ(doc.LastBatchSource(), "from pixels");
  // On a picture that is no PDF page, the pixels are all there is: nothing to say.
  doc.m_bPdfPage = false;
  EXPECT_EQ(doc.LastBatchSource(), "");
}

}  // namespace
