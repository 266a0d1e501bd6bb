// The window on vector PDFs (tests/vectorpdf): a matplotlib and an R page loaded at 150 dpi,
// calibrated by the three clicks with the values the plotting program's own mapping gives at those
// pixels, one Follow Curve click on the line and one on a marker; the status bar says the points
// are the drawing's, and the exported table equals the data within 1e-4 of the axis range. A page
// that is a picture is followed on its pixels and says so.

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/qt/main_frame.h"
#include "document/export.h"
#include "document/lumbra_doc.h"
#include "platform/qt/control_bars.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"

namespace {

const QString kFolder = QStringLiteral(SCRIVEL_VECTORPDF_DIR);

struct TruePoint {
  double x, y, px, py;
};

struct Truth {
  double xlim[2] = {};
  double ylim[2] = {};
  double corners[6] = {};
  std::vector<TruePoint> line;
  std::vector<TruePoint> markers;
};

Truth ReadTruth(const QString& name) {
  Truth t;
  std::ifstream in((kFolder + "/" + name + ".truth").toStdString());
  std::string word;
  double ignored = 0.0;
  in >> word >> ignored >> ignored >> word >> t.xlim[0] >> t.xlim[1] >> word >> t.ylim[0] >> t.ylim[1] >> word;
  for (double& c : t.corners) in >> c;
  for (std::vector<TruePoint>* part : {&t.line, &t.markers}) {
    std::size_t n = 0;
    in >> word >> n;
    part->resize(n);
    for (TruePoint& p : *part) in >> p.x >> p.y >> p.px >> p.py;
  }
  return t;
}

constexpr double kScale = 150.0 / 72.0;

QPoint Pixel(double px, double py) {
  return {static_cast<int>(std::lround(px * kScale - 0.5)), static_cast<int>(std::lround(py * kScale - 0.5))};
}

// The data at a pixel's centre by the program's own mapping, as the user types it off the plot.
QString ValueAt(int pixel, double corner0, double corner1, const double lim[2]) {
  const double pt = (pixel + 0.5) / kScale;
  return QString::number(lim[0] + (pt - corner0) / (corner1 - corner0) * (lim[1] - lim[0]), 'g', 17);
}

bool LoadAt150(StartedProgram& program, const QString& name) {
  ModalScript script;
  script.Then([](QDialog& dialog) {
    SetControlText(dialog, IDC_PDF_DPI, QStringLiteral("150"));
    PressButton(dialog, IDOK);
  });
  return program.document().LoadBitmapFile((kFolder + "/" + name + ".pdf").toStdString()) && script.Done();
}

bool Calibrate(StartedProgram& program, const Truth& t) {
  const QPoint origin = Pixel(t.corners[0], t.corners[1]);
  const QPoint xLimit(Pixel(t.corners[2], t.corners[3]).x(), origin.y());
  const QPoint yLimit(origin.x(), Pixel(t.corners[4], t.corners[5]).y());
  return CalibrateByClicks(program, {origin, xLimit, yLimit, ValueAt(origin.x(), t.corners[0], t.corners[2], t.xlim),
                                     ValueAt(origin.y(), t.corners[1], t.corners[5], t.ylim),
                                     ValueAt(xLimit.x(), t.corners[0], t.corners[2], t.xlim),
                                     ValueAt(yLimit.y(), t.corners[1], t.corners[5], t.ylim)});
}

bool FollowMode(StartedProgram& program) {
  ModalScript script;
  script.Then(AnswerMessage(nullptr, IDYES));  // the colour map, for the clicks off the drawing
  program.frame().UpdateCommandUI();
  program.Trigger(ID_MODE_FOLLOW);
  return script.Done() && script.unexpected.isEmpty();
}

QString StatusText(StartedProgram& program) {
  QApplication::processEvents();
  CStatusBar* bar = program.frame().GetMessageBar();
  return bar != nullptr ? QString::fromStdString(bar->GetPaneText(0)) : QString();
}

// The exported CSV's rows of `curve` (every curve's when empty): x, y.
std::vector<std::pair<double, double>> Exported(CLumbraDoc& doc, int curve) {
  ExportOptions options;
  options.curve = curve;
  std::istringstream in(ExportTable(doc, options));
  std::string row;
  std::getline(in, row);  // the header
  std::vector<std::pair<double, double>> rows;
  while (std::getline(in, row)) {
    const std::size_t comma = row.find(',');
    rows.emplace_back(std::stod(row.substr(0, comma)), std::stod(row.substr(comma + 1)));
  }
  return rows;
}

double Worst(const std::vector<std::pair<double, double>>& got, const std::vector<TruePoint>& want, const Truth& t) {
  double worst = 0.0;
  for (std::size_t i = 0; i < got.size() && i < want.size(); ++i) {
    worst = std::max({worst, std::abs(got[i].first - want[i].x) / std::abs(t.xlim[1] - t.xlim[0]),
                      std::abs(got[i].second - want[i].y) / std::abs(t.ylim[1] - t.ylim[0])});
  }
  return worst;
}

}  // namespace

class VectorPdfWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void aLineClickAndAMarkerClickGiveTheDataAndSaySo_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("matplotlib") << QStringLiteral("mpl_pdf");
    QTest::newRow("R pdf()") << QStringLiteral("r_pdf");
  }
  void aLineClickAndAMarkerClickGiveTheDataAndSaySo() {
    QFETCH(QString, name);
    const Truth t = ReadTruth(name);
    StartedProgram program;
    QVERIFY(LoadAt150(program, name));
    QVERIFY(Calibrate(program, t));
    QVERIFY(FollowMode(program));
    CLumbraDoc& doc = program.document();

    const TruePoint& onLine = t.line[t.line.size() / 3];
    RightClickAt(ViewOf(program), Pixel(onLine.px, onLine.py));
    QCOMPARE(StatusText(program), QStringLiteral("exact: %1 vertices of the drawing").arg(t.line.size()));
    const std::vector<std::pair<double, double>> line = Exported(doc, 0);
    QCOMPARE(line.size(), t.line.size());
    QVERIFY2(Worst(line, t.line, t) <= 1e-4, qPrintable(QString::number(Worst(line, t.line, t))));
    // Named as the legend names it, when its words are read surely; never another name.
    const std::string named = doc.CurveName(0);
    QVERIFY2(named == "damped" || named == "Curve 1", named.c_str());
    if (name == QStringLiteral("mpl_pdf")) QCOMPARE(named, std::string("damped"));

    // The marker's series goes into a curve of its own.
    const TruePoint& onMarker = t.markers[t.markers.size() / 2];
    RightClickAt(ViewOf(program), Pixel(onMarker.px, onMarker.py));
    QCOMPARE(StatusText(program), QStringLiteral("exact: %1 marker centres of the drawing").arg(t.markers.size()));
    QCOMPARE(doc.CurveCount(), 2);
    const std::vector<std::pair<double, double>> markers = Exported(doc, 1);
    QCOMPARE(markers.size(), t.markers.size());
    QVERIFY2(Worst(markers, t.markers, t) <= 1e-4, qPrintable(QString::number(Worst(markers, t.markers, t))));
  }

  void aPageThatIsAPictureIsFollowedOnItsPixelsAndSaysSo() {
    const Truth t = ReadTruth(QStringLiteral("mpl_pdf"));
    StartedProgram program;
    QVERIFY(LoadAt150(program, QStringLiteral("scanned_page")));
    QVERIFY(Calibrate(program, t));
    QVERIFY(FollowMode(program));
    const TruePoint& onLine = t.line[t.line.size() / 3];
    RightClickAt(ViewOf(program), Pixel(onLine.px, onLine.py));
    QVERIFY(program.document().GetPointCount() > 0);
    const QString text = StatusText(program);
    QVERIFY2(text.startsWith(QStringLiteral("from pixels")), qPrintable(text));
  }
};

QTEST_MAIN(VectorPdfWindowTest)
#include "vector_pdf_window_test.moc"
