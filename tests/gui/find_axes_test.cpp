// Edit > Find Axes in the window, on plots that gnuplot and R drew (tests/axesplots): the proposal
// set as the three clicks set it, reviewed in Plot Axes Settings with the ticks and labels found
// drawn over the picture; a picture it is not sure of told and left as it was; and Find Axes When
// Loading, kept in the profile.

#include <QStandardPaths>
#include <QTest>
#include <cmath>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/profile.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"

namespace {

QString Plot(const char* name) { return QStringLiteral(SCRIVEL_AXESPLOTS_DIR "/") + QString::fromUtf8(name); }

// The plot coordinates of a picture pixel under the document's calibration.
QPointF PlotAt(CLumbraDoc& doc, double px, double py) {
  double x = 0.0, y = 0.0;
  doc.PixelToPlot(px, py, &x, &y);
  return {x, y};
}

}  // namespace

class FindAxesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
  }

  void aProposalActsAsTheThreeClicksAndIsReviewed() {
    StartedProgram program;
    QVERIFY(LoadThroughMenu(program, Plot("gp_negative_ranges.png")));
    CLumbraView& view = ViewOf(program);
    CLumbraDoc& doc = program.document();
    QCOMPARE(StepFlags(view), QStringLiteral("FFF"));
    bool reviewedWithOverlay = false;
    int ticks = 0;
    ModalScript script;
    script.Then([&](QDialog& dialog) {
      // Plot Axes Settings, with the ticks and labels found on the picture meanwhile.
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Plot Axes Settings"));
      reviewedWithOverlay = view.FindAxes().Shown().has_value();
      if (reviewedWithOverlay) ticks = static_cast<int>(view.FindAxes().Shown()->ticks.size());
      PressButton(dialog, IDOK);
    });
    program.frame().UpdateCommandUI();
    program.Trigger(ID_EDIT_FIND_AXES);
    QVERIFY(script.Done() && script.unexpected.isEmpty());
    QVERIFY(reviewedWithOverlay);
    QVERIFY(ticks >= 6);
    QVERIFY(!view.FindAxes().Shown().has_value());
    QCOMPARE(StepFlags(view), QStringLiteral("TTT"));
    QCOMPARE(VisiblePrompts(), 0);
    // gnuplot's own mapping: the frame's corners are (-3, -250) and (1, -50).
    const QPointF low = PlotAt(doc, 65.0, 561.75), high = PlotAt(doc, 768.995, 18.63);
    QVERIFY2(std::abs(low.x() + 3.0) <= 0.002 * 4.0 && std::abs(low.y() + 250.0) <= 0.002 * 200.0,
             qPrintable(QStringLiteral("%1, %2").arg(low.x()).arg(low.y())));
    QVERIFY2(std::abs(high.x() - 1.0) <= 0.002 * 4.0 && std::abs(high.y() + 50.0) <= 0.002 * 200.0,
             qPrintable(QStringLiteral("%1, %2").arg(high.x()).arg(high.y())));
    QVERIFY(!doc.m_bXLog && !doc.m_bYLog);
  }

  void aPictureItIsNotSureOfIsToldAndLeftAsItWas() {
    StartedProgram program;
    QVERIFY(LoadThroughMenu(program, Plot("bad_no_axes.png")));
    CLumbraView& view = ViewOf(program);
    ShownMessage told;
    ModalScript script;
    script.Then(AnswerMessage(&told, IDOK));
    program.frame().UpdateCommandUI();
    program.Trigger(ID_EDIT_FIND_AXES);
    QVERIFY(script.Done() && script.unexpected.isEmpty());
    QVERIFY2(told.text.startsWith(QStringLiteral("Not sure of the axes: ")), qPrintable(told.text));
    // The three clicks go on as always.
    QCOMPARE(StepFlags(view), QStringLiteral("FFF"));
    QCOMPARE(VisiblePrompts(), 1);
    QCOMPARE(program.document().m_ptOrigin, CPoint());
  }

  void findAxesWhenLoadingIsKeptAndRunsAfterTheLoad() {
    StartedProgram program;
    QVERIFY(!program.IsChecked(ID_EDIT_FIND_AXES_ON_LOAD));
    program.Trigger(ID_EDIT_FIND_AXES_ON_LOAD);
    QVERIFY(program.IsChecked(ID_EDIT_FIND_AXES_ON_LOAD));
    CProfile kept;
    QVERIFY(kept.Load(program.profilePath().toStdString()));
    QCOMPARE(kept.GetString("Find Axes", "WhenLoading").value_or(""), std::string("1"));

    ModalScript script;
    script.Then([](QDialog& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Plot Axes Settings"));
      PressButton(dialog, IDOK);
    });
    QVERIFY(LoadThroughMenu(program, Plot("r_negative_ranges.png")));
    QTRY_VERIFY(script.Done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(StepFlags(ViewOf(program)), QStringLiteral("TTT"));
  }
};

QTEST_MAIN(FindAxesTest)
#include "find_axes_test.moc"
