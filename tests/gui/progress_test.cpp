// The colour map's progress window and its message pump: what it shows row by row, Abort, a quit
// request held back until the build is over, the commands refused while the build runs, and a
// pump that dispatches once a frame.

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>

#include "analysis/qt/progress_dlg.h"
#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/afx_ids.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"

namespace {

CProgressDlg* ShownProgressWindow() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* dlg = qobject_cast<CProgressDlg*>(top); dlg != nullptr && dlg->isVisible()) return dlg;
  }
  return nullptr;
}

// Runs `during` from inside the message pump of the next build: after its first row, or after every
// row (the pump then dispatches after every row, not once a frame). Nothing runs once the object is
// gone, or for a later build.
class DuringTheBuild {
 public:
  explicit DuringTheBuild(std::function<void(CProgressDlg&)> during, bool everyRow = false)
      : m_alive(std::make_shared<bool>(true)) {
    auto step = std::make_shared<std::function<void()>>();
    auto build = std::make_shared<QPointer<CProgressDlg>>();
    std::weak_ptr<std::function<void()>> self = step;
    *step = [alive = m_alive, during = std::move(during), everyRow, build, self] {
      CProgressDlg* dlg = ShownProgressWindow();
      if (!*alive || dlg == nullptr || (!build->isNull() && build->data() != dlg)) return;
      *build = dlg;
      if (everyRow) dlg->m_frameInterval = {};
      during(*dlg);
      if (everyRow) {
        if (auto next = self.lock())
          QMetaObject::invokeMethod(
              qApp, [next] { (*next)(); }, Qt::QueuedConnection);
      }
    };
    m_step = step;
    QMetaObject::invokeMethod(
        qApp, [step] { (*step)(); }, Qt::QueuedConnection);
  }
  ~DuringTheBuild() { *m_alive = false; }
  DuringTheBuild(const DuringTheBuild&) = delete;
  DuringTheBuild& operator=(const DuringTheBuild&) = delete;

 private:
  std::shared_ptr<bool> m_alive;
  std::shared_ptr<std::function<void()>> m_step;
};

// Counts the requests to quit that reach the application, and keeps them from ending the test.
class QuitCounter : public QObject {
 public:
  QuitCounter() { qApp->installEventFilter(this); }
  int seen = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Quit && watched == qApp) {
      ++seen;
      return true;
    }
    return false;
  }
};

// A calibrated picture `height` rows high, ready for a mode to be switched on.
bool Prepare(StartedProgram& program, int height) {
  const QString path = program.tempPath(QStringLiteral("plot.bmp"));
  if (!WritePicture(BlankPicture(120, height), path) || !LoadThroughMenu(program, path)) return false;
  if (!CalibrateByClicks(program,
                         {QPoint(10, height - 10), QPoint(110, height - 10), QPoint(10, 5), "0", "0", "1", "1"}))
    return false;
  program.frame().UpdateCommandUI();
  return true;
}

// Switches Centroid on, answering Yes to the analysis question.
void StartCentroid(StartedProgram& program) {
  ModalScript script;
  script.Then(AnswerMessage(nullptr, IDYES));
  program.Trigger(ID_MODE_CENTROID);
  QVERIFY(script.Done());
}

}  // namespace

class ProgressTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  // No caption bar, but the thin frame the template asks for: a black line on every edge.
  void theWindowDrawsItsFrame() {
    StartedProgram program;
    CProgressDlg dlg(&program.frame());
    QVERIFY(dlg.isVisible());
    const QImage image = dlg.grab().toImage();
    QVERIFY(image.width() > 4 && image.height() > 4);
    const QColor background = dlg.palette().color(QPalette::Window);
    QVERIFY(background != QColor(Qt::black));
    const int w = image.width();
    const int h = image.height();
    for (const QPoint p : {QPoint(0, 0), QPoint(w / 2, 0), QPoint(w - 1, h / 2), QPoint(w / 3, h - 1), QPoint(0, h - 1),
                           QPoint(0, h / 2), QPoint(w - 1, h - 1)}) {
      QCOMPARE(image.pixelColor(p), QColor(Qt::black));
    }
    // Inside the line, the dialog's own background.
    QCOMPARE(image.pixelColor(1, 1), background);
    QCOMPARE(image.pixelColor(w - 2, h - 2), background);
  }

  // Within a frame of the last dispatch a pump dispatches nothing, and says whether Abort was
  // pressed before; once the frame is over it dispatches what waited, Abort's click too.
  void aPumpDispatchesOnceAFrame() {
    StartedProgram program;
    CProgressDlg dlg(&program.frame());
    dlg.m_frameInterval = std::chrono::hours(1);
    int dispatched = 0;
    const auto post = [&dispatched] {
      QMetaObject::invokeMethod(
          qApp, [&dispatched] { ++dispatched; }, Qt::QueuedConnection);
    };
    post();
    QVERIFY(!dlg.PumpMessages());  // the first pump dispatches at once
    QCOMPARE(dispatched, 1);
    post();
    QMetaObject::invokeMethod(
        qApp, [&dlg] { PressButton(dlg, IDC_ABORT); }, Qt::QueuedConnection);
    for (int row = 0; row < 100; ++row) QVERIFY(!dlg.PumpMessages());
    QCOMPARE(dispatched, 1);
    dlg.m_frameInterval = {};  // the frame is over
    QVERIFY(dlg.PumpMessages());
    QCOMPARE(dispatched, 2);
  }

  void theWindowShowsThePercentageOfEveryRow_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("one row shows 0") << 1;
    QTest::newRow("199 rows never reach 100") << 199;
    QTest::newRow("200 rows end at 100") << 200;
  }

  void theWindowShowsThePercentageOfEveryRow() {
    QFETCH(int, height);
    StartedProgram program;
    QVERIFY(Prepare(program, height));
    QStringList shown;
    QStringList texts;
    const DuringTheBuild sampler(
        [&](CProgressDlg& dlg) {
          shown << QString::fromStdString(dlg.GetDlgItemText(IDC_PERCENT));
          if (texts.isEmpty()) {
            for (QLabel* label : dlg.findChildren<QLabel*>()) texts << label->text();
          }
        },
        true);
    StartCentroid(program);

    QVERIFY(program.document().HasColorMap());
    QVERIFY(program.IsChecked(ID_MODE_CENTROID));
    QVERIFY(ShownProgressWindow() == nullptr);
    QVERIFY(texts.contains(QStringLiteral("Building color map")));
    QVERIFY(texts.contains(QStringLiteral("% complete")));
    QCOMPARE(shown.size(), height);
    for (int r = 0; r < height; ++r) QCOMPARE(shown[r], QString::number(MulDiv(r, 100, height)));
  }

  void abortLeavesNoMapAndTheQuestionComesAgain() {
    StartedProgram program;
    QVERIFY(Prepare(program, 300));
    const DuringTheBuild abort([](CProgressDlg& dlg) { PressButton(dlg, IDC_ABORT); });
    StartCentroid(program);
    QVERIFY(!program.document().HasColorMap());
    QVERIFY(program.document().m_pColorMap == nullptr);
    QVERIFY(!program.IsChecked(ID_MODE_CENTROID));
    QVERIFY(ShownProgressWindow() == nullptr);

    StartCentroid(program);  // asks again, and builds from the first row
    QVERIFY(program.document().HasColorMap());
    QVERIFY(program.IsChecked(ID_MODE_CENTROID));
  }

  void aQuitRequestWaitsForTheEndOfTheBuild() {
    StartedProgram program;
    QVERIFY(Prepare(program, 50));
    QuitCounter quits;
    int rows = 0;
    // The request arrives during the first row, as QCoreApplication::quit() delivers it.
    const DuringTheBuild request(
        [&](CProgressDlg&) {
          if (rows++ != 0) return;
          QEvent quit(QEvent::Quit);
          QCoreApplication::sendEvent(qApp, &quit);
        },
        true);
    StartCentroid(program);

    QCOMPARE(rows, 50);                         // every row was built
    QVERIFY(program.document().HasColorMap());  // the request did not stop the build
    QCOMPARE(quits.seen, 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(quits.seen, 1);  // posted again once the build was over
  }

  void commandsThatWouldDiscardThePictureWaitForTheBuild() {
    StartedProgram program;
    QVERIFY(Prepare(program, 60));
    const UINT refused[] = {ID_FILE_NEW,       ID_FILE_OPEN,      ID_LOAD_BITMAP,    ID_EDIT_PASTE,    ID_APP_EXIT,
                            ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE2, ID_FILE_MRU_FILE3, ID_FILE_MRU_FILE4};
    QStringList stillEnabled;
    bool closed = true;
    bool stillSaving = false;
    const DuringTheBuild meanwhile([&](CProgressDlg&) {
      for (UINT id : refused) {
        // The toolbar shows it grey without a menu being opened.
        if (program.frame().CommandAction(id)->isEnabled()) stillEnabled << QString::number(id);
      }
      ModalScript none;  // nothing may ask anything
      for (UINT id : refused) program.frame().OnCommand(id);
      closed = !program.frame().isVisible() || program.frame().close();
      stillSaving = program.IsEnabled(ID_FILE_SAVE);
      QVERIFY(none.shown.isEmpty());
    });
    StartCentroid(program);

    QCOMPARE(stillEnabled, QStringList());
    QVERIFY(!closed);
    QVERIFY(stillSaving);  // saving the points discards nothing
    QVERIFY(program.document().m_hDib);
    QVERIFY(program.document().HasColorMap());
    QVERIFY(program.frame().isVisible());
    for (UINT id : {ID_FILE_NEW, ID_LOAD_BITMAP, ID_APP_EXIT}) QVERIFY(program.IsEnabled(id));
  }
};

QTEST_MAIN(ProgressTest)
#include "progress_test.moc"
