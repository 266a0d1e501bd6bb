// The main window as the user meets it: caption, panes, grey commands, menus, keys, toolbar,
// the View toggles, the About box, help, and the status-bar prompts.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/qt/main_frame.h"
#include "app/resource.h"
#include "app/resource_tables.h"
#include "document/lumbra_doc.h"
#include "platform/framework/afx_ids.h"
#include "platform/qt/controls.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/keys.h"
#include "support/gui_support.h"

namespace {

QString Pane(StartedProgram& program, UINT id) {
  const CStatusBar& bar = program.frame().m_wndStatusBar;
  return bar.DisplayedText(bar.CommandToIndex(id));
}

}  // namespace

class MainFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void startState_data() {
    QTest::addColumn<UINT>("id");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Undo without a click") << ID_EDIT_UNDO << false;
    QTest::newRow("Axis Settings without a picture") << ID_AXIS_SETTINGS << false;
    QTest::newRow("Copy Bitmap without a picture") << ID_EDIT_COPY << false;
    QTest::newRow("Centroid before calibration") << ID_MODE_CENTROID << false;
    QTest::newRow("Auto Line before calibration") << ID_MODE_AUTOLINE << false;
    QTest::newRow("New") << ID_FILE_NEW << true;
    QTest::newRow("Open") << ID_FILE_OPEN << true;
    QTest::newRow("Save") << ID_FILE_SAVE << true;
    QTest::newRow("Save As") << ID_FILE_SAVE_AS << true;
    QTest::newRow("Exit") << ID_APP_EXIT << true;
    QTest::newRow("About") << ID_APP_ABOUT << true;
    QTest::newRow("Help Index") << ID_HELP_INDEX << true;
    QTest::newRow("Context Help") << ID_CONTEXT_HELP << true;
    QTest::newRow("Toolbar") << ID_VIEW_TOOLBAR << true;
    QTest::newRow("Status Bar") << ID_VIEW_STATUS_BAR << true;
    QTest::newRow("next pane: a single pane") << ID_NEXT_PANE << false;
  }

  void startState() {
    QFETCH(UINT, id);
    QFETCH(bool, enabled);
    StartedProgram program;
    QVERIFY(program.started());
    QCOMPARE(program.frame().windowTitle(), QStringLiteral("Scrivel - Untitled"));
    QCOMPARE(Pane(program, ID_INDICATOR_X), QStringLiteral("X: 0.00000000"));
    QCOMPARE(Pane(program, ID_INDICATOR_Y), QStringLiteral("Y: 0.00000000"));
    QCOMPARE(program.frame().m_wndStatusBar.DisplayedText(0), QStringLiteral("For Help, press F1"));
    QCOMPARE(program.IsEnabled(id), enabled);
  }
};

QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
