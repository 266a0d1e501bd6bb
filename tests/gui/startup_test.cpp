// Start-up: the grid module check, the first window, a file named on the command line, and a
// frame that cannot be created.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "document/project_file.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/strings.h"
#include "platform/qt/doc_template.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"

// Starts the program inside the test process and checks what the user would meet: a message, a
// main window, an opened file, or nothing. The tests script the answers to modal messages first,
// then construct the program, because start-up runs within that construction. The search path
// belongs to the whole process, so a test that depends on the grid module sets it first. The last
// test builds the application and document template by hand to put in a failing frame.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once, before the first test. Test mode moves the standard locations away
  // from the user's own settings and data.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    RegisterGridEvents();
  }

  void missingGridModuleEndsWithoutAWindow() {
    RemoveBuildDirectoryFromPath();
    ModalScript script;
    ShownMessage shown;
    // Queued before the program exists: the message is modal and appears during construction, so
    // an answer queued later would come too late.
    script.Then(AnswerMessage(&shown, IDOK));
    StartedProgram program;
    QVERIFY(!program.started());
    QCOMPARE(program.app().m_pMainWnd, nullptr);
    QCOMPARE(shown.title, QStringLiteral("Scrivel"));
    QCOMPARE(shown.text, QStringLiteral("Cannot load GRID.VBX.\nPlease place the file on the path.\n"));
    QCOMPARE(shown.icon, int(QMessageBox::Warning));
    QCOMPARE(shown.answers, QList<int>{IDOK});
    QVERIFY(script.Done());
    // Nothing to run: the loop returns at once.
    QCOMPARE(program.app().Run(), 0);
    // Qt also lists hidden top-level widgets, so the check is on visibility, not on an empty list.
    for (QWidget* top : QApplication::topLevelWidgets()) QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
  }

  void gridOnThePathStartsTheMainWindow() {
    PutBuildDirectoryOnPath();
    ModalScript script;
    StartedProgram program;
    QVERIFY(program.started());
    QVERIFY(program.frame().isVisible());
    QVERIFY(script.shown.isEmpty());
  }

  // `scrivel FILE`: a picture or a project opens in the new window; a bad path gets the loader's
  // message and the program still starts, empty.
  void fileOnTheCommandLineOpens_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");      // the window's, "" when the file cannot be opened
    QTest::addColumn<QString>("stepFlags");  // the calibration the view holds afterwards
    QTest::addColumn<int>("points");
    QTest::newRow("a picture") << "plot.bmp"
                               << "Scrivel - plot.bmp"
                               << "FFF" << 0;
    // The file is written below under this same upper-case name, so the row also works on a
    // case-sensitive file system.
    QTest::newRow("a project, whatever the extension's case") << "work.SCVPROJ"
                                                              << "Scrivel - work.SCVPROJ"
                                                              << "TTT" << 1;
    // An empty title also selects the failure branch below: one message is answered and no picture
    // may be loaded.
    QTest::newRow("a missing file") << "missing.bmp"
                                    << ""
                                    << "FFF" << 0;
  }

  void fileOnTheCommandLineOpens() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, stepFlags);
    QFETCH(int, points);
    PutBuildDirectoryOnPath();
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("plot.bmp"));
    QVERIFY(WritePicture(BlankPicture(240, 180), picture));
    ProjectData project;
    std::string error;
    QVERIFY(PictureChecksum(picture.toStdString(), project.picture, error));
    // A relative name, beside the project file; the document must end up with the picture's full
    // path, as checked below.
    project.picture.path = "plot.bmp";
    project.calibration = AxisCalibration{CPoint(20, 160), CPoint(220, 160), CPoint(20, 20), 0, 0, 10, 100};
    // The values agree with the calibration: x = (120 - 20) / 200 * 10 = 5, and y = (160 - 90) /
    // 140 * 100 = 50, as pixel rows count downwards.
    project.points = {{CPoint(120, 90), 5, 50}};
    const std::string projectBytes = WriteProjectFile(project);
    QFile file(dir.filePath(QStringLiteral("work.SCVPROJ")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(projectBytes.data(), static_cast<qint64>(projectBytes.size()));
    // Closing flushes the buffered bytes, so the program reads a complete project.
    file.close();

    const QString path = dir.filePath(name);
    ModalScript script;
    ShownMessage shown;
    if (title.isEmpty()) script.Then(AnswerMessage(&shown, IDOK));
    StartedProgram program({}, path.toStdString());
    QVERIFY(program.started());
    QVERIFY(program.frame().isVisible());
    QVERIFY(script.Done());
    QVERIFY(script.unexpected.isEmpty());
    program.frame().UpdateCommandUI();  // the idle pass, which writes the caption
    if (title.isEmpty()) {
      QCOMPARE(shown.text, QString::fromStdString(AfxFormatString1(AFX_IDP_FILE_NOT_FOUND, path.toStdString())));
      QCOMPARE(program.frame().windowTitle(), QStringLiteral("Scrivel - Untitled"));
      QVERIFY(!program.document().m_hDib);
    } else {
      QCOMPARE(program.frame().windowTitle(), title);
      QCOMPARE(program.document().m_strPicturePath, picture.toStdString());
    }
    QCOMPARE(StepFlags(ViewOf(program)), stepFlags);
    QCOMPARE(program.document().GetPointCount(), points);
  }

  void frameThatCannotBeCreatedIsReported() {
    class BrokenFrame : public CFrameWnd {
     protected:
      // By the framework's convention, -1 from OnCreate makes the creation of the window fail.
      int OnCreate() override { return -1; }
    };
    ModalScript script;
    ShownMessage shown;
    script.Then(AnswerMessage(&shown, IDOK));
    QtUserPrompt prompt;
    AppContext context(prompt);
    // Declared after the prompt and the context, so it is destroyed before them.
    const CAppContextScope installed(context);
    CWinApp app(context);
    CFrameDocTemplate docTemplate(
        app, 2, std::make_unique<CLumbraDoc>(), [] { return std::make_unique<BrokenFrame>(); },
        [](CFrameWnd& frame) -> std::pair<CView*, QWidget*> {
          auto* view = new CLumbraView(&frame);
          return {view, view};
        });
    QCOMPARE(docTemplate.OpenDocumentFile(nullptr), nullptr);
    QCOMPARE(shown.text, QStringLiteral("Failed to create empty document."));
    QCOMPARE(app.m_pMainWnd, nullptr);
    QCOMPARE(app.Run(), 0);
  }
};

// Supplies main() with a QApplication; the moc include below is needed because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
