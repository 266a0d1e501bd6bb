// The calibration as a state machine: every way out of each step (the prompt's Cancel, the step
// dialog's Cancel, with and without unsaved changes and the save question's answers), Plot Axes
// Settings after the third click whatever came before, and what a second picture or File > New
// does while a prompt is up.

#include <QStandardPaths>
#include <QTest>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/strings.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/prompt_dlg.h"

namespace {

// Where the user stops: the prompt or the dialog of each step, or Plot Axes Settings.
enum Stage { kOriginPrompt, kOriginDialog, kXPrompt, kXDialog, kYPrompt, kYDialog, kAxesDialog, kNoCancel };
// What the next right click does.
enum NextClick { kNothing, kDigitizes, kAsksForTheOrigin };

const QPoint kStepPoints[] = {QPoint(20, 160), QPoint(220, 160), QPoint(20, 20)};
const int kStepFields[] = {IDC_ORIGIN_X, IDC_XLIMIT, IDC_YLIMIT};
const char* const kStepTitles[] = {"Origin X and Y", "X Axis Limit", "Y Axis Limit"};
const UINT kStepPrompts[] = {IDS_PROMPT_ORIGIN, IDS_PROMPT_XLIMIT, IDS_PROMPT_YLIMIT};

QString PromptString(UINT id) { return QString::fromUtf8(LoadStringResource(id).data()); }

struct Session {
  StartedProgram program;
  QString path;
  QStringList shown;  // the modal dialogs in order

  bool Start() {
    path = program.tempPath(QStringLiteral("plot.bmp"));
    return WritePicture(BlankPicture(240, 180), path) && LoadThroughMenu(program, path);
  }
  CLumbraView& view() { return ViewOf(program); }

  // Runs the calibration up to `cancelAt`; the save question, when it comes, gets `saveAnswer`.
  void RunUntil(Stage cancelAt, int saveAnswer) {
    for (int step = 0; step < 3; ++step) {
      ModalScript script;
      if (saveAnswer != 0) script.Then(AnswerMessage(nullptr, saveAnswer));
      if (cancelAt == 2 * step) {
        PressButton(*view().m_pPromptDlg, IDCANCEL);
        shown << script.shown;
        QVERIFY(script.unexpected.isEmpty());
        return;
      }
      ModalScript steps;
      const bool cancelHere = cancelAt == 2 * step + 1;
      steps.Then(TypeAndPress({{kStepFields[step], QStringLiteral("10")}}, cancelHere ? IDCANCEL : IDOK));
      if (cancelHere && saveAnswer != 0) steps.Then(AnswerMessage(nullptr, saveAnswer));
      if (step == 2) steps.Then([cancelAt](QDialog& d) { PressButton(d, cancelAt == kAxesDialog ? IDCANCEL : IDOK); });
      RightClickAt(view(), kStepPoints[step]);
      shown << steps.shown;
      QVERIFY(steps.Done());
      QVERIFY(steps.unexpected.isEmpty());
      if (cancelHere) return;
    }
  }

  // A right click somewhere on the plot; its dialogs are cancelled.
  NextClick ClickAgain() {
    const int pointsBefore = program.document().GetPointCount();
    ModalScript script;
    script.Then([](QDialog& d) { PressButton(d, IDCANCEL); });
    RightClickAt(view(), QPoint(120, 90));
    if (script.shown == QStringList{QString::fromLatin1(kStepTitles[0])}) return kAsksForTheOrigin;
    return program.document().GetPointCount() == pointsBefore + 1 && script.shown.isEmpty() ? kDigitizes : kNothing;
  }
};

}  // namespace

class CalibrationFlowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void eachWayOutOfTheCalibration_data() {
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<int>("saveAnswer");
    QTest::addColumn<bool>("pictureKept");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("axesShown");
    QTest::addColumn<int>("nextClick");

    QTest::newRow("all three steps and OK") << int(kNoCancel) << false << 0 << true << "TTT" << true << int(kDigitizes);
    QTest::newRow("origin prompt cancelled")
        << int(kOriginPrompt) << false << 0 << false << "FFF" << false << int(kNothing);
    QTest::newRow("origin prompt, unsaved changes, save question cancelled")
        << int(kOriginPrompt) << true << IDCANCEL << true << "FFF" << false << int(kNothing);
    QTest::newRow("origin prompt, unsaved changes not saved")
        << int(kOriginPrompt) << true << IDNO << false << "FFF" << false << int(kNothing);
    QTest::newRow("origin dialog cancelled")
        << int(kOriginDialog) << false << 0 << false << "FFF" << false << int(kNothing);
    QTest::newRow("origin dialog, save question cancelled")
        << int(kOriginDialog) << true << IDCANCEL << true << "TFF" << false << int(kNothing);
    QTest::newRow("X-limit prompt cancelled")
        << int(kXPrompt) << false << 0 << false << "FFF" << false << int(kNothing);
    QTest::newRow("X-limit prompt, save question cancelled")
        << int(kXPrompt) << true << IDCANCEL << true << "TFF" << false << int(kNothing);
    QTest::newRow("X-limit dialog cancelled")
        << int(kXDialog) << false << 0 << false << "FFF" << false << int(kNothing);
    QTest::newRow("X-limit dialog, save question cancelled")
        << int(kXDialog) << true << IDCANCEL << true << "TTF" << false << int(kNothing);
    QTest::newRow("Y-limit prompt cancelled")
        << int(kYPrompt) << false << 0 << false << "FFF" << false << int(kNothing);
    QTest::newRow("Y-limit prompt, save question cancelled")
        << int(kYPrompt) << true << IDCANCEL << true << "TTF" << false << int(kNothing);
    // The settings dialog opens after the third click whatever the Y-limit dialog ended with.
    QTest::newRow("Y-limit dialog cancelled") << int(kYDialog) << false << 0 << false << "FFF" << true << int(kNothing);
    QTest::newRow("Y-limit dialog, save question cancelled")
        << int(kYDialog) << true << IDCANCEL << true << "TTT" << true << int(kDigitizes);
    QTest::newRow("Plot Axes Settings cancelled")
        << int(kAxesDialog) << false << 0 << true << "TTT" << true << int(kDigitizes);
  }

  void eachWayOutOfTheCalibration() {
    QFETCH(int, cancelAt);
    QFETCH(bool, unsaved);
    QFETCH(int, saveAnswer);
    QFETCH(bool, pictureKept);
    QFETCH(QString, flags);
    QFETCH(bool, axesShown);
    QFETCH(int, nextClick);

    Session s;
    QVERIFY(s.Start());
    QCOMPARE(PromptText(s.view()), PromptString(IDS_PROMPT_ORIGIN));
    if (unsaved) s.program.document().SetModifiedFlag(TRUE);
    s.RunUntil(static_cast<Stage>(cancelAt), saveAnswer);

    QCOMPARE(bool(s.program.document().m_hDib), pictureKept);
    QCOMPARE(StepFlags(s.view()), flags);
    QCOMPARE(s.shown.contains(QStringLiteral("Plot Axes Settings")), axesShown);
    QCOMPARE(s.shown.contains(QStringLiteral("Scrivel")), saveAnswer != 0);  // the save question
    // No step is awaited any more: the prompt is gone.
    QVERIFY(s.view().m_pPromptDlg == nullptr);
    QCOMPARE(VisiblePrompts(), 0);
    if (cancelAt == kAxesDialog || cancelAt == kNoCancel) {
      // The typed values stay, whatever became of the settings dialog.
      QCOMPARE(s.program.document().m_dXLimit, 10.0);
      QCOMPARE(s.program.document().m_dYLimit, 10.0);
    }
    QCOMPARE(int(s.ClickAgain()), nextClick);
  }

  void somethingElseWhileAPromptIsUp_data() {
    QTest::addColumn<int>("step");            // whose prompt is up: 0 origin, 1 X limit, 2 Y limit
    QTest::addColumn<bool>("secondPicture");  // otherwise File > New
    for (int step = 0; step < 3; ++step) {
      QTest::addRow("second picture at prompt %d", step) << step << true;
      QTest::addRow("New at prompt %d", step) << step << false;
    }
  }

  void somethingElseWhileAPromptIsUp() {
    QFETCH(int, step);
    QFETCH(bool, secondPicture);
    Session live;
    QVERIFY(live.Start());
    for (int done = 0; done < step; ++done) {
      ModalScript script;
      script.Then(TypeAndPress({{kStepFields[done], QStringLiteral("10")}}, IDOK));
      RightClickAt(live.view(), kStepPoints[done]);
      QVERIFY(script.Done());
    }
    QCOMPARE(PromptText(live.view()), PromptString(kStepPrompts[step]));

    if (secondPicture) {
      QVERIFY(LoadThroughMenu(live.program, live.path));
      QCOMPARE(VisiblePrompts(), 1);
      QCOMPARE(PromptText(live.view()), PromptString(IDS_PROMPT_ORIGIN));
    } else {
      live.program.Trigger(ID_FILE_NEW);
      QVERIFY(!live.program.document().m_hDib);
      // No picture, nothing to calibrate: the prompt goes, and a click on the empty window asks
      // for nothing.
      QCOMPARE(VisiblePrompts(), 0);
      QCOMPARE(PromptText(live.view()), QString());
    }
    QCOMPARE(StepFlags(live.view()), QStringLiteral("FFF"));
    QCOMPARE(int(live.ClickAgain()), int(secondPicture ? kAsksForTheOrigin : kNothing));
  }

  // A picture dropped on the window, then File > New: no prompt is left over, and a right click
  // on the empty window starts no calibration.
  void newAfterADroppedPictureLeavesNoPrompt() {
    StartedProgram program;
    const QString path = program.tempPath(QStringLiteral("dropped.bmp"));
    QVERIFY(WritePicture(BlankPicture(240, 180), path));
    QVERIFY(DropFile(program.frame(), path));
    QVERIFY(program.document().m_hDib);
    QCOMPARE(VisiblePrompts(), 1);
    program.Trigger(ID_FILE_NEW);
    QVERIFY(!program.document().m_hDib);
    QCOMPARE(VisiblePrompts(), 0);
    ModalScript script;
    RightClickAt(ViewOf(program), QPoint(20, 20));
    QCOMPARE(script.shown, QStringList());
    QCOMPARE(StepFlags(ViewOf(program)), QStringLiteral("FFF"));
  }
};

QTEST_MAIN(CalibrationFlowTest)
#include "calibration_flow_test.moc"
