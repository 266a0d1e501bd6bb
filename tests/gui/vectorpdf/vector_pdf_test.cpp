// Follow Curve and Centroid on vector PDFs that matplotlib (pdf and cairo backends), gnuplot
// (pdfcairo) and R (pdf(), cairo_pdf()) wrote (tests/vectorpdf): each page loaded by the program's
// own loader at the user's resolution, calibrated on whole pixels with the values the plotting
// program's own mapping gives there, one click on the line and one on a marker, and every point
// measured against that mapping: within 1e-4 of the axis range.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "document/calibration_file.h"
#include "document/lumbra_doc.h"
#include "image/qt/pdf_drawing.h"
#include "image/qt/picture_decoder.h"
#include "platform/framework/strings.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"
#include "tests/support/pdf_page.h"
#include "tests/support/scripted_prompt.h"

namespace {

// The texts the document says are the program's own.
class ResourcesEnvironment : public testing::Environment {
 public:
  void SetUp() override { SetProgramResources(ScrivelResources()); }
};
[[maybe_unused]] testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new ResourcesEnvironment);

const std::string kFolder = SCRIVEL_VECTORPDF_DIR;
constexpr double kGoal = 1e-4;  // of the axis range

struct TruePoint {
  double x, y;    // data
  double px, py;  // on the page, points from its top-left corner
};

struct Truth {
  double xlim[2] = {};
  double ylim[2] = {};
  double corners[6] = {};  // origin, X limit, Y limit
  std::vector<TruePoint> line;
  std::vector<TruePoint> markers;
};

Truth ReadTruth(const std::string& name) {
  Truth t;
  std::ifstream in(kFolder + "/" + name + ".truth");
  std::string word;
  double ignored = 0.0;
  in >> word >> ignored >> ignored;  // page
  in >> word >> t.xlim[0] >> t.xlim[1] >> word >> t.ylim[0] >> t.ylim[1] >> word;
  for (double& c : t.corners) in >> c;
  for (std::vector<TruePoint>* part : {&t.line, &t.markers}) {
    std::size_t n = 0;
    in >> word >> n;
    part->resize(n);
    for (TruePoint& p : *part) in >> p.x >> p.y >> p.px >> p.py;
  }
  return t;
}

struct VectorCase {
  const char* name;
  // Vertices of the line that the program left out of the file (the truth has them): none are
  // invented, so the test asks every returned vertex to be a true one.
  std::size_t dropped;
};

// One line and one marker series per page; the axes are not turned.
class VectorPdfTest : public testing::TestWithParam<std::tuple<VectorCase, int>> {
 protected:
  void SetUp() override {
    const auto& [c, dpi] = GetParam();
    scale_ = dpi / 72.0;
    truth_ = ReadTruth(c.name);
    prompt_.context.decoder = &PreparedQtPictureDecoder();
    prompt_.pdfDpi = dpi;
    ASSERT_TRUE(doc_.LoadBitmapFile(kFolder + "/" + c.name + ".pdf"));
    ASSERT_NE(doc_.m_pDrawing, nullptr);
    // Whole calibration pixels, as the user's clicks are, with the values the program's own
    // mapping gives at them.
    const CPoint origin = Pixel(truth_.corners[0], truth_.corners[1]);
    const CPoint xLimit = Pixel(truth_.corners[2], truth_.corners[3]);
    const CPoint yLimit = Pixel(truth_.corners[4], truth_.corners[5]);
    ApplyCalibration(doc_, {origin, CPoint(xLimit.x, origin.y), CPoint(origin.x, yLimit.y), XAt(origin.x),
                            YAt(origin.y), XAt(xLimit.x), YAt(yLimit.y)});
  }

  CPoint Pixel(double px, double py) const {
    return CPoint(static_cast<std::int16_t>(std::lround(px * scale_ - 0.5)),
                  static_cast<std::int16_t>(std::lround(py * scale_ - 0.5)));
  }
  // The data at a pixel's centre, by the frame's corners in points.
  double XAt(int pixel) const {
    const double pt = (pixel + 0.5) / scale_;
    return truth_.xlim[0] +
           (pt - truth_.corners[0]) / (truth_.corners[2] - truth_.corners[0]) * (truth_.xlim[1] - truth_.xlim[0]);
  }
  double YAt(int pixel) const {
    const double pt = (pixel + 0.5) / scale_;
    return truth_.ylim[0] +
           (pt - truth_.corners[1]) / (truth_.corners[5] - truth_.corners[1]) * (truth_.ylim[1] - truth_.ylim[0]);
  }
  double Error(double x, double y, const TruePoint& p) const {
    return std::max(std::abs(x - p.x) / std::abs(truth_.xlim[1] - truth_.xlim[0]),
                    std::abs(y - p.y) / std::abs(truth_.ylim[1] - truth_.ylim[0]));
  }

  double scale_ = 1.0;
  Truth truth_;
  ScriptedPrompt prompt_;
  CLumbraDoc doc_;
};

TEST_P(VectorPdfTest, OneClickOnTheLineGivesEveryVertexOfTheFileInOrder) {
  const VectorCase& c = std::get<0>(GetParam());
  // A vertex in the line's middle third, away from the markers' row.
  const TruePoint& at = truth_.line[truth_.line.size() / 3];
  ASSERT_TRUE(doc_.FollowCurve(Pixel(at.px, at.py), FollowCurveSettings{}));
  ASSERT_EQ(doc_.LastPointSource(), CLumbraDoc::PointSource::kDrawingVertices);
  const int n = doc_.GetPointCount();
  EXPECT_EQ(static_cast<std::size_t>(n), truth_.line.size() - c.dropped);
  EXPECT_EQ(doc_.LastBatchSource(), "exact: " + std::to_string(n) + " vertices of the drawing");
  // Each vertex is the next true point it matches: in the line's order, none invented.
  std::size_t next = 0;
  double worst = 0.0;
  for (int i = 0; i < n; ++i) {
    const double x = doc_.m_xValues.GetValue(i);
    const double y = doc_.m_yValues.GetValue(i);
    while (next < truth_.line.size() && Error(x, y, truth_.line[next]) > kGoal) ++next;
    ASSERT_LT(next, truth_.line.size()) << "vertex " << i << " (" << x << ", " << y
                                        << ") matches no true point after the last";
    worst = std::max(worst, Error(x, y, truth_.line[next]));
    ++next;
  }
  std::printf("%-18s %4d dpi: %zu of %zu vertices, worst %.2g of the range\n", c.name,
              static_cast<int>(std::lround(scale_ * 72)), static_cast<std::size_t>(n), truth_.line.size(), worst);
}

TEST_P(VectorPdfTest, OneClickOnAMarkerGivesEveryMarkersCentreButTheLegendsSample) {
  const TruePoint& at = truth_.markers[truth_.markers.size() / 2];
  ASSERT_TRUE(doc_.FollowCurve(Pixel(at.px, at.py), FollowCurveSettings{}));
  ASSERT_EQ(doc_.LastPointSource(), CLumbraDoc::PointSource::kDrawingMarkers);
  ASSERT_EQ(static_cast<std::size_t>(doc_.GetPointCount()), truth_.markers.size());
  double worst = 0.0;
  for (int i = 0; i < doc_.GetPointCount(); ++i) {
    const TruePoint& want = truth_.markers[static_cast<std::size_t>(i)];
    worst = std::max(worst, Error(doc_.m_xValues.GetValue(i), doc_.m_yValues.GetValue(i), want));
  }
  EXPECT_LE(worst, kGoal);
  std::printf("%-18s %4d dpi: %d markers, worst %.2g of the range\n", std::get<0>(GetParam()).name,
              static_cast<int>(std::lround(scale_ * 72)), doc_.GetPointCount(), worst);
}

TEST_P(VectorPdfTest, ACentroidClickOnAMarkerTakesItsTrueCentre) {
  const TruePoint& at = truth_.markers[1];
  // Off the centre by two pixels, as a hand lands.
  CPoint click = Pixel(at.px, at.py);
  click.x = static_cast<std::int16_t>(click.x + 2);
  doc_.AddPoint(click, TRUE);
  ASSERT_EQ(doc_.GetPointCount(), 1);
  EXPECT_EQ(doc_.LastBatchSource(), "exact: 1 marker centre of the drawing");
  EXPECT_LE(Error(doc_.m_xValues.GetValue(0), doc_.m_yValues.GetValue(0), at), kGoal);
}

// matplotlib's cairo backend and R's cairo_pdf() leave out a vertex of the smooth line.
INSTANTIATE_TEST_SUITE_P(Pages, VectorPdfTest,
                         testing::Combine(testing::Values(VectorCase{"mpl_pdf", 0}, VectorCase{"mpl_cairo", 1},
                                                          VectorCase{"gnuplot_pdfcairo", 0}, VectorCase{"r_pdf", 0},
                                                          VectorCase{"r_cairo_pdf", 1}),
                                          testing::Values(150, 300)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  std::to_string(std::get<1>(param.param)) + "dpi";
                         });

std::vector<BYTE> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  return {text.begin(), text.end()};
}

TEST(VectorPdfFallbackTest, APageThatIsAPictureIsFollowedOnItsPixelsAndSaysSo) {
  ScriptedPrompt prompt;
  prompt.context.decoder = &PreparedQtPictureDecoder();
  prompt.pdfDpi = 150;
  CLumbraDoc doc;
  ASSERT_TRUE(doc.LoadBitmapFile(kFolder + "/scanned_page.pdf"));
  EXPECT_EQ(doc.m_pDrawing, nullptr);
  EXPECT_EQ(ReadPdfDrawing(FileBytes(kFolder + "/scanned_page.pdf"), {1, 150}).fault, DrawingFault::kNotVector);
  ASSERT_TRUE(doc.EnsureColorMap());
  // The mpl_pdf line's page as a picture: its vertex a third along, at 150 dpi.
  const Truth t = ReadTruth("mpl_pdf");
  const TruePoint& at = t.line[t.line.size() / 3];
  const CPoint click(static_cast<std::int16_t>(std::lround(at.px * 150 / 72 - 0.5)),
                     static_cast<std::int16_t>(std::lround(at.py * 150 / 72 - 0.5)));
  ApplyCalibration(doc, {CPoint(0, 449), CPoint(599, 449), CPoint(0, 0), 0.0, 0.0, 599.0, 449.0});
  ASSERT_TRUE(doc.FollowCurve(click, FollowCurveSettings{}));
  EXPECT_EQ(doc.LastPointSource(), CLumbraDoc::PointSource::kPixels);
  EXPECT_EQ(doc.FollowStatusText().rfind("from pixels", 0), 0u);
}

// A page of one PDF stroke whose content stream holds `vertices` line segments.
std::string OnePathPage(std::size_t vertices) {
  std::string content = "0 0 m\n";
  content.reserve(8 + 6 * vertices);
  for (std::size_t i = 0; i < vertices; ++i) content += "1 1 l\n";
  content += "S\n";
  return OnePagePdf(content, 100, 100);
}

TEST(VectorPdfBoundsTest, AContentStreamBeyondTheBoundsKeepsThePageAndSaysItsDrawingIsNotRead) {
  const std::string small = OnePathPage(10);
  const std::string huge = OnePathPage(kMaxDrawingVertices + 1);
  const auto read = [](const std::string& pdf) {
    return ReadPdfDrawing(std::span(reinterpret_cast<const BYTE*>(pdf.data()), pdf.size()), {1, 72});
  };
  EXPECT_EQ(read(small).fault, DrawingFault::kNone);
  EXPECT_EQ(read(huge).fault, DrawingFault::kTooLarge);
  EXPECT_EQ(read(huge).drawing, nullptr);

  const std::string path = testing::TempDir() + "/huge_content_stream.pdf";
  std::ofstream(path, std::ios::binary) << huge;
  ScriptedPrompt prompt;
  prompt.context.decoder = &PreparedQtPictureDecoder();
  prompt.pdfDpi = 72;
  CLumbraDoc doc;
  ASSERT_TRUE(doc.LoadBitmapFile(path));
  EXPECT_TRUE(doc.m_hDib);
  EXPECT_EQ(doc.m_pDrawing, nullptr);
  EXPECT_EQ(prompt.Texts(), std::vector<std::string>{std::string(LoadStringResource(IDS_DRAWING_TOO_LARGE))});
}

}  // namespace
