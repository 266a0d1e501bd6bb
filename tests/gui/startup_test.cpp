// Start-up: the grid module check, the first window, and a frame that cannot be created.

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/strings.h"
#include "platform/qt/doc_template.h"
#include "support/gui_support.h"
#include "view/qt/lumbra_view.h"

// The first two cases each set PATH for themselves, because the change holds for the whole process
// and would otherwise leak from one case into the next.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the cases. Test mode points QStandardPaths at separate
  // locations, away from the user's own files.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    RegisterGridEvents();
  }

  void missingGridModuleEndsWithoutAWindow() {
    RemoveBuildDirectoryFromPath();
    ModalScript script;
    ShownMessage shown;
    // The answer has to be queued before the program is built: InitInstance runs inside the
    // StartedProgram constructor, and the box comes up there.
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
    for (QWidget* top : QApplication::topLevelWidgets()) QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
  }

  void gridOnThePathStartsTheMainWindow() {
    PutBuildDirectoryOnPath();
    ModalScript script;
    StartedProgram program;
    QVERIFY(program.started());
    QVERIFY(program.frame().isVisible());
    // No answers were queued; a start that finds its module must not show a dialog at all.
    QVERIFY(script.shown.isEmpty());
  }

  void frameThatCannotBeCreatedIsReported() {
    class BrokenFrame : public CFrameWnd {
     protected:
      // In the MFC convention a result of -1 from OnCreate makes the creation of the window fail.
      int OnCreate() override { return -1; }
    };
    ModalScript script;
    ShownMessage shown;
    script.Then(AnswerMessage(&shown, IDOK));
    QtUserPrompt prompt;
    CWinApp app;
    CFrameDocTemplate docTemplate(
        2, std::make_unique<CLumbraDoc>(), [] { return std::make_unique<BrokenFrame>(); },
        [](CFrameWnd& frame) -> std::pair<CView*, QWidget*> {
          auto* view = new CLumbraView(&frame);
          // One object fills both places of the pair, as the CView and as the QWidget.
          return {view, view};
        });
    // A null name asks for a new, empty document.
    QCOMPARE(docTemplate.OpenDocumentFile(nullptr), nullptr);
    QCOMPARE(shown.text, QStringLiteral("Failed to create empty document."));
    // The failed frame must not stay behind as the main window, and Run must return 0 instead of
    // waiting.
    QCOMPARE(app.m_pMainWnd, nullptr);
    QCOMPARE(app.Run(), 0);
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
