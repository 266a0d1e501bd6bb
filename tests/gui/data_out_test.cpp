// Data out and work kept, through the menus and the real dialogs: File > Export in each form, Edit >
// Copy Data as Table, a project saved and opened again (the same state, the same bytes), a moved,
// changed or malformed project, and a calibration file that calibrates another picture as its
// clicks did.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/strings.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"

namespace {

// The points, in order, are the origin, the X limit and the Y limit, then their values. Across,
// 200 pixels carry 0 to 10, so x = (px - 20) / 20; upward, 140 pixels carry 0 to 100, so y = (160
// - py) * 100 / 140. The expected tables below follow from these two formulas, so a change here
// changes them all.
const ClickCalibration kAxes{QPoint(20, 160),     QPoint(220, 160),     QPoint(20, 20),       QStringLiteral("0"),
                             QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("100")};
// Clicks whose values are not short decimals: 10 / 200 per pixel across, 100 / 140 up.
const QPoint kClicks[] = {QPoint(120, 90), QPoint(33, 151), QPoint(219, 21)};

// A file dialog answered with `path`; the proposed name is recorded into `proposed`.
ModalScript::Handler ChooseFileRecording(const QString& path, QString* proposed = nullptr) {
  // The lambda keeps the bare pointer, so the string behind `proposed` must outlive the dialog.
  return [path, proposed](QDialog& dialog) {
    if (proposed != nullptr) {
      // The name is read before ChooseFile enters the answer, since afterwards the field need not
      // hold the proposal any more. When no such field is found the string stays as it was, and a
      // test that compares it fails on the empty text.
      if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) *proposed = name->text();
    }
    ChooseFile(dialog, path);
  };
}

// The length goes along with the pointer because a string_view need not end in a zero.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A program of its own for one test, with the picture's path kept so that the test can rename,
// rewrite or reload that file. Nothing is loaded until Start has returned true.
struct Session {
  StartedProgram program;
  QString picture;

  // A picture loaded, calibrated by its clicks and digitized at kClicks.
  bool Start(int width = 240, int height = 180) {
    // The name matters beyond this function: the tests expect proposals such as plot.csv,
    // plot.scvproj and plot.dat, and the title "Scrivel - plot.bmp", all taken from it.
    picture = program.tempPath(QStringLiteral("plot.bmp"));
    if (!WritePicture(BlankPicture(width, height), picture) || !LoadThroughMenu(program, picture)) return false;
    if (!CalibrateByClicks(program, kAxes)) return false;
    for (const QPoint click : kClicks) RightClickAt(view(), click);
    // The count shows that each click really became a point, so that a test does not go on with a
    // shorter table.
    return program.document().GetPointCount() == 3;
  }
  CLumbraView& view() { return ViewOf(program); }
  CLumbraDoc& doc() { return program.document(); }

  // Runs `command` as the user would, after the idle update that greys or offers it, with the
  // dialogs answered by `handlers`; true when it was offered and each dialog came and none else.
  bool Run(UINT command, std::vector<ModalScript::Handler> handlers, QStringList* shown = nullptr) {
    // A grey command fails here without being triggered; otherwise a missing dialog would be the
    // sole sign, and with no handlers there would be no sign at all.
    if (!program.IsEnabled(command)) {
      qWarning() << "command" << command << "is grey";
      return false;
    }
    ModalScript script;
    // The answers are queued before the command runs, because its modal dialogs open and close
    // within Trigger. An empty list therefore asserts that the command asks nothing.
    for (auto& h : handlers) script.Then(std::move(h));
    program.Trigger(command);
    // Filled on failure too, except when the command was grey, where the caller's list is left
    // alone.
    if (shown != nullptr) *shown = script.shown;
    if (!script.Done() || !script.unexpected.isEmpty()) {
      qWarning() << "shown" << script.shown << "unexpected" << script.unexpected;
    }
    return script.Done() && script.unexpected.isEmpty();
  }
};

// Everything a project restores, as text, to compare two states.
QString State(Session& s) {
  // Doubles are written with 17 significant digits, enough to tell any two different values apart,
  // so equal text means equal numbers. The picture's path, the modified mark and Undo are not part
  // of the text; tests that care about them check them separately.
  const CLumbraDoc& d = s.doc();
  QString out = QStringLiteral("steps %1 modes %2%3%4 log %5%6 | ")
                    .arg(StepFlags(s.view()))
                    .arg(s.view().m_bCentroidMode)
                    .arg(s.view().m_bAutoLineMode)
                    .arg(s.view().m_bFollowMode)
                    .arg(d.m_bXLog)
                    .arg(d.m_bYLog);
  out += QStringLiteral("O %1,%2=%3,%4 X %5,%6=%7 Y %8,%9=%10 | ")
             .arg(d.m_ptOrigin.x)
             .arg(d.m_ptOrigin.y)
             .arg(d.m_dOriginX, 0, 'g', 17)
             .arg(d.m_dOriginY, 0, 'g', 17)
             .arg(d.m_ptXLimit.x)
             .arg(d.m_ptXLimit.y)
             .arg(d.m_dXLimit, 0, 'g', 17)
             .arg(d.m_ptYLimit.x)
             .arg(d.m_ptYLimit.y)
             .arg(d.m_dYLimit, 0, 'g', 17);
  // The axis directions are compared as well as the pixels and values, so a project that brought
  // back the limits but not the rotation would show up here.
  out += QStringLiteral("angles %1 %2 %3 %4 | ")
             .arg(d.m_dCosX, 0, 'g', 17)
             .arg(d.m_dSinX, 0, 'g', 17)
             .arg(d.m_dCosY, 0, 'g', 17)
             .arg(d.m_dSinY, 0, 'g', 17);
  // Pixel and value are both listed for each point, since a table could come back with the right
  // numbers and the markers in the wrong place.
  for (int i = 0; i < d.GetPointCount(); ++i) {
    out += QStringLiteral("(%1,%2)=%3,%4 ")
               .arg(d.GetPointPixel(i).x)
               .arg(d.GetPointPixel(i).y)
               .arg(d.m_xValues.GetValue(i), 0, 'g', 17)
               .arg(d.m_yValues.GetValue(i), 0, 'g', 17);
  }
  return out;
}

}  // namespace

// Each test function starts a program of its own, so the functions can run alone or in any order.
// What they share is the system clipboard. A function ending in _data supplies the rows for the
// one of the same name.
class DataOutTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the tests. Test mode sends Qt's standard locations to separate test folders,
  // so the user's own files there stay out of play; it has to be set before a program is started.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
  }

  void exportWritesTheChosenForm_data() {
    QTest::addColumn<QList<int>>("presses");  // buttons of the Export dialog
    QTest::addColumn<QString>("xName");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("expected");
    // The second click, (33, 151), gives x = 13 / 20 = 0.65 and y = 9 * 100 / 140 =
    // 6.428571428571428 in full precision.
    QTest::newRow("CSV full precision") << QList<int>{} << QString() << QStringLiteral("out.csv")
                                        << QByteArrayLiteral(
                                               "x,y\n5,50\n0.65,6.428571428571428\n9.95,99.28571428571429\n");
    // With the general form the same y is cut to six significant digits, 6.42857. The column name
    // is quoted because it holds a comma, which would otherwise split the header into three
    // columns.
    QTest::newRow("CSV as Save, CR LF, a named column")
        << QList<int>{IDC_EXPORT_GENERAL, IDC_EXPORT_CRLF} << QStringLiteral("time, s") << QStringLiteral("out.csv")
        << QByteArrayLiteral("\"time, s\",y\r\n5,50\r\n0.65,6.42857\r\n9.95,99.2857\r\n");
    // The values are those of the full-precision CSV; what differs is the tab between the columns.
    QTest::newRow("TSV") << QList<int>{IDC_EXPORT_TSV} << QString() << QStringLiteral("out.tsv")
                         << QByteArrayLiteral("x\ty\n5\t50\n0.65\t6.428571428571428\n9.95\t99.28571428571429\n");
  }

  void exportWritesTheChosenForm() {
    QFETCH(QList<int>, presses);
    QFETCH(QString, xName);
    // Each row's file must start with a stem of three letters: the test drops three characters, so
    // "out.tsv" leaves ".tsv", and expects the proposal "plot.tsv".
    QFETCH(QString, file);
    QFETCH(QByteArray, expected);
    Session s;
    QVERIFY(s.Start());
    QVERIFY(s.program.IsEnabled(ID_FILE_EXPORT));
    const QString path = s.program.tempPath(file);
    QString proposed;
    QStringList shown;
    QVERIFY(s.Run(ID_FILE_EXPORT,
                  {[&](QDialog& d) {
                     // The choices come before OK, which closes the dialog. An empty xName leaves
                     // the field alone, so those rows also check the default heading x.
                     for (int id : presses) PressButton(d, id);
                     if (!xName.isEmpty()) SetControlText(d, IDC_EXPORT_X_NAME, xName);
                     PressButton(d, IDOK);
                   },
                   ChooseFileRecording(path, &proposed)},
                  &shown));
    QCOMPARE(shown.first(), QStringLiteral("Export"));
    // Named after the picture, with the extension of the form chosen.
    QCOMPARE(proposed, QStringLiteral("plot") + file.mid(3));
    QCOMPARE(ReadFileBytes(path), expected);
    // The table itself is untouched, and so is the modified mark.
    QCOMPARE(s.doc().GetPointCount(), 3);
    QVERIFY(s.doc().IsModified());
  }

  // The file is read back with Qt's own JSON parser, so the test does not depend on spacing or the
  // order of the keys.
  void exportAsJsonHoldsCalibrationAndPixels() {
    Session s;
    QVERIFY(s.Start());
    const QString path = s.program.tempPath(QStringLiteral("out.json"));
    QVERIFY(s.Run(ID_FILE_EXPORT, {[](QDialog& d) {
                                     PressButton(d, IDC_EXPORT_JSON);
                                     PressButton(d, IDOK);
                                   },
                                   ChooseFileRecording(path)}));
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(ReadFileBytes(path), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // A missing key gives an undefined value and then an empty object, so a file without the
    // calibration fails at the comparison below instead of crashing here.
    const QJsonObject origin = json[QStringLiteral("calibration")][QStringLiteral("origin")].toObject();
    QCOMPARE(origin[QStringLiteral("pixel")].toArray(), (QJsonArray{20, 160}));
    const QJsonArray points = json[QStringLiteral("points")].toArray();
    QCOMPARE(points.size(), 3);
    QCOMPARE(points[1][QStringLiteral("pixel")].toArray(), (QJsonArray{33, 151}));
    // QCOMPARE on doubles allows a small relative difference, so this checks the number to about
    // twelve digits, not its exact bits.
    QCOMPARE(points[1][QStringLiteral("x")].toDouble(), s.doc().m_xValues.GetValue(1));
    QCOMPARE(points[1][QStringLiteral("y")].toDouble(), s.doc().m_yValues.GetValue(1));
  }

  // The program has no picture here either, which is why the calibration commands are grey as
  // well. Open Project stays on offer because it brings its own picture.
  void exportAndCopyAreGreyWithoutPoints() {
    StartedProgram program;
    QVERIFY(!program.IsEnabled(ID_FILE_EXPORT));
    QVERIFY(!program.IsEnabled(ID_EDIT_COPY_TABLE));
    QVERIFY(!program.IsEnabled(ID_FILE_SAVE_PROJECT));
    QVERIFY(!program.IsEnabled(ID_FILE_SAVE_CALIBRATION));
    QVERIFY(!program.IsEnabled(ID_FILE_LOAD_CALIBRATION));
    QVERIFY(program.IsEnabled(ID_FILE_OPEN_PROJECT));
  }

  void copyDataAsTableOffersTabsAndCsv() {
    Session s;
    QVERIFY(s.Start());
    QVERIFY(s.Run(ID_EDIT_COPY_TABLE, {}));
    // The data belongs to the clipboard, so the pointer must not be kept past the next change of
    // the clipboard.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime != nullptr);
    QCOMPARE(mime->data(QStringLiteral("text/plain")),
             QByteArrayLiteral("x\ty\n5\t50\n0.65\t6.428571428571428\n9.95\t99.28571428571429\n"));
    // One copy puts both forms on the clipboard, leaving the choice to the program that pastes.
    QCOMPARE(mime->data(QStringLiteral("text/csv")),
             QByteArrayLiteral("x,y\n5,50\n0.65,6.428571428571428\n9.95,99.28571428571429\n"));
  }

  // The key copies the table, not the picture that Ctrl+C copies.
  void ctrlShiftCCopiesTheTable() {
    Session s;
    QVERIFY(s.Start());
    // Emptied first, since another test copies the very same table and its leftovers would let
    // this one pass without the key doing anything.
    QGuiApplication::clipboard()->clear();
    // A greyed action ignores its shortcut, so the idle update has to offer the command before the
    // key is sent.
    s.program.frame().UpdateCommandUI();
    s.program.frame().activateWindow();
    // Shortcuts go to the active window, and activation happens some time after the request, hence
    // the wait.
    QVERIFY(QTest::qWaitForWindowActive(&s.program.frame()));
    QTest::keySequence(&s.program.frame(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime != nullptr);
    QVERIFY(!mime->hasImage());
    QCOMPARE(mime->data(QStringLiteral("text/plain")),
             QByteArrayLiteral("x\ty\n5\t50\n0.65\t6.428571428571428\n9.95\t99.28571428571429\n"));
  }

  void projectSavedAndOpenedGivesTheSameStateAndBytes() {
    Session s;
    QVERIFY(s.Start());
    // Auto Line on (after its question): the project keeps the mode.
    QVERIFY(s.Run(ID_MODE_AUTOLINE, {AnswerMessage(nullptr, IDYES)}));
    QVERIFY(s.view().m_bAutoLineMode);
    const QString project = s.program.tempPath(QStringLiteral("work.scvproj"));
    QString proposed;
    QVERIFY(s.Run(ID_FILE_SAVE_PROJECT, {ChooseFileRecording(project, &proposed)}));
    QCOMPARE(proposed, QStringLiteral("plot.scvproj"));
    // Kept for the comparison with the second save at the end.
    const QByteArray saved = ReadFileBytes(project);
    // The picture lies beside the project and is stored by its bare name; after opening, the
    // document must hold the full path again.
    QVERIFY(saved.contains("\"path\": \"plot.bmp\""));
    QVERIFY(saved.contains("\"modes\": {\"centroid\": false, \"autoLine\": true}"));
    // Taken before New, which empties the document.
    const QString before = State(s);

    // The project keeps the work: New asks nothing. Then the project: the same picture,
    // calibration and table, no prompt, and nothing to undo.
    QVERIFY(!s.doc().IsModified());
    QVERIFY(s.Run(ID_FILE_NEW, {}));
    // Shows that the old table is really gone, so that the equal state afterwards must have come
    // from the file.
    QCOMPARE(s.doc().GetPointCount(), 0);
    QVERIFY(s.Run(ID_FILE_OPEN_PROJECT, {ChooseFileRecording(project)}));
    QCOMPARE(State(s), before);
    QCOMPARE(s.doc().m_strPicturePath, s.picture.toStdString());
    QCOMPARE(VisiblePrompts(), 0);
    QVERIFY(!s.program.IsEnabled(ID_EDIT_UNDO));
    QVERIFY(!s.doc().IsModified());

    // Saved again: the same bytes.
    const QString again = s.program.tempPath(QStringLiteral("again.scvproj"));
    // Saved under a different name on purpose: the bytes can match only if the project's own file
    // name is not written into it.
    QVERIFY(s.Run(ID_FILE_SAVE_PROJECT, {ChooseFileRecording(again)}));
    QCOMPARE(ReadFileBytes(again), saved);

    // And it digitizes on as before, in Centroid mode now (no ink here: the click itself).
    QVERIFY(s.Run(ID_MODE_CENTROID, {}));
    RightClickAt(s.view(), QPoint(70, 90));
    QCOMPARE(s.doc().GetPointCount(), 4);
    // The new point has index 3, after the three of Start, and x = (70 - 20) / 20 = 2.5.
    QCOMPARE(s.doc().m_xValues.GetValue(3), 2.5);
  }

  // Each smart mode is kept by the project and on again when it opens, Follow Curve as well.
  void projectOpensInTheModeItWasSavedIn_data() {
    // The << of a test row takes exactly the column's type, so the command ids have to be UINT; a
    // plain int would stop the run.
    QTest::addColumn<UINT>("mode");
    QTest::newRow("Centroid") << ID_MODE_CENTROID;
    QTest::newRow("Auto Line") << ID_MODE_AUTOLINE;
    QTest::newRow("Follow Curve") << ID_MODE_FOLLOW;
  }

  void projectOpensInTheModeItWasSavedIn() {
    QFETCH(UINT, mode);
    Session s;
    QVERIFY(s.Start());
    // In a fresh program each of the three modes asks one question when it is turned on. Centroid
    // turned on after Auto Line, as in the test above, is expected to ask none.
    QVERIFY(s.Run(mode, {AnswerMessage(nullptr, IDYES)}));
    QVERIFY(s.program.IsChecked(mode));
    const QString project = s.program.tempPath(QStringLiteral("work.scvproj"));
    QVERIFY(s.Run(ID_FILE_SAVE_PROJECT, {ChooseFileRecording(project)}));
    const QString before = State(s);
    QVERIFY(s.Run(ID_FILE_NEW, {}));
    // New must turn the mode off, or the tick after opening would prove nothing about the project.
    QVERIFY(!s.program.IsChecked(mode));
    QVERIFY(s.Run(ID_FILE_OPEN_PROJECT, {ChooseFileRecording(project)}));
    QCOMPARE(State(s), before);
    QVERIFY(s.program.IsChecked(mode));
  }

  // After Save Project, New, Load Bitmap and Exit ask nothing until something changes again; then
  // they ask about the project by its name.
  void saveProjectKeepsTheWork_data() {
    QTest::addColumn<UINT>("command");
    QTest::addColumn<bool>("changedSince");
    // The first pair is spelled out because the plain braces after it take their type from it. Its
    // text is a const char*, as the %s of addRow needs.
    for (const auto& [name, id] :
         {std::pair{"New", ID_FILE_NEW}, {"Load Bitmap", ID_LOAD_BITMAP}, {"Exit", ID_APP_EXIT}}) {
      QTest::addRow("%s right after", name) << id << false;
      QTest::addRow("%s after another point", name) << id << true;
    }
  }

  void saveProjectKeepsTheWork() {
    QFETCH(UINT, command);
    QFETCH(bool, changedSince);
    Session s;
    QVERIFY(s.Start());
    // Start leaves unsaved points, so the cleared mark below is the work of Save Project.
    QVERIFY(s.doc().IsModified());
    const QString project = s.program.tempPath(QStringLiteral("work.scvproj"));
    QVERIFY(s.Run(ID_FILE_SAVE_PROJECT, {ChooseFileRecording(project)}));
    QVERIFY(!s.doc().IsModified());
    if (changedSince) RightClickAt(s.view(), QPoint(70, 90));

    std::vector<ModalScript::Handler> answers;
    // Load Bitmap asks for the file first and about unsaved work afterwards, so the answers must
    // be queued in this order; New and Exit have no file to choose.
    if (command == ID_LOAD_BITMAP) answers.push_back(ChooseFileRecording(s.picture));
    ShownMessage question;
    // Cancel keeps the document, which the count then shows: 4 points with the extra click. Where
    // nothing is asked the command goes through and 0 are left, after Exit as well.
    if (changedSince) answers.push_back(AnswerMessage(&question, IDCANCEL));
    QVERIFY(s.Run(command, std::move(answers)));
    if (changedSince) {
      QCOMPARE(question.text, QStringLiteral("Save Changes to work.scvproj?"));
      QCOMPARE(s.doc().GetPointCount(), 4);
    } else {
      QCOMPARE(s.doc().GetPointCount(), 0);
    }
  }

  // A point typed beyond the axes in Edit Data may lie off the picture: Save Project says which
  // and writes nothing, since Open Project would refuse the file.
  void saveProjectRefusesAPointOffThePicture() {
    Session s;
    QVERIFY(s.Start());
    // The point is put straight into the document, without the dialog. The two value columns and
    // the pixel list are parallel, so all three must grow together.
    s.doc().m_xValues.AddValue(1.0e6);
    s.doc().m_yValues.AddValue(0.0);
    // With the picture 240 pixels wide this is x = 340, off the picture but well within the 16-bit
    // range that a project's pixels may have.
    s.doc().m_pixelPositions.Add(CPoint(s.doc().m_sizeDib.cx + 100, 10));
    const QString project = s.program.tempPath(QStringLiteral("work.scvproj"));
    ShownMessage told;
    // No file dialog is queued: the refusal has to come before the user is asked for a name. The
    // message counts from 1, so the point at index 3 is "Point 4".
    QVERIFY(s.Run(ID_FILE_SAVE_PROJECT, {AnswerMessage(&told, IDOK)}));
    QCOMPARE(told.text, QStringLiteral("Point 4 of the table lies outside the picture, where a project cannot keep "
                                       "it.\nMove or delete it in Edit > Data, then save the project again."));
    QVERIFY(!QFile::exists(project));
    QVERIFY(s.doc().IsModified());
  }

  // The window's title names what is there: the picture loaded, the project saved or opened, the
  // data file saved (upper-cased, as always), nothing after New.
  void titleNamesThePictureOrTheProject() {
    Session s;
    QVERIFY(s.Start());
    // A lambda, so that each comparison reads the title afresh after the command before it.
    auto title = [&s] { return s.program.frame().windowTitle(); };
    QCOMPARE(title(), QStringLiteral("Scrivel - plot.bmp"));
    const QString project = s.program.tempPath(QStringLiteral("work.scvproj"));
    QVERIFY(s.Run(ID_FILE_SAVE_PROJECT, {ChooseFileRecording(project)}));
    QCOMPARE(title(), QStringLiteral("Scrivel - work.scvproj"));
    QVERIFY(s.Run(ID_FILE_NEW, {}));
    QCOMPARE(title(), QStringLiteral("Scrivel - Untitled"));
    QVERIFY(s.Run(ID_FILE_OPEN_PROJECT, {ChooseFileRecording(project)}));
    QCOMPARE(title(), QStringLiteral("Scrivel - work.scvproj"));

    // Save As proposes a data file beside the picture, never the picture itself.
    QString proposed;
    const QString data = s.program.tempPath(QStringLiteral("curve.txt"));
    QVERIFY(s.Run(ID_FILE_SAVE_AS, {ChooseFileRecording(data, &proposed)}));
    QCOMPARE(proposed, QStringLiteral("plot.dat"));
    QCOMPARE(title(), QStringLiteral("Scrivel - CURVE.TXT"));
    // Nothing has changed since the project was opened, so no save question is queued.
    QVERIFY(s.Run(ID_LOAD_BITMAP, {ChooseFileRecording(s.picture)}));
    QCOMPARE(title(), QStringLiteral("Scrivel - plot.bmp"));
  }

  // A project whose calibration or points lie off its picture is refused before the document
  // gives up anything: no save question, the same state, the fault named.
  void projectOffItsPictureChangesNothing_data() {
    // Each row swaps one piece of a saved project's text for another, and the %1 in its message
    // becomes the project's path. The pieces must match the writer's spacing exactly.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");
    // Columns run from 0 to 239, so 240 is the first one outside; in the next row 180 is likewise
    // the first line below a picture of 180.
    QTest::newRow("X limit right of the picture")
        << QByteArrayLiteral("\"xLimit\": {\"pixel\": [220, 160]")
        << QByteArrayLiteral("\"xLimit\": {\"pixel\": [240, 160]")
        << QStringLiteral(
               "The calibration of %1 does not fit this picture:\nthe X limit pixel 240,160 lies outside "
               "the picture (240 x 180 pixels)");
    // The message names the point by its place in the file, counted from 0, so points[1] is the
    // second click.
    QTest::newRow("a point below the picture")
        << QByteArrayLiteral("{\"pixel\": [33, 151]") << QByteArrayLiteral("{\"pixel\": [33, 180]")
        << QStringLiteral(
               "The points of %1 do not fit this picture:\npoints[1].pixel 33,180 lies outside the "
               "picture (240 x 180 pixels)");
    QTest::newRow("a point left of the picture")
        << QByteArrayLiteral("{\"pixel\": [120, 90]") << QByteArrayLiteral("{\"pixel\": [-1, 90]")
        << QStringLiteral(
               "The points of %1 do not fit this picture:\npoints[0].pixel -1,90 lies outside the "
               "picture (240 x 180 pixels)");
  }

  void projectOffItsPictureChangesNothing() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    Session s;
    QVERIFY(s.Start());
    const QString project = s.program.tempPath(QStringLiteral("work.scvproj"));
    QVERIFY(s.Run(ID_FILE_SAVE_PROJECT, {ChooseFileRecording(project)}));
    QByteArray bytes = ReadFileBytes(project);
    // Without this check a change in the file's layout would make the replacement do nothing, and
    // an intact project would be tested.
    QVERIFY2(bytes.contains(from), bytes.constData());
    bytes.replace(from, to);
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before the program opens it, since bytes still in the buffer would be missing from
    // what it reads.
    file.close();
    RightClickAt(s.view(), QPoint(70, 90));  // unsaved work, which no save question may put at risk
    const QString before = State(s);

    ShownMessage shown;
    // The document has unsaved work, yet the error follows the file dialog directly: the project
    // is checked before the user is asked to give anything up.
    QVERIFY(s.Run(ID_FILE_OPEN_PROJECT, {ChooseFileRecording(project), AnswerMessage(&shown, IDOK)}));
    QCOMPARE(shown.text, message.arg(project));
    QCOMPARE(State(s), before);
    QVERIFY(s.doc().IsModified());
    QCOMPARE(VisiblePrompts(), 0);
  }

  void projectWhosePictureMovedAsksWhereItIs() {
    Session s;
    QVERIFY(s.Start());
    const QString project = s.program.tempPath(QStringLiteral("work.scvproj"));
    QVERIFY(s.Run(ID_FILE_SAVE_PROJECT, {ChooseFileRecording(project)}));
    // Taken after the save and before the picture moves; both the refusal and the successful
    // opening must end in this same state.
    const QString before = State(s);
    const QString moved = s.program.tempPath(QStringLiteral("moved.bmp"));
    QVERIFY(QFile::rename(s.picture, moved));

    // No: nothing changes.
    ShownMessage message;
    QVERIFY(s.Run(ID_FILE_OPEN_PROJECT, {ChooseFileRecording(project), AnswerMessage(&message, IDNO)}));
    QVERIFY(message.text.startsWith(QStringLiteral("The project's picture cannot be found:\n")));
    // The message gives the full path although the file holds just the name, so the user can see
    // where the picture was looked for.
    QVERIFY(message.text.contains(s.picture));
    QCOMPARE(State(s), before);

    // Yes, and the user points to it.
    QVERIFY(s.Run(ID_FILE_OPEN_PROJECT,
                  {ChooseFileRecording(project), AnswerMessage(nullptr, IDYES), ChooseFileRecording(moved)}));
    QCOMPARE(State(s), before);
    // The document must take the place the user pointed to, not the path from the project; State
    // does not cover this.
    QCOMPARE(s.doc().m_strPicturePath, moved.toStdString());
  }

  void projectWithAChangedPictureAsksFirst() {
    Session s;
    QVERIFY(s.Start());
    const QString project = s.program.tempPath(QStringLiteral("work.scvproj"));
    QVERIFY(s.Run(ID_FILE_SAVE_PROJECT, {ChooseFileRecording(project)}));
    PalettePicture other = BlankPicture(240, 180);
    QVERIFY(WritePicture(other, s.picture));  // same size, same bytes: no question
    QVERIFY(s.Run(ID_FILE_OPEN_PROJECT, {ChooseFileRecording(project)}));
    // Wider, not smaller: the axes and all three points still fit on 250 x 180, so the question
    // about a changed picture is the one that comes, not the refusal of points off it.
    PalettePicture changed = BlankPicture(250, 180);
    QVERIFY(WritePicture(changed, s.picture));
    // The project has just been opened again, so this is the state that No must leave alone.
    const QString before = State(s);
    ShownMessage message;
    QVERIFY(s.Run(ID_FILE_OPEN_PROJECT, {ChooseFileRecording(project), AnswerMessage(&message, IDNO)}));
    QCOMPARE(message.text, s.picture + QStringLiteral(" is not the picture the project was saved with, so its "
                                                      "points may not lie on it.\nOpen it anyway?"));
    QCOMPARE(State(s), before);
  }

  void malformedProjectIsReportedAndChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not JSON") << QByteArrayLiteral("<project/>") << QStringLiteral("line 1: want a value");
    // Well-formed JSON of the program's own, but of the other kind, so it is the "scrivel" entry
    // that decides.
    QTest::newRow("a calibration file") << QByteArrayLiteral("{\"scrivel\": \"calibration\", \"version\": 1}")
                                        << QStringLiteral("not a Scrivel project file: want \"scrivel\": \"project\"");
    // 99999 is above 32767, and pixel[1] is the second number of the pair. The test makes no
    // p.bmp, so the fault must be reported from the text alone, before the picture is looked for.
    QTest::newRow("a pixel off 16 bits")
        << QByteArrayLiteral(
               "{\"scrivel\": \"project\", \"version\": 1, \"picture\": {\"path\": \"p.bmp\", \"bytes\": 1, "
               "\"crc32\": \"00000000\"}, \"calibration\": null, \"modes\": {\"centroid\": false, \"autoLine\": "
               "false}, \"points\": [{\"pixel\": [1, 99999], \"x\": 1, \"y\": 2}]}")
        << QStringLiteral("points[0].pixel[1]: want a whole number within -32768..32767");
  }

  void malformedProjectIsReportedAndChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Session s;
    QVERIFY(s.Start());
    const QString project = s.program.tempPath(QStringLiteral("bad.scvproj"));
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Start's three points are still unsaved, which makes the last check, that the modified mark
    // stays, meaningful.
    const QString before = State(s);
    ShownMessage message;
    QVERIFY(s.Run(ID_FILE_OPEN_PROJECT, {ChooseFileRecording(project), AnswerMessage(&message, IDOK)}));
    // Only the start is compared, so the program may add more after the reason.
    QVERIFY2(message.text.startsWith(project + QStringLiteral(" is not a project this Scrivel can open:\n") + reason),
             qPrintable(message.text));
    QCOMPARE(State(s), before);
    QVERIFY(s.doc().IsModified());
  }

  // The clicks of one session and a second picture calibrated from the first one's file: the
  // same clicks give the same values, bit for bit.
  void calibrationFileGivesTheSamePointsAsClicking() {
    // This program stays open to the end: its folder holds the calibration file, and its table is
    // what the second one is compared with.
    Session first;
    QVERIFY(first.Start());
    const QString calibration = first.program.tempPath(QStringLiteral("axes.scvcal"));
    QString proposed;
    QVERIFY(first.Run(ID_FILE_SAVE_CALIBRATION, {ChooseFileRecording(calibration, &proposed)}));
    QCOMPARE(proposed, QStringLiteral("plot.scvcal"));

    StartedProgram second;
    const QString picture = second.tempPath(QStringLiteral("next.bmp"));
    QVERIFY(WritePicture(BlankPicture(240, 180), picture));
    QVERIFY(LoadThroughMenu(second, picture));
    // A picture alone is enough to load a calibration but not to save one, since no axes have been
    // set yet.
    QVERIFY(!second.IsEnabled(ID_FILE_SAVE_CALIBRATION));
    QVERIFY(second.IsEnabled(ID_FILE_LOAD_CALIBRATION));
    ModalScript script;
    QString reviewed;
    // The loaded calibration is shown in the axes dialog before it takes effect. Its title is read
    // before OK closes it.
    script.Then(ChooseFileRecording(calibration)).Then([&reviewed](QDialog& d) {
      reviewed = d.windowTitle();
      PressButton(d, IDOK);
    });
    second.Trigger(ID_FILE_LOAD_CALIBRATION);
    QVERIFY(script.Done());
    QCOMPARE(reviewed, QStringLiteral("Plot Axes Settings"));
    CLumbraView& view = ViewOf(second);
    // All three steps count as done without a click on the axes, no prompt is left, and the modes
    // that need a calibration are offered.
    QCOMPARE(StepFlags(view), QStringLiteral("TTT"));
    QCOMPARE(VisiblePrompts(), 0);
    QVERIFY(second.IsEnabled(ID_MODE_CENTROID));
    for (const QPoint click : kClicks) RightClickAt(view, click);
    QCOMPARE(second.document().GetPointCount(), 3);
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(second.document().m_xValues.GetValue(i), first.doc().m_xValues.GetValue(i));
      QCOMPARE(second.document().m_yValues.GetValue(i), first.doc().m_yValues.GetValue(i));
    }
  }

  void calibrationOffThePictureIsRefused() {
    Session first;
    QVERIFY(first.Start());
    const QString calibration = first.program.tempPath(QStringLiteral("axes.scvcal"));
    QVERIFY(first.Run(ID_FILE_SAVE_CALIBRATION, {ChooseFileRecording(calibration)}));

    StartedProgram second;
    const QString picture = second.tempPath(QStringLiteral("small.bmp"));
    QVERIFY(WritePicture(BlankPicture(100, 100), picture));
    QVERIFY(LoadThroughMenu(second, picture));
    ShownMessage message;
    QVERIFY(second.IsEnabled(ID_FILE_LOAD_CALIBRATION));
    ModalScript script;
    // The axes dialog is not in the list: a calibration that does not fit must be refused before
    // it is shown for review.
    script.Then(ChooseFileRecording(calibration)).Then(AnswerMessage(&message, IDOK));
    second.Trigger(ID_FILE_LOAD_CALIBRATION);
    QVERIFY(script.Done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(message.text, QStringLiteral("The calibration of ") + calibration +
                               QStringLiteral(" does not fit this picture:\nthe origin pixel 20,160 lies outside "
                                              "the picture (100 x 100 pixels)"));
    // No step was taken over, and the one prompt still visible shows the calibration waiting to be
    // clicked.
    QCOMPARE(StepFlags(ViewOf(second)), QStringLiteral("FFF"));
    QCOMPARE(VisiblePrompts(), 1);
  }

  void pastedPictureCannotBeKeptInAProject() {
    Session s;
    QVERIFY(s.Start());
    s.doc().m_strPicturePath.clear();  // as after Paste Bitmap
    ShownMessage message;
    // The message comes in place of the file dialog, so no name is asked for that could not be
    // used.
    QVERIFY(s.Run(ID_FILE_SAVE_PROJECT, {AnswerMessage(&message, IDOK)}));
    // The expected text comes from the resources, so rewording the message does not break this
    // test.
    QCOMPARE(message.text, Utf8(LoadStringResource(IDS_PICTURE_HAS_NO_FILE)));
  }
};

// Supplies main(), which creates the application object the windows need and runs the test
// functions. The include after it is needed because a Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(DataOutTest)
#include "data_out_test.moc"
