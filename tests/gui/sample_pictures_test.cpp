// The colour plot of the samples in every format digitizes as its clean 8-bit BMP does: the same
// clicks in Centroid and Auto Line give the same points, within one pixel, from the 24-bit BMP,
// the antialiased PNG screenshot, its JPEG of quality 75 and the PDF page at 300 dpi.

#include <QDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/calibration_file.h"
#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "image/qt/picture_decoder.h"
#include "platform/framework/app_context.h"

namespace {

std::string Sample(const char* name) {
  return QDir(QStringLiteral(SCRIVEL_SAMPLES_DIR)).filePath(QString::fromLatin1(name)).toStdString();
}

struct Point {
  double x;
  double y;
};

// What the sample's notes list: the frame's corners and their values.
void Calibrate(CLumbraDoc& doc) {
  ApplyCalibration(doc, {CPoint(80, 420), CPoint(600, 420), CPoint(80, 40), 0, 0, 10, 100});
}

// Clicks near each red dot in Centroid mode, then one click on the blue curve in Auto Line mode.
std::vector<Point> Digitize(const std::string& path) {
  CLumbraDoc doc;
  if (!doc.LoadBitmapFile(path)) return {};
  Calibrate(doc);
  if (!doc.EnsureColorMap()) return {};
  // The dots lie at (132, 135), (236, 173), (340, 211), (444, 249) and (548, 287).
  for (const CPoint click :
       {CPoint(135, 138), CPoint(238, 170), CPoint(343, 213), CPoint(446, 252), CPoint(550, 284)}) {
    doc.AddPoint(click, TRUE);
  }
  doc.TraceLine(CPoint(341, 292));  // the curve at x = 5 (y = 34)
  std::vector<Point> points;
  for (int i = 0; i < doc.m_xValues.GetSize(); ++i)
    points.push_back({doc.m_xValues.GetValue(i), doc.m_yValues.GetValue(i)});
  return points;
}

constexpr std::size_t kDots = 5;
// Within one pixel: a pixel either way, across and down (so up to the diagonal's length).
constexpr double kOnePixel = 1.0 + 1e-9;
constexpr double kOnePixelDiagonal = 1.41422;

// Plot values back into pixels: 52 pixels per X unit, 3.8 per Y unit.
double PixelDistance(const Point& a, const Point& b) { return std::hypot((a.x - b.x) * 52.0, (a.y - b.y) * 3.8); }

// From `p` to the nearest point of the path through `path`, in pixels.
double DistanceToPath(const Point& p, const std::vector<Point>& path) {
  double best = path.empty() ? 1e9 : PixelDistance(p, path.front());
  for (std::size_t i = 1; i < path.size(); ++i) {
    const double ax = path[i - 1].x * 52.0, ay = path[i - 1].y * 3.8;
    const double bx = path[i].x * 52.0, by = path[i].y * 3.8;
    const double px = p.x * 52.0, py = p.y * 3.8;
    const double lx = bx - ax, ly = by - ay;
    const double length2 = lx * lx + ly * ly;
    const double t = length2 == 0 ? 0 : std::clamp(((px - ax) * lx + (py - ay) * ly) / length2, 0.0, 1.0);
    best = std::min(best, std::hypot(px - (ax + t * lx), py - (ay + t * ly)));
  }
  return best;
}

}  // namespace

class SamplePicturesTest : public QObject {
  Q_OBJECT

  // The test's context: the documents' messages to standard error, the outside formats decoded.
  AppContext m_context{AfxGetContext().prompt, nullptr, &PreparedQtPictureDecoder()};
  CAppContextScope m_installed{m_context};

 private slots:
  void sameAsTheEightBitBmp_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("24-bit BMP") << "colour24.bmp";
    QTest::newRow("antialiased PNG") << "colour.png";
    QTest::newRow("JPEG quality 75") << "colour.jpg";
    QTest::newRow("LZW TIFF") << "colour.tif";
    QTest::newRow("WebP quality 90") << "colour.webp";
    QTest::newRow("PDF page at 300 dpi") << "colour.pdf";
  }

  void sameAsTheEightBitBmp() {
    QFETCH(QString, file);
    const std::vector<Point> reference = Digitize(Sample("colour.bmp"));
    // Five dots and a curve traced over its length at 15-pixel steps.
    QVERIFY2(reference.size() > 25, qPrintable(QString::number(reference.size())));
    const std::vector<Point> points = Digitize(Sample(file.toLatin1().constData()));
    QVERIFY(points.size() > kDots);

    // Centroid: each dot where the BMP has it.
    for (std::size_t i = 0; i < kDots; ++i) {
      QVERIFY2(std::abs(points[i].x - reference[i].x) * 52.0 <= kOnePixel &&
                   std::abs(points[i].y - reference[i].y) * 3.8 <= kOnePixel,
               qPrintable(QString("dot %1: (%2, %3), the BMP's (%4, %5)")
                              .arg(i)
                              .arg(points[i].x)
                              .arg(points[i].y)
                              .arg(reference[i].x)
                              .arg(reference[i].y)));
    }
    // Auto Line: the same curve. Its 15-pixel steps start where the click snaps, so they may fall
    // a pixel apart; every point of either trace lies within a pixel of the other's path, and
    // both run the whole length.
    const std::vector<Point> traced(points.begin() + kDots, points.end());
    const std::vector<Point> referenceTrace(reference.begin() + kDots, reference.end());
    for (const Point& p : traced) {
      QVERIFY2(DistanceToPath(p, referenceTrace) <= kOnePixelDiagonal,
               qPrintable(QString("traced (%1, %2) is off the BMP's trace").arg(p.x).arg(p.y)));
    }
    for (const Point& p : referenceTrace) {
      QVERIFY2(DistanceToPath(p, traced) <= kOnePixelDiagonal,
               qPrintable(QString("the BMP's (%1, %2) is not traced").arg(p.x).arg(p.y)));
    }
  }
};

QTEST_MAIN(SamplePicturesTest)
#include "sample_pictures_test.moc"
