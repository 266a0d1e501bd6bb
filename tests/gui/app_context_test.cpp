// The window program's context: the application enters itself in the context it was made with,
// and its frame, document and view keep to that context whatever else is installed.

#include "platform/framework/app_context.h"

#include <QAction>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "image/qt/picture_decoder.h"
#include "platform/framework/recent_file_list.h"
#include "platform/qt/win_app.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "tests/support/corpus.h"
#include "tests/support/scripted_prompt.h"

class AppContextTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void applicationIsItsContextsWhileItLives() {
    QTemporaryDir dir;
    QtUserPrompt prompt;
    AppContext first(prompt);
    AppContext second(prompt);
    const CAppContextScope installFirst(first);
    {
      CWinApp app(first);
      app.m_strProfilePath = dir.filePath(QStringLiteral("scrivel.ini")).toStdString();
      app.LoadStdProfileSettings(4);
      QCOMPARE(first.app, &app);
      QCOMPARE(first.recentFiles, app.m_pRecentFileList.get());
      QCOMPARE(AfxGetApp(), &app);
      {
        const CAppContextScope installSecond(second);
        QCOMPARE(AfxGetApp(), nullptr);
        QCOMPARE(AfxGetRecentFileList(), nullptr);
      }
      QCOMPARE(AfxGetApp(), &app);
      QCOMPARE(AfxGetRecentFileList(), app.m_pRecentFileList.get());
    }
    QCOMPARE(first.app, nullptr);
    QCOMPARE(first.recentFiles, nullptr);
  }

  // Another context installed over the program's (as code run from a test or a tool might): the
  // frame still routes to its application and lists its recent files, the document loads through
  // the program's decoder, tells the program's prompt, and adds to the program's list.
  void programKeepsToItsOwnContext() {
    const std::string picture = "bmpsuite/g/pal8.bmp";
    if (const std::string missing = MissingCorpusFile(picture); !missing.empty()) QSKIP(missing.c_str());
    StartedProgram program;
    QVERIFY(program.started());
    AppContext& own = program.app().Context();
    QCOMPARE(own.decoder, &PreparedQtPictureDecoder());

    ScriptedPrompt other;
    QCOMPARE(&AfxGetContext(), &other.context);
    QCOMPARE(&program.document().Context(), &own);
    QCOMPARE(program.frame().CommandChain()[3], static_cast<CCmdTarget*>(&program.app()));
    QVERIFY(program.document().LoadBitmapFile(CorpusPath(picture)));
    QVERIFY(other.messages.empty());
    QVERIFY(other.fileRequests.empty());
    QCOMPARE(own.recentFiles->Entries(), std::vector<std::string>{CorpusPath(picture)});
    program.frame().UpdateCommandUI();
    QVERIFY(program.frame().CommandAction(ID_FILE_MRU_FILE1)->isVisible());
  }
};

QTEST_MAIN(AppContextTest)
#include "app_context_test.moc"
