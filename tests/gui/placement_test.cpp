// Nothing covers the point being placed: the calibration prompt opens at the main window's
// top-right corner inside the screen and reopens where the user moved it (kept in the profile);
// the step dialogs and Plot Axes Settings open beside the clicked point, never over it or the
// label next to it.

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/dialog_placement.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/prompt_dlg.h"

namespace {

// Loads a blank picture of a chosen size into a started program, then compares where the
// calibration windows open with the main window, the screen and the clicked point. The prompt
// stays open after a load, so its tests read its position directly. The step dialogs are modal and
// exist only while a click is being handled, so they are measured inside ModalScript handlers. A
// remembered position passes from one program to the next as profile text.
bool Load(StartedProgram& program, int width, int height) {
  const QString path = program.tempPath(QStringLiteral("plot.bmp"));
  return WritePicture(BlankPicture(width, height), path) && LoadThroughMenu(program, path);
}

// Leaves out areas the desktop reserves, such as a taskbar, so it can be smaller than the screen.
QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The area a dialog must leave clear around a click at client point `client`.
QRect AroundClick(CLumbraView& view, QPoint client) {
  // Click points are relative to the viewport, not to the view around it, so the viewport does the
  // mapping.
  const QPoint global = view.viewport()->mapToGlobal(client);
  const int r = CDialogsBeside::kLabelReach;
  // The extra 1 counts the clicked pixel itself: a reach of 10 would give a square 21 wide, from
  // 10 left of the click to 10 right of it.
  return QRect(global - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1));
}

}  // namespace

class PlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void thePromptOpensAtTheMainWindowsTopRightCorner() {
    StartedProgram program;
    QVERIFY(Load(program, 300, 200));
    CLumbraView& view = ViewOf(program);
    QVERIFY(view.m_pPromptDlg != nullptr);
    const QRect frame = program.frame().geometry();
    // Its position and inner size: the window manager's frame is not known before it is shown.
    const QRect prompt(view.m_pPromptDlg->pos(), view.m_pPromptDlg->size());
    // QRect::right() is x + width - 1 on both sides, so the 16 pixels are a true distance between
    // the two edges.
    QCOMPARE(prompt.right(), frame.right() - 16);
    QCOMPARE(prompt.top(), frame.top() + 16);
    QVERIFY(Available().contains(view.m_pPromptDlg->frameGeometry()));
  }

  void thePromptStaysInsideTheScreen() {
    StartedProgram program;
    // Has to come before the load, which places the prompt. The frame's top is now 50 above the
    // usable area, so 16 below it would still be 34 pixels too high.
    program.frame().move(Available().right() - 100, Available().top() - 50);
    QVERIFY(Load(program, 300, 200));
    CLumbraView& view = ViewOf(program);
    const QRect prompt(view.m_pPromptDlg->pos(), view.m_pPromptDlg->size());
    QVERIFY2(Available().contains(prompt), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                          .arg(prompt.x())
                                                          .arg(prompt.y())
                                                          .arg(prompt.width())
                                                          .arg(prompt.height())
                                                          .arg(Available().width())
                                                          .arg(Available().height())));
  }

  void aMovedPromptReopensThereInThisRunAndTheNext() {
    QString profile;
    QPoint moved;
    QPoint offset;
    {
      StartedProgram program;
      QVERIFY(Load(program, 300, 200));
      CLumbraView& view = ViewOf(program);
      // Moves it off the default corner, so that reopening at the default place can't pass for
      // remembering.
      view.m_pPromptDlg->move(view.m_pPromptDlg->pos() + QPoint(-120, 60));
      moved = view.m_pPromptDlg->pos();
      ModalScript script;
      script.Then(TypeAndPress({{IDC_ORIGIN_X, QStringLiteral("0")}, {IDC_ORIGIN_Y, QStringLiteral("0")}}, IDOK));
      // Returns once the origin dialog has been answered, and the prompt has by then moved on to
      // the next step.
      RightClickAt(view, QPoint(20, 180));
      QVERIFY(script.Done());
      QVERIFY(view.m_pPromptDlg != nullptr);  // now asking for the X limit
      QCOMPARE(view.m_pPromptDlg->pos(), moved);
      // Measured from the main window's corner, not the screen, so it holds wherever the next
      // program's window opens.
      offset = view.m_pPromptDlg->OffsetFromFrameCorner();
      // Read while the program is still running: the position must be in the profile without
      // waiting for exit.
      profile = QString::fromUtf8(ReadFileBytes(program.profilePath()));
      QVERIFY2(profile.contains(QStringLiteral("[View]")), qPrintable(profile));
      QVERIFY2(profile.contains(QStringLiteral("PromptRight=%1").arg(offset.x())), qPrintable(profile));
      QVERIFY2(profile.contains(QStringLiteral("PromptTop=%1").arg(offset.y())), qPrintable(profile));
    }
    // A second program started from the first one's profile text stands for the next run.
    StartedProgram next(profile.toStdString());
    QVERIFY(Load(next, 300, 200));
    QCOMPARE(ViewOf(next).m_pPromptDlg->OffsetFromFrameCorner(), offset);
  }

  void stepDialogsOpenBesideTheClickedPoint_data() {
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QPoint>("xLimit");
    QTest::addColumn<QPoint>("yLimit");
    QTest::newRow("a plot in the middle") << QPoint(60, 300) << QPoint(400, 300) << QPoint(60, 40);
    QTest::newRow("the X limit at the right edge") << QPoint(20, 200) << QPoint(560, 200) << QPoint(20, 10);
  }

  void stepDialogsOpenBesideTheClickedPoint() {
    QFETCH(QPoint, origin);
    QFETCH(QPoint, xLimit);
    QFETCH(QPoint, yLimit);
    StartedProgram program;
    QVERIFY(Load(program, 1000, 800));
    CLumbraView& view = ViewOf(program);
    // Faults are collected here and checked at the end. A failing QVERIFY in a handler would
    // return before answering, leaving the modal dialog open.
    QStringList faults;
    auto checkBeside = [&](QPoint click) {
      // `click` is copied because it is a parameter of the outer lambda and is gone when the
      // handler runs; the locals captured by reference outlive the script's use of them.
      return [&, click](QDialog& dialog) {
        // Includes the title bar and borders, which could cover the point just as well as the
        // contents.
        const QRect shown = dialog.frameGeometry();
        if (shown.intersects(AroundClick(view, click))) faults << dialog.windowTitle() + QStringLiteral(" covers");
        if (!Available().contains(shown)) faults << dialog.windowTitle() + QStringLiteral(" off screen");
      };
    };
    ModalScript script;
    auto then = [&](QPoint click, ModalScript::Handler answer) {
      script.Then([check = checkBeside(click), answer](QDialog& dialog) {
        // Measures first, since the answer closes the dialog.
        check(dialog);
        answer(dialog);
      });
    };
    then(origin, TypeAndPress({{IDC_ORIGIN_X, QStringLiteral("0")}, {IDC_ORIGIN_Y, QStringLiteral("0")}}, IDOK));
    then(xLimit, TypeAndPress({{IDC_XLIMIT, QStringLiteral("10")}}, IDOK));
    then(yLimit, TypeAndPress({{IDC_YLIMIT, QStringLiteral("10")}}, IDOK));
    // Opens from the same click as the Y limit dialog, so it is checked against that point too:
    // three clicks, four dialogs.
    then(yLimit, [](QDialog& dialog) { PressButton(dialog, IDOK); });  // Plot Axes Settings
    RightClickAt(view, origin);
    RightClickAt(view, xLimit);
    RightClickAt(view, yLimit);
    QVERIFY(script.Done());
    // Exactly the four expected dialogs, so none escaped the placement check.
    QCOMPARE(script.shown.size(), 4);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    QVERIFY(view.m_bYLimitSet);
  }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
