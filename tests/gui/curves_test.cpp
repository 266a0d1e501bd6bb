// The curves in the window: the Curve menu (New, Rename, Delete, the list with its tick), the
// toolbar's curve box, the other curves' markers in their colours, Undo and Save per curve, the
// questions before a picture with unsaved curves is left, Follow Curve starting a curve of its
// own, and a project that brings every curve back.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QStandardPaths>
#include <QTest>
#include <cmath>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/afx_ids.h"
#include "platform/qt/controls.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"

namespace {

// Axes along x = 20 and y = 160 (x = (px - 20) / 10, y = 160 - py); a blue line at y = 60 and a
// red one at y = 120, each across the plot.
PalettePicture Plot() {
  PalettePicture p = BlankPicture(240, 180);
  p.FillRect(20, 20, 20, 160, kBlack);
  p.FillRect(20, 160, 220, 160, kBlack);
  p.FillRect(30, 60, 210, 61, kBlue);
  p.FillRect(30, 120, 210, 121, kRed);
  return p;
}

bool LoadAndCalibrate(StartedProgram& program) {
  const QString picture = program.tempPath(QStringLiteral("plot.bmp"));
  return WritePicture(Plot(), picture) && LoadThroughMenu(program, picture) &&
         CalibrateByClicks(program, {QPoint(20, 160), QPoint(220, 160), QPoint(20, 20), "0", "0", "20", "140"});
}

// Answers a text question with `text` (OK), or cancels it when `text` is null.
ModalScript::Handler AnswerText(const QString& text, QString* proposed = nullptr) {
  return [text, proposed](QDialog& dialog) {
    auto* input = qobject_cast<QInputDialog*>(&dialog);
    QVERIFY(input != nullptr);
    if (proposed != nullptr) *proposed = input->textValue();
    if (text.isNull()) {
      input->reject();
      return;
    }
    input->setTextValue(text);
    input->accept();
  };
}

// Runs `command` with its dialogs answered by `handlers`; true when exactly those came.
bool Run(StartedProgram& program, UINT command, std::vector<ModalScript::Handler> handlers) {
  program.frame().UpdateCommandUI();
  ModalScript script;
  for (auto& h : handlers) script.Then(std::move(h));
  program.Trigger(command);
  program.frame().UpdateCommandUI();
  if (!script.Done() || !script.unexpected.isEmpty()) qWarning() << "shown" << script.shown << script.unexpected;
  return script.Done() && script.unexpected.isEmpty();
}

QComboBox& CurveBox(StartedProgram& program) { return *program.frame().m_pCurveBox; }

// After the update pass, which the window runs when idle.
QStringList BoxNames(StartedProgram& program) {
  program.frame().UpdateCommandUI();
  QStringList names;
  for (int i = 0; i < CurveBox(program).count(); ++i) names << CurveBox(program).itemText(i);
  return names;
}

QString ListText(StartedProgram& program, int index) {
  return program.frame().CommandAction(ID_CURVE_FIRST + static_cast<UINT>(index))->text();
}

}  // namespace

class CurvesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
  }

  void newRenameAndDeleteThroughTheMenuAndTheBox() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program));
    CLumbraDoc& doc = program.document();
    CLumbraView& view = ViewOf(program);
    RightClickAt(view, QPoint(50, 60));
    RightClickAt(view, QPoint(60, 60));
    QCOMPARE(BoxNames(program), QStringList{QStringLiteral("Curve 1")});
    QVERIFY(!program.IsEnabled(ID_CURVE_DELETE));  // the only curve

    // New Curve proposes the next free name; the name given is taken, and the new curve is current.
    QString proposed;
    QVERIFY(Run(program, ID_CURVE_NEW, {AnswerText(QStringLiteral("Fit, \"smooth\" & raw"), &proposed)}));
    QCOMPARE(proposed, QStringLiteral("Curve 2"));
    QCOMPARE(doc.CurveCount(), 2);
    QCOMPARE(doc.CurrentCurve(), 1);
    QCOMPARE(doc.GetPointCount(), 0);
    QVERIFY(!program.IsEnabled(ID_EDIT_UNDO));
    QCOMPARE(BoxNames(program), (QStringList{QStringLiteral("Curve 1"), QStringLiteral("Fit, \"smooth\" & raw")}));
    QCOMPARE(CurveBox(program).currentIndex(), 1);
    QCOMPARE(ListText(program, 0), QStringLiteral("&1 Curve 1"));
    QCOMPARE(ListText(program, 1), QStringLiteral("&2 Fit, \"smooth\" && raw"));
    QVERIFY(!program.IsChecked(ID_CURVE_FIRST));
    QVERIFY(program.IsChecked(ID_CURVE_FIRST + 1));
    QVERIFY(!program.frame().CommandAction(ID_CURVE_FIRST + 2)->isVisible());
    RightClickAt(view, QPoint(70, 120));
    QCOMPARE(doc.GetPointCount(), 1);

    // A name that another curve has is refused with a message, and asked for again; Cancel keeps
    // the name.
    ShownMessage refused;
    QVERIFY(Run(program, ID_CURVE_RENAME,
                {AnswerText(QStringLiteral("Curve 1")), AnswerMessage(&refused, IDOK), AnswerText(QString())}));
    QVERIFY(refused.text.contains(QStringLiteral("There is already a curve called \"Curve 1\"")));
    QCOMPARE(doc.CurveName(1), std::string("Fit, \"smooth\" & raw"));
    QVERIFY(Run(program, ID_CURVE_RENAME, {AnswerText(QStringLiteral("Lower"))}));
    QCOMPARE(BoxNames(program).at(1), QStringLiteral("Lower"));

    // The box switches: the first curve's table is back, Undo grey.
    CurveBox(program).activated(0);
    QCOMPARE(doc.CurrentCurve(), 0);
    QCOMPARE(doc.GetPointCount(), 2);
    QVERIFY(!program.IsEnabled(ID_EDIT_UNDO));
    QVERIFY(program.IsChecked(ID_CURVE_FIRST));
    // And so does the list.
    QVERIFY(Run(program, ID_CURVE_FIRST + 1, {}));
    QCOMPARE(doc.CurrentCurve(), 1);
    QCOMPARE(CurveBox(program).currentIndex(), 1);

    // Deleting a curve with points asks first; No keeps it, Yes removes it and its points.
    ShownMessage asked;
    QVERIFY(Run(program, ID_CURVE_DELETE, {AnswerMessage(&asked, IDNO)}));
    QCOMPARE(asked.text, QStringLiteral("Delete the curve \"Lower\" and its 1 points?"));
    QCOMPARE(doc.CurveCount(), 2);
    QVERIFY(Run(program, ID_CURVE_DELETE, {AnswerMessage(nullptr, IDYES)}));
    QCOMPARE(doc.CurveCount(), 1);
    QCOMPARE(doc.CurrentCurve(), 0);
    QCOMPARE(doc.GetPointCount(), 2);
    QCOMPARE(BoxNames(program), QStringList{QStringLiteral("Curve 1")});
  }

  void theOtherCurvesMarkersShowInTheirColours() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program));
    CLumbraDoc& doc = program.document();
    CLumbraView& view = ViewOf(program);
    RightClickAt(view, QPoint(100, 100));
    QVERIFY(Run(program, ID_CURVE_NEW, {AnswerText(QStringLiteral("Second"))}));
    RightClickAt(view, QPoint(150, 100));
    const CurveColor first = doc.CurveColorOf(0);
    const CurveColor second = doc.CurveColorOf(1);
    QVERIFY(!(first == second));

    // The current curve's plus is blue as always; the other curve's cross is in its colour, with
    // its centre row's arms at x-1..x and its diagonal at x+3, y+3.
    QImage shown = Screen(view);
    QCOMPARE(shown.pixelColor(150 + 5, 100), QColor(0, 0, 255));
    QCOMPARE(shown.pixelColor(100 + 3, 100 + 3), QColor(first.r, first.g, first.b));
    QCOMPARE(shown.pixelColor(100 + 5, 100), QColor(255, 255, 255));  // no plus arm there
    // Switched, the roles change.
    CurveBox(program).activated(0);
    QApplication::processEvents();
    shown = Screen(view);
    QCOMPARE(shown.pixelColor(100 + 5, 100), QColor(0, 0, 255));
    QCOMPARE(shown.pixelColor(150 + 3, 100 + 3), QColor(second.r, second.g, second.b));
  }

  void saveWritesEachCurvesOwnFileAndLeavingAsksForEveryUnsavedCurve() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program));
    CLumbraDoc& doc = program.document();
    CLumbraView& view = ViewOf(program);
    RightClickAt(view, QPoint(40, 60));
    const QString firstFile = program.tempPath(QStringLiteral("first.dat"));
    QVERIFY(Run(program, ID_FILE_SAVE_AS, {[&](QDialog& d) { ChooseFile(d, firstFile); }}));
    QVERIFY(!doc.IsModified());

    QVERIFY(Run(program, ID_CURVE_NEW, {AnswerText(QStringLiteral("Red/line"))}));
    RightClickAt(view, QPoint(40, 120));
    RightClickAt(view, QPoint(50, 120));
    // The new curve has no file yet: Save asks, proposing one named after the picture and the curve.
    QString proposedName;
    const QString secondFile = program.tempPath(QStringLiteral("second.dat"));
    QVERIFY(Run(program, ID_FILE_SAVE, {[&](QDialog& d) {
                  proposedName = qobject_cast<QFileDialog*>(&d)->selectedFiles().value(0);
                  ChooseFile(d, secondFile);
                }}));
    QVERIFY2(proposedName.endsWith(QStringLiteral("plot_Red_line.dat")), qPrintable(proposedName));
    QCOMPARE(ReadFileBytes(secondFile), QByteArray("2  40\r\n3  40\r\n"));
    QCOMPARE(ReadFileBytes(firstFile), QByteArray("2  100\r\n"));

    // Back on the first curve, Save writes its own file again, unasked.
    CurveBox(program).activated(0);
    RightClickAt(view, QPoint(60, 60));
    QVERIFY(Run(program, ID_FILE_SAVE, {}));
    QCOMPARE(ReadFileBytes(firstFile), QByteArray("2  100\r\n4  100\r\n"));
    QCOMPARE(ReadFileBytes(secondFile), QByteArray("2  40\r\n3  40\r\n"));

    // Unsaved points on both curves: leaving asks about each by its name; Cancel on the second
    // keeps everything, the current curve too.
    RightClickAt(view, QPoint(70, 60));
    CurveBox(program).activated(1);
    RightClickAt(view, QPoint(60, 120));
    CurveBox(program).activated(0);
    ShownMessage firstAsk, secondAsk;
    QVERIFY(Run(program, ID_FILE_NEW, {AnswerMessage(&firstAsk, IDNO), AnswerMessage(&secondAsk, IDCANCEL)}));
    QCOMPARE(firstAsk.text, QStringLiteral("Save Changes to Curve 1?"));
    QCOMPARE(secondAsk.text, QStringLiteral("Save Changes to Red/line?"));
    QCOMPARE(doc.CurveCount(), 2);
    QCOMPARE(doc.CurrentCurve(), 0);
    QCOMPARE(doc.GetPointCount(), 3);
    // Yes saves each to its own file; then the picture goes.
    QVERIFY(Run(program, ID_FILE_NEW, {AnswerMessage(nullptr, IDYES), AnswerMessage(nullptr, IDYES)}));
    QCOMPARE(ReadFileBytes(firstFile), QByteArray("2  100\r\n4  100\r\n5  100\r\n"));
    QCOMPARE(ReadFileBytes(secondFile), QByteArray("2  40\r\n3  40\r\n4  40\r\n"));
    QCOMPARE(doc.CurveCount(), 1);
    QVERIFY(!doc.m_hDib);
  }

  void followCurveStartsACurveForEachCurveAndUndoTakesItBack() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program));
    CLumbraDoc& doc = program.document();
    CLumbraView& view = ViewOf(program);
    QVERIFY(Run(program, ID_MODE_FOLLOW, {AnswerMessage(nullptr, IDYES)}));
    // The first curve goes into the empty first curve; the second into a curve of its own.
    RightClickAt(view, QPoint(100, 60));
    QCOMPARE(doc.CurveCount(), 1);
    const int blue = doc.GetPointCount();
    QVERIFY(blue > 10);
    RightClickAt(view, QPoint(100, 120));
    QCOMPARE(doc.CurveCount(), 2);
    QCOMPARE(doc.CurrentCurve(), 1);
    QCOMPARE(doc.CurveName(1), std::string("Curve 2"));
    QCOMPARE(doc.CurveTable(0).GetPointCount(), blue);
    for (int i = 0; i < doc.GetPointCount(); ++i) QVERIFY(std::abs(doc.m_yValues.GetValue(i) - 39.5) <= 1.0);
    QCOMPARE(BoxNames(program), (QStringList{QStringLiteral("Curve 1"), QStringLiteral("Curve 2")}));
    // Undo takes the trace back with the curve it started.
    QVERIFY(Run(program, ID_EDIT_UNDO, {}));
    QCOMPARE(doc.CurveCount(), 1);
    QCOMPARE(doc.CurrentCurve(), 0);
    QCOMPARE(doc.GetPointCount(), blue);
    QVERIFY(!program.IsEnabled(ID_EDIT_UNDO));
  }

  void exportWritesEveryCurveToOneFileOrOneFileEach() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program));
    CLumbraView& view = ViewOf(program);
    RightClickAt(view, QPoint(40, 60));
    QVERIFY(Run(program, ID_CURVE_NEW, {AnswerText(QStringLiteral("Red, lower"))}));
    // The new curve is empty, the first is not: there is something to export and to copy.
    QVERIFY(program.IsEnabled(ID_FILE_EXPORT));
    QVERIFY(program.IsEnabled(ID_EDIT_COPY_TABLE));
    RightClickAt(view, QPoint(40, 120));
    const QString one = program.tempPath(QStringLiteral("both.csv"));
    QVERIFY(Run(program, ID_FILE_EXPORT,
                {[](QDialog& d) { PressButton(d, IDOK); }, [&](QDialog& d) { ChooseFile(d, one); }}));
    QCOMPARE(ReadFileBytes(one), QByteArray("curve,x,y\nCurve 1,2,100\n\"Red, lower\",2,40\n"));

    const auto perCurve = [](QDialog& d) {
      qobject_cast<QCheckBox*>(FindDialogControl(&d, IDC_EXPORT_PER_CURVE))->setChecked(true);
      PressButton(d, IDOK);
    };
    const QString chosen = program.tempPath(QStringLiteral("each.csv"));
    QVERIFY(Run(program, ID_FILE_EXPORT, {perCurve, [&](QDialog& d) { ChooseFile(d, chosen); }}));
    QCOMPARE(ReadFileBytes(program.tempPath(QStringLiteral("each_Curve 1.csv"))), QByteArray("x,y\n2,100\n"));
    QCOMPARE(ReadFileBytes(program.tempPath(QStringLiteral("each_Red, lower.csv"))), QByteArray("x,y\n2,40\n"));
    QVERIFY(!QFile::exists(chosen));

    // Two names that make one file: refused, nothing written.
    QVERIFY(Run(program, ID_CURVE_RENAME, {AnswerText(QStringLiteral("a/b"))}));
    QVERIFY(Run(program, ID_CURVE_NEW, {AnswerText(QStringLiteral("a_b"))}));
    RightClickAt(view, QPoint(50, 120));
    ShownMessage clash;
    const QString again = program.tempPath(QStringLiteral("again.csv"));
    QVERIFY(Run(program, ID_FILE_EXPORT,
                {[](QDialog& d) { PressButton(d, IDOK); }, [&](QDialog& d) { ChooseFile(d, again); },
                 AnswerMessage(&clash, IDOK)}));
    QVERIFY2(clash.text.startsWith(QStringLiteral("The curves \"a/b\" and \"a_b\" would both be exported to ")),
             qPrintable(clash.text));
    QVERIFY(!QFile::exists(program.tempPath(QStringLiteral("again_Curve 1.csv"))));
  }

  void aProjectBringsBackEveryCurveItsColourAndTheCurrentOne() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program));
    CLumbraDoc& doc = program.document();
    CLumbraView& view = ViewOf(program);
    RightClickAt(view, QPoint(40, 60));
    QVERIFY(Run(program, ID_CURVE_NEW, {AnswerText(QStringLiteral("B"))}));
    RightClickAt(view, QPoint(40, 120));
    QVERIFY(Run(program, ID_CURVE_NEW, {AnswerText(QStringLiteral("C"))}));
    RightClickAt(view, QPoint(80, 120));
    RightClickAt(view, QPoint(90, 120));
    CurveBox(program).activated(1);
    const QString project = program.tempPath(QStringLiteral("three.scvproj"));
    QVERIFY(Run(program, ID_FILE_SAVE_PROJECT, {[&](QDialog& d) { ChooseFile(d, project); }}));
    QVERIFY(!doc.IsModified());
    QVERIFY(Run(program, ID_FILE_NEW, {}));  // nothing left to ask about
    QCOMPARE(doc.CurveCount(), 1);

    QVERIFY(Run(program, ID_FILE_OPEN_PROJECT, {[&](QDialog& d) { ChooseFile(d, project); }}));
    QCOMPARE(BoxNames(program), (QStringList{QStringLiteral("Curve 1"), QStringLiteral("B"), QStringLiteral("C")}));
    QCOMPARE(doc.CurrentCurve(), 1);
    QCOMPARE(CurveBox(program).currentIndex(), 1);
    QCOMPARE(doc.CurveTable(0).GetPointCount(), 1);
    QCOMPARE(doc.CurveTable(1).GetPointCount(), 1);
    QCOMPARE(doc.CurveTable(2).GetPointCount(), 2);
    for (int c = 0; c < 3; ++c) QVERIFY(doc.CurveColorOf(c) == kCurveColors[c]);
  }
};

QTEST_MAIN(CurvesTest)
#include "curves_test.moc"
