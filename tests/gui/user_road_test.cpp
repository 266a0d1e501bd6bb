// The road a user takes through the window, from a sample picture to the files that keep the
// work: loaded through the menu, calibrated by three clicks, one click each in Centroid, Auto Line
// and Follow Curve (whose curve goes into a second curve), then Save As for the second curve's
// data file, Save Project and Export as CSV (both curves). The files
// written are held byte for byte to the ones kept in tests/gui/road, so any change in what the
// view, its commands or the document write on this road shows here.
//
// SCRIVEL_WRITE_ROAD=1 writes the files of this run over the kept ones instead of comparing.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/afx_ids.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"

namespace {

// The sample's own axes (samples/colour.txt).
const ClickCalibration kAxes{QPoint(80, 420),     QPoint(600, 420),     QPoint(80, 40),       QStringLiteral("0"),
                             QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("100")};
// Beside the red dot at (1, 75), on the blue curve at x = 5, on the blue curve at x = 8.
constexpr QPoint kCentroidClick(135, 138);
constexpr QPoint kAutoLineClick(341, 292);
constexpr QPoint kFollowClick(496, 143);

QString Kept(const QString& name) { return QDir(QStringLiteral(SCRIVEL_ROAD_DIR)).filePath(name); }

// Runs `command` after the update pass, answering its dialogs with `handlers`; true when it was
// offered and exactly those dialogs came.
bool Run(StartedProgram& program, UINT command, std::vector<ModalScript::Handler> handlers) {
  program.frame().UpdateCommandUI();
  if (!program.IsEnabled(command)) {
    qWarning() << "command" << command << "is grey";
    return false;
  }
  ModalScript script;
  for (auto& h : handlers) script.Then(std::move(h));
  program.Trigger(command);
  if (!script.Done() || !script.unexpected.isEmpty()) qWarning() << "shown" << script.shown << script.unexpected;
  return script.Done() && script.unexpected.isEmpty();
}

ModalScript::Handler Choose(const QString& path) {
  return [path](QDialog& dialog) { ChooseFile(dialog, path); };
}

}  // namespace

class UserRoadTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
  }

  void theRoadWritesTheKeptFiles() {
    StartedProgram program;
    QVERIFY(program.started());
    // A copy beside the files written, so the project names it by a path of its own folder.
    const QString picture = program.tempPath(QStringLiteral("colour.bmp"));
    QVERIFY(QFile::copy(QStringLiteral(SCRIVEL_SAMPLES_DIR "/colour.bmp"), picture));
    QVERIFY(LoadThroughMenu(program, picture));
    QVERIFY(CalibrateByClicks(program, kAxes));
    CLumbraView& view = ViewOf(program);

    // The first smart mode asks to build the colour map; the others find it there.
    QVERIFY(Run(program, ID_MODE_CENTROID, {AnswerMessage(nullptr, IDYES)}));
    RightClickAt(view, kCentroidClick);
    QCOMPARE(program.document().GetPointCount(), 1);
    QVERIFY(Run(program, ID_MODE_AUTOLINE, {}));
    RightClickAt(view, kAutoLineClick);
    const int afterTrace = program.document().GetPointCount();
    QVERIFY(afterTrace > 10);
    QVERIFY(Run(program, ID_MODE_FOLLOW, {}));
    RightClickAt(view, kFollowClick);
    QCOMPARE(program.document().CurveCount(), 2);
    QCOMPARE(program.document().CurveTable(0).GetPointCount(), afterTrace);
    QVERIFY(program.document().GetPointCount() > 10);

    const QString data = program.tempPath(QStringLiteral("road.txt"));
    const QString project = program.tempPath(QStringLiteral("road.scvproj"));
    const QString csv = program.tempPath(QStringLiteral("road.csv"));
    QVERIFY(Run(program, ID_FILE_SAVE_AS, {Choose(data)}));
    QVERIFY(Run(program, ID_FILE_SAVE_PROJECT, {Choose(project)}));
    QVERIFY(Run(program, ID_FILE_EXPORT, {[](QDialog& d) { PressButton(d, IDOK); }, Choose(csv)}));

    // The project names the picture's absolute path too: the run's folder stands as "@DIR@".
    QByteArray projectBytes = ReadFileBytes(project);
    projectBytes.replace(QFileInfo(picture).absolutePath().toUtf8(), "@DIR@");
    const std::pair<QString, QByteArray> written[] = {
        {QStringLiteral("road.txt"), ReadFileBytes(data)},
        {QStringLiteral("road.scvproj"), projectBytes},
        {QStringLiteral("road.csv"), ReadFileBytes(csv)},
    };
    for (const auto& [name, bytes] : written) {
      QVERIFY2(!bytes.isEmpty(), qPrintable(name));
      if (qEnvironmentVariableIntValue("SCRIVEL_WRITE_ROAD") == 1) {
        QFile out(Kept(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(bytes), bytes.size());
        continue;
      }
      QCOMPARE(bytes, ReadFileBytes(Kept(name)));
    }
  }
};

QTEST_MAIN(UserRoadTest)
#include "user_road_test.moc"
