// Mode > Follow Curve in the window: the colour-map question, the mode excluding Centroid and Auto
// Line, a right click tracing the clicked curve as one undoable batch, and the settings dialog
// with its bounds, kept in the profile.

#include <QApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/follow_settings.h"
#include "analysis/ink_map.h"
#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/profile.h"
#include "platform/framework/strings.h"
#include "platform/qt/control_bars.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"

namespace {

// Axes along x = 20 and y = 160: x = (px - 20) / 10, y = 160 - py.
constexpr int kOriginX = 20, kOriginY = 160;

double SineRow(int px) { return 90.0 + 40.0 * std::sin((px - 30) / 25.0); }

// A blue sine from x = 30 to 210 with a red line across it, and black axes.
PalettePicture Plot() {
  PalettePicture p = BlankPicture(240, 180);
  p.FillRect(kOriginX, 20, kOriginX, kOriginY, kBlack);
  p.FillRect(kOriginX, kOriginY, 220, kOriginY, kBlack);
  for (int x = 30; x <= 210; ++x) {
    // Columns filled between neighbouring rows, so the stroke has no holes where it is steep.
    const int from = static_cast<int>(std::lround(SineRow(x)));
    const int to = static_cast<int>(std::lround(SineRow(x < 210 ? x + 1 : x)));
    for (int y = std::min(from, to); y <= std::max(from, to); ++y) p.Set(x, y, kBlue);
  }
  for (int x = 30; x <= 210; ++x) p.Set(x, 40 + (x - 30) * 110 / 180, kRed);
  return p;
}

// The same with the sine cut from x = 120 to 145: wider than the largest gap.
PalettePicture BrokenPlot() {
  PalettePicture p = Plot();
  for (int x = 120; x <= 145; ++x) {
    for (int y = 0; y < 180; ++y) {
      if (p.At(x, y) == kBlue) p.Set(x, y, kWhite);
    }
  }
  return p;
}

bool LoadAndCalibrate(StartedProgram& program, const PalettePicture& plot = Plot()) {
  const QString picture = program.tempPath(QStringLiteral("plot.bmp"));
  return WritePicture(plot, picture) && LoadThroughMenu(program, picture) &&
         CalibrateByClicks(
             program, {QPoint(kOriginX, kOriginY), QPoint(220, kOriginY), QPoint(kOriginX, 20), "0", "0", "20", "140"});
}

// Triggers the mode command; `answer` for the colour-map question, 0 when none may come.
bool SwitchMode(StartedProgram& program, UINT id, int answer) {
  ModalScript script;
  if (answer != 0) script.Then(AnswerMessage(nullptr, answer));
  program.frame().UpdateCommandUI();
  program.Trigger(id);
  return script.Done() && script.unexpected.isEmpty();
}

}  // namespace

class FollowCurveTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void theModeAsksForTheColourMapAndExcludesTheOthers() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program));
    QVERIFY(program.IsEnabled(ID_MODE_FOLLOW));
    QVERIFY(SwitchMode(program, ID_MODE_FOLLOW, IDNO));
    QVERIFY(!program.IsChecked(ID_MODE_FOLLOW));
    QVERIFY(!program.document().HasColorMap());

    QVERIFY(SwitchMode(program, ID_MODE_FOLLOW, IDYES));
    QVERIFY(program.document().HasColorMap());
    QVERIFY(program.IsChecked(ID_MODE_FOLLOW));
    QVERIFY(SwitchMode(program, ID_MODE_CENTROID, 0));
    QVERIFY(program.IsChecked(ID_MODE_CENTROID));
    QVERIFY(!program.IsChecked(ID_MODE_FOLLOW));
    QVERIFY(SwitchMode(program, ID_MODE_FOLLOW, 0));
    QVERIFY(program.IsChecked(ID_MODE_FOLLOW));
    QVERIFY(!program.IsChecked(ID_MODE_CENTROID));
    QVERIFY(SwitchMode(program, ID_MODE_AUTOLINE, 0));
    QVERIFY(!program.IsChecked(ID_MODE_FOLLOW));
    QVERIFY(SwitchMode(program, ID_MODE_FOLLOW, 0));
    QVERIFY(!program.IsChecked(ID_MODE_AUTOLINE));
    QVERIFY(SwitchMode(program, ID_MODE_FOLLOW, 0));  // again: off
    QVERIFY(!program.IsChecked(ID_MODE_FOLLOW));
    QVERIFY(!program.IsChecked(ID_MODE_AUTOLINE));
    QVERIFY(!program.IsChecked(ID_MODE_CENTROID));
    QCOMPARE(program.frame().CommandAction(ID_MODE_FOLLOW)->text(), QStringLiteral("&Follow Curve\tF3"));
  }

  void aRightClickTracesTheClickedCurveAsOneBatch() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program));
    CLumbraDoc& doc = program.document();
    RightClickAt(ViewOf(program), QPoint(50, 50));  // a plain point first
    QCOMPARE(doc.GetPointCount(), 1);
    QVERIFY(SwitchMode(program, ID_MODE_FOLLOW, IDYES));
    // With Follow Curve Starts a New Curve turned off, the trace joins the table that has the point; the
    // choice is kept in the profile.
    QVERIFY(program.IsChecked(ID_CURVE_FOLLOW_NEW));
    program.Trigger(ID_CURVE_FOLLOW_NEW);
    QVERIFY(!program.IsChecked(ID_CURVE_FOLLOW_NEW));
    CProfile kept;
    QVERIFY(kept.Load(program.profilePath().toStdString()));
    QCOMPARE(kept.GetString("Curves", "FollowStartsNewCurve").value_or(""), std::string("0"));
    doc.SetModifiedFlag(FALSE);

    RightClickAt(ViewOf(program), QPoint(80, static_cast<int>(std::lround(SineRow(80))) + 2));
    const int traced = doc.GetPointCount() - 1;
    QVERIFY2(traced >= 40, qPrintable(QStringLiteral("%1 points").arg(traced)));
    QCOMPARE(int(doc.m_nLastAdded), traced);
    QVERIFY(doc.IsModified());
    double lowest = 1e9, highest = -1e9;
    for (int i = 1; i < doc.GetPointCount(); ++i) {
      // Plot to pixels: on the sine, not on the red line it crosses, in X order.
      const double px = 20.0 + 10.0 * doc.m_xValues.GetValue(i);
      const double py = 160.0 - doc.m_yValues.GetValue(i);
      QVERIFY2(std::abs(py - SineRow(static_cast<int>(std::lround(px)))) <= 2.0,
               qPrintable(QStringLiteral("point %1, %2").arg(px).arg(py)));
      if (i > 1) QVERIFY(doc.m_xValues.GetValue(i) > doc.m_xValues.GetValue(i - 1));
      lowest = std::min(lowest, px);
      highest = std::max(highest, px);
    }
    QVERIFY(lowest <= 32.0 && highest >= 208.0);

    program.Trigger(ID_EDIT_UNDO);
    QCOMPARE(doc.GetPointCount(), 1);
  }

  void theInkMapShowsWhatTheModesSeeAndTheClickedCurvesInk() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program));
    CLumbraView& view = ViewOf(program);
    const QPoint sine(150, static_cast<int>(std::lround(SineRow(150))));
    const QPoint line(60, 58);     // on the red line, far from the sine
    const QPoint axis(20, 100);    // on the black Y axis, between its markers
    const QPoint paper(120, 170);  // below the X axis: background
    const auto isGrey = [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) < 255; };
    program.frame().UpdateCommandUI();
    QVERIFY(program.IsEnabled(ID_VIEW_INK_MAP));
    QVERIFY(!program.IsChecked(ID_VIEW_INK_MAP));

    // It needs the colour map: No shows the picture still.
    QVERIFY(SwitchMode(program, ID_VIEW_INK_MAP, IDNO));
    QVERIFY(!program.IsChecked(ID_VIEW_INK_MAP));
    QCOMPARE(Screen(view).pixel(sine), qRgb(0, 0, 255));

    QVERIFY(SwitchMode(program, ID_VIEW_INK_MAP, IDYES));
    QVERIFY(program.IsChecked(ID_VIEW_INK_MAP));
    QImage screen = Screen(view);
    QCOMPARE(screen.pixel(paper), qRgb(255, 255, 255));
    for (QPoint ink : {sine, line, axis})
      QVERIFY2(isGrey(screen.pixel(ink)), qPrintable(QString::number(screen.pixel(ink), 16)));
    QVERIFY(qRed(screen.pixel(axis)) < qRed(screen.pixel(sine)));  // black darker than blue

    // A Follow Curve click on the sine shows its ink; the points' markers go with Undo.
    QVERIFY(SwitchMode(program, ID_MODE_FOLLOW, 0));
    RightClickAt(view, QPoint(80, static_cast<int>(std::lround(SineRow(80))) + 2));
    QVERIFY(program.document().GetPointCount() > 0);
    program.frame().UpdateCommandUI();
    program.Trigger(ID_EDIT_UNDO);
    QCOMPARE(program.document().GetPointCount(), 0);
    screen = Screen(view);
    const QRgb curve = qRgb(kInkMapCurve.r, kInkMapCurve.g, kInkMapCurve.b);
    QCOMPARE(screen.pixel(sine), curve);
    QVERIFY(isGrey(screen.pixel(line)));  // the red line crossing it is not its ink
    QVERIFY(isGrey(screen.pixel(axis)));

    // At another zoom the map lies over the same picture pixels.
    program.Trigger(ID_VIEW_ZOOM_IN);
    screen = Screen(view);
    QCOMPARE(screen.pixel(view.Zooming().PixelToClient(CPoint(150, static_cast<std::int16_t>(sine.y())))), curve);
    QCOMPARE(screen.pixel(view.Zooming().PixelToClient(CPoint(120, 170))), qRgb(255, 255, 255));

    // Off again: the picture.
    program.Trigger(ID_VIEW_INK_MAP);
    QVERIFY(!program.IsChecked(ID_VIEW_INK_MAP));
    program.Trigger(ID_VIEW_ACTUAL_SIZE);
    QCOMPARE(Screen(view).pixel(sine), qRgb(0, 0, 255));

    // A new picture starts without it.
    QVERIFY(SwitchMode(program, ID_VIEW_INK_MAP, 0));
    QVERIFY(program.IsChecked(ID_VIEW_INK_MAP));
    program.document().SetModifiedFlag(FALSE);  // no save question in between
    QVERIFY(LoadAndCalibrate(program));
    program.frame().UpdateCommandUI();
    QVERIFY(!program.IsChecked(ID_VIEW_INK_MAP));
    QCOMPARE(Screen(view).pixel(sine), qRgb(0, 0, 255));
  }

  void aTraceThatStopsShortSaysWhereAndWhyInTheStatusBar() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program, BrokenPlot()));
    QVERIFY(SwitchMode(program, ID_MODE_FOLLOW, IDYES));
    CStatusBar* bar = program.frame().GetMessageBar();
    QVERIFY(bar != nullptr);
    const int width = program.frame().width();
    RightClickAt(ViewOf(program), QPoint(80, static_cast<int>(std::lround(SineRow(80)))));
    // A long message is cut at the window's edge: the window need not grow to show it.
    QApplication::processEvents();
    QVERIFY2(program.frame().minimumSizeHint().width() <= width,
             qPrintable(QStringLiteral("%1 > %2").arg(program.frame().minimumSizeHint().width()).arg(width)));
    QVERIFY(program.document().GetPointCount() > 0);
    const QString text = QString::fromStdString(bar->GetPaneText(0));
    QVERIFY2(text.startsWith(QStringLiteral("Follow Curve stopped at 1")), qPrintable(text));
    // At the cut's left edge, x = 120 in picture pixels.
    QVERIFY2(
        text.contains(QRegularExpression(QStringLiteral("^Follow Curve stopped at 1(19|20|21), [0-9]+: a gap wider "
                                                        "than 16 pixels"))),
        qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("If the curve goes on there, click it beyond to add the rest.")),
             qPrintable(text));
    QCOMPARE(bar->PaneLabel(0)->toolTip(), text);  // the whole message, however narrow the window
  }

  void aSecondClickBeyondTheStopAddsTheRestInOrderAndUndoTakesItBack() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program, BrokenPlot()));
    QVERIFY(SwitchMode(program, ID_MODE_FOLLOW, IDYES));
    CLumbraDoc& doc = program.document();
    const auto pixelX = [&doc](int i) { return 20.0 + 10.0 * doc.m_xValues.GetValue(i); };
    const auto pixelY = [&doc](int i) { return 160.0 - doc.m_yValues.GetValue(i); };
    RightClickAt(ViewOf(program), QPoint(80, static_cast<int>(std::lround(SineRow(80)))));
    const int first = doc.GetPointCount();
    QVERIFY(first > 0);
    QVERIFY(pixelX(first - 1) < 125.0);  // up to the cut at x = 120
    std::vector<double> firstX;
    for (int i = 0; i < first; ++i) firstX.push_back(doc.m_xValues.GetValue(i));

    // Beyond the cut, on the same curve: the rest of it joins the trace.
    RightClickAt(ViewOf(program), QPoint(180, static_cast<int>(std::lround(SineRow(180)))));
    const int whole = doc.GetPointCount();
    QVERIFY2(whole > first + 10, qPrintable(QStringLiteral("%1 then %2 points").arg(first).arg(whole)));
    QCOMPARE(int(doc.m_nLastAdded), whole);
    for (int i = 0; i < whole; ++i) {
      QVERIFY2(std::abs(pixelY(i) - SineRow(static_cast<int>(std::lround(pixelX(i))))) <= 2.0,
               qPrintable(QStringLiteral("point %1, %2").arg(pixelX(i)).arg(pixelY(i))));
      // In X order, without a point twice.
      if (i > 0) QVERIFY(pixelX(i) > pixelX(i - 1) + 0.5);
    }
    QVERIFY(pixelX(whole - 1) >= 205.0);
    // The joined trace's last end is the curve's, not the cut.
    QVERIFY(doc.LastFollowEnds() && doc.LastFollowEnds()->last.at.x > 200.0);

    // Undo takes back the second click alone.
    program.frame().UpdateCommandUI();
    program.Trigger(ID_EDIT_UNDO);
    QCOMPARE(doc.GetPointCount(), first);
    for (int i = 0; i < first; ++i) QCOMPARE(doc.m_xValues.GetValue(i), firstX[static_cast<std::size_t>(i)]);

    // Another curve is a trace of its own, in a curve of its own; the first keeps its points.
    RightClickAt(ViewOf(program), QPoint(180, 40 + (180 - 30) * 110 / 180));
    QCOMPARE(doc.CurveCount(), 2);
    QCOMPARE(doc.CurrentCurve(), 1);
    QCOMPARE(doc.CurveTable(0).GetPointCount(), first);
    QVERIFY(doc.GetPointCount() > 10);
    for (int i = 0; i < doc.GetPointCount(); ++i)
      QVERIFY(std::abs(pixelY(i) - (40.0 + (pixelX(i) - 30.0) * 110.0 / 180.0)) <= 2.5);
  }

  void settingsAreCheckedAndKeptInTheProfile() {
    StartedProgram program;
    ShownMessage complaint;
    {
      ModalScript script;
      script.Then([](QDialog& dialog) {
        SetControlText(dialog, IDC_FOLLOW_GAP, QStringLiteral("500"));
        PressButton(dialog, IDOK);
      });
      script.Then(AnswerMessage(&complaint, IDOK));
      script.Then([](QDialog& dialog) {  // still open: the value is corrected
        SetControlText(dialog, IDC_FOLLOW_TOLERANCE, QStringLiteral("80"));
        SetControlText(dialog, IDC_FOLLOW_GAP, QStringLiteral("30"));
        SetControlText(dialog, IDC_FOLLOW_SPACING, QStringLiteral("3"));
        PressButton(dialog, IDOK);
      });
      program.Trigger(ID_MODE_FOLLOW_SETTINGS);
      QVERIFY(script.Done());
      QCOMPARE(script.shown.first(), QStringLiteral("Follow Curve Settings"));
    }
    QCOMPARE(complaint.text, QStringLiteral("Please enter a number from 0 to 200."));
    CProfile profile;
    QVERIFY(profile.Load(program.profilePath().toStdString()));
    const FollowCurveSettings kept = LoadFollowSettings(profile);
    QCOMPARE(kept.colorTolerance, 80);
    QCOMPARE(kept.largestGap, 30);
    QCOMPARE(kept.spacingPixels, 3);
    QVERIFY(!kept.spacingByX);

    // A program started on that profile uses them.
    StartedProgram next(profile.Text());
    QCOMPARE(ViewOf(next).Follow().Settings().largestGap, 30);
    {
      ModalScript script;  // Cancel keeps what there was
      script.Then([](QDialog& dialog) {
        SetControlText(dialog, IDC_FOLLOW_GAP, QStringLiteral("7"));
        PressButton(dialog, IDCANCEL);
      });
      next.Trigger(ID_MODE_FOLLOW_SETTINGS);
      QVERIFY(script.Done());
    }
    QCOMPARE(ViewOf(next).Follow().Settings().largestGap, 30);
  }
};

QTEST_MAIN(FollowCurveTest)
#include "follow_curve_test.moc"
