// The main window as the user meets it: caption, panes, grey commands, menus, keys, toolbar,
// the View toggles, the About box, help, and the status-bar prompts.

#include "app/qt/main_frame.h"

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
#include <QWidgetAction>

#include "document/lumbra_doc.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/strings.h"
#include "platform/qt/controls.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/keys.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"
#include "support/gui_support.h"

namespace {

// Finds the pane by its id, so the tests do not depend on the order of the indicators. The message
// pane is read directly as index 0 instead.
QString Pane(StartedProgram& program, UINT id) {
  const CStatusBar& bar = program.frame().m_wndStatusBar;
  return bar.DisplayedText(bar.CommandToIndex(id));
}

}  // namespace

// The tests share no window: each starts its own StartedProgram, and a test with data rows starts
// a new one for every row.
class MainFrameTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the other tests. Test mode sends the QStandardPaths locations to separate
  // directories, so it has to be on before the first program starts, or the user's own files could
  // be read or written.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  // Each row gives a command and whether it is enabled in a new, untouched document. The types in
  // addColumn must match those in QFETCH exactly, since a mismatch stops the test at run time.
  void startState_data() {
    QTest::addColumn<UINT>("id");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Undo without a click") << ID_EDIT_UNDO << false;
    QTest::newRow("Axis Settings without a picture") << ID_AXIS_SETTINGS << false;
    QTest::newRow("Copy Bitmap without a picture") << ID_EDIT_COPY << false;
    QTest::newRow("Centroid before calibration") << ID_MODE_CENTROID << false;
    QTest::newRow("Auto Line before calibration") << ID_MODE_AUTOLINE << false;
    QTest::newRow("Follow Curve before calibration") << ID_MODE_FOLLOW << false;
    // The settings are open from the start, although Follow Curve itself has to wait for the
    // calibration.
    QTest::newRow("Follow Curve Settings") << ID_MODE_FOLLOW_SETTINGS << true;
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
    // The starting text has a capital letter and eight decimals, while ShowPosition writes a small
    // letter and a short number, so the two states can be told apart.
    QCOMPARE(Pane(program, ID_INDICATOR_X), QStringLiteral("X: 0.00000000"));
    QCOMPARE(Pane(program, ID_INDICATOR_Y), QStringLiteral("Y: 0.00000000"));
    QCOMPARE(program.frame().m_wndStatusBar.DisplayedText(0), QStringLiteral("For Help, press F1"));
    QCOMPARE(program.IsEnabled(id), enabled);
  }

  void panesAreAsWideAsTheirTexts() {
    StartedProgram program;
    const CStatusBar& bar = program.frame().m_wndStatusBar;
    QCOMPARE(bar.GetCount(), 7);
    // Pane 0 holds the changing messages and has no fixed text to measure, so the loop starts at
    // 1.
    for (int i = 1; i < bar.GetCount(); ++i) {
      QLabel* label = bar.PaneLabel(i);
      // The string stored under the pane's own id is the text the pane is sized for. If it
      // measures 60 pixels, the width inside the label's margins must be between 60 and 76.
      const QString sizing = QString::fromUtf8(LoadStringResource(bar.GetItemID(i)));
      const int needed = label->fontMetrics().horizontalAdvance(sizing);
      QVERIFY2(label->contentsRect().width() >= needed, qPrintable(sizing));
      QVERIFY2(label->contentsRect().width() <= needed + 16, qPrintable(sizing));
    }
    // CAP, NUM and SCRL show nothing where the display cannot tell the lock keys' state.
    for (UINT id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
      // The answer for Caps Lock stands for all three keys. Where it is known, nothing is checked,
      // because the texts then depend on the keyboard.
      if (!QueryKeyLocks().caps.has_value()) QCOMPARE(Pane(program, id), QString());
    }
  }

  void menusFollowTheResourceTable() {
    StartedProgram program;
    const QList<QAction*> bar = program.frame().menuBar()->actions();
    const std::span<const MenuItemResource> table = MainMenu();
    // A failed QCOMPARE leaves the test, so the comparisons of sizes also guard the indexing that
    // follows them.
    QCOMPARE(bar.size(), static_cast<qsizetype>(table.size()));
    for (std::size_t m = 0; m < table.size(); ++m) {
      QCOMPARE(bar[static_cast<qsizetype>(m)]->text(), QString::fromUtf8(table[m].text));
      QMenu* menu = bar[static_cast<qsizetype>(m)]->menu();
      QList<QAction*> items;
      for (QAction* action : menu->actions()) {
        // Hidden actions are left out, so that what the user sees is matched one to one with the
        // table.
        if (action->isVisible()) items << action;
      }
      QCOMPARE(items.size(), static_cast<qsizetype>(table[m].popup.size()));
      for (std::size_t i = 0; i < table[m].popup.size(); ++i) {
        const MenuItemResource& item = table[m].popup[i];
        QAction* action = items[static_cast<qsizetype>(i)];
        QCOMPARE(action->isSeparator(), (item.flags & MF_SEPARATOR) != 0);
        // A list shows what it lists: the curve list a new document's one curve.
        const QString text = item.listLength > 0 ? QStringLiteral("&1 Curve 1") : QString::fromUtf8(item.text);
        // Only the kind of a separator is compared, not its text.
        if (!action->isSeparator()) QCOMPARE(action->text(), text);
      }
    }
    // Spot checks of the texts as the user reads them.
    QCOMPARE(program.frame().CommandAction(ID_MODE_AUTOLINE)->text(), QStringLiteral("&Auto Line\t F4"));
    QCOMPARE(program.frame().CommandAction(ID_APP_ABOUT)->text(), QStringLiteral("&About SCRIVEL..."));
  }

  void recentFilePlaceholderIsGreyWhileTheListIsEmpty() {
    StartedProgram program;
    QMenu* file = program.frame().menuBar()->actions().first()->menu();
    // Emitting the signal by hand lets the menu refresh itself as it would on opening, without a
    // popup on the screen.
    emit file->aboutToShow();
    QAction* placeholder = nullptr;
    for (QAction* action : file->actions()) {
      if (action->text() == QStringLiteral("Recent File")) placeholder = action;
    }
    QVERIFY(placeholder != nullptr);
    QVERIFY(placeholder->isVisible());
    QVERIFY(!placeholder->isEnabled());
    // The placeholder and the first recent file are separate actions: while the list is empty, one
    // is shown and the other hidden.
    QVERIFY(!program.frame().CommandAction(ID_FILE_MRU_FILE1)->isVisible());
  }

  // A command may have several rows, one for each of its key sequences: copy answers both Ctrl+C
  // and Ctrl+Insert.
  void accelerators_data() {
    QTest::addColumn<UINT>("id");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Ctrl+C copies") << ID_EDIT_COPY << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("Ctrl+Insert copies") << ID_EDIT_COPY << QKeySequence(Qt::CTRL | Qt::Key_Insert);
    QTest::newRow("Ctrl+Shift+C copies the table")
        << ID_EDIT_COPY_TABLE << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    QTest::newRow("Ctrl+V pastes") << ID_EDIT_PASTE << QKeySequence(Qt::CTRL | Qt::Key_V);
    QTest::newRow("Shift+Insert pastes") << ID_EDIT_PASTE << QKeySequence(Qt::SHIFT | Qt::Key_Insert);
    QTest::newRow("Ctrl+Z undoes") << ID_EDIT_UNDO << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("Alt+Backspace undoes") << ID_EDIT_UNDO << QKeySequence(Qt::ALT | Qt::Key_Backspace);
    QTest::newRow("Ctrl+N") << ID_FILE_NEW << QKeySequence(Qt::CTRL | Qt::Key_N);
    // Ctrl+O belongs to loading a bitmap and not to Open, which has no keys at all; see the test
    // of its toolbar button.
    QTest::newRow("Ctrl+O loads a bitmap") << ID_LOAD_BITMAP << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("Ctrl+S") << ID_FILE_SAVE << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("F1") << ID_HELP << QKeySequence(Qt::Key_F1);
    QTest::newRow("Shift+F1") << ID_CONTEXT_HELP << QKeySequence(Qt::SHIFT | Qt::Key_F1);
    QTest::newRow("F3") << ID_MODE_FOLLOW << QKeySequence(Qt::Key_F3);
    QTest::newRow("F4") << ID_MODE_AUTOLINE << QKeySequence(Qt::Key_F4);
    QTest::newRow("F5") << ID_MODE_CENTROID << QKeySequence(Qt::Key_F5);
    QTest::newRow("F6") << ID_NEXT_PANE << QKeySequence(Qt::Key_F6);
    QTest::newRow("Shift+F6") << ID_PREV_PANE << QKeySequence(Qt::SHIFT | Qt::Key_F6);
  }

  void accelerators() {
    QFETCH(UINT, id);
    QFETCH(QKeySequence, keys);
    StartedProgram program;
    // Tests for membership, not equality, because a command can have more than one sequence.
    QVERIFY(program.frame().CommandAction(id)->shortcuts().contains(keys));
    // No other command answers the same keys.
    for (UINT other :
         {ID_FILE_OPEN, ID_FILE_NEW, ID_LOAD_BITMAP, ID_EDIT_UNDO, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_COPY_TABLE}) {
      // Two enabled actions sharing a sequence make it ambiguous, and Qt then triggers neither.
      // For the Ctrl+O row, for example, this shows that Open and the other listed commands do not
      // claim it.
      if (other != id) QVERIFY(!program.frame().CommandAction(other)->shortcuts().contains(keys));
    }
  }

  void openIsReachedOnlyByItsToolbarButton() {
    StartedProgram program;
    QAction* open = program.frame().CommandAction(ID_FILE_OPEN);
    QVERIFY(open->shortcuts().isEmpty());
    // Actions are compared by identity and only directly in each popup; submenus are not searched.
    for (QAction* popup : program.frame().menuBar()->actions()) QVERIFY(!popup->menu()->actions().contains(open));
    QVERIFY(program.frame().m_wndToolBar.actions().contains(open));
  }

  void bothUndoKeysUndo_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("Alt+Backspace") << QKeySequence(Qt::ALT | Qt::Key_Backspace);
  }

  void bothUndoKeysUndo() {
    QFETCH(QKeySequence, keys);
    StartedProgram program;
    AddPoints(program.document(), {{1, 2}});
    // The undo action is grey until an update pass sees the new point, and a disabled action
    // ignores its shortcut, so this must come before the key press.
    program.frame().UpdateCommandUI();
    program.frame().activateWindow();
    // Shortcuts work only in the active window, and activation is asynchronous, so the keys have
    // to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&program.frame()));
    QTest::keySequence(&program.frame(), keys);
    QCOMPARE(program.document().GetPointCount(), 0);
    // The one point was the only step to undo, so the command is grey again afterwards.
    QVERIFY(!program.IsEnabled(ID_EDIT_UNDO));
  }

  void disabledCommandNeverRuns() {
    StartedProgram program;
    AddPoints(program.document(), {{1, 2}});
    program.frame().UpdateCommandUI();
    QVERIFY(program.frame().CommandAction(ID_EDIT_UNDO)->isEnabled());
    // The state changes behind the action's back: the command still does not run.
    program.document().m_nLastAdded = 0;
    // The action still looks enabled, so trigger() does reach the frame. The command has to ask
    // for its state again there, and the refusal greys the action as well.
    program.frame().CommandAction(ID_EDIT_UNDO)->trigger();
    QCOMPARE(program.document().GetPointCount(), 1);
    QVERIFY(!program.frame().CommandAction(ID_EDIT_UNDO)->isEnabled());
    // Going straight to OnCommand bypasses the action altogether; false says that the command did
    // not run.
    QVERIFY(!program.frame().OnCommand(ID_EDIT_UNDO));
    QCOMPARE(program.document().GetPointCount(), 1);
  }

  void toolbarHasTwelveButtonsInFourGroups() {
    StartedProgram program;
    // The bar is written down as a list of strings: "|" for a separator, "box" for an embedded
    // widget and the command's id for a button. One comparison then covers both kind and order.
    QStringList layout;
    for (QAction* action : program.frame().m_wndToolBar.actions()) {
      if (action->isSeparator()) {
        layout << QStringLiteral("|");
        continue;
      }
      if (qobject_cast<QWidgetAction*>(action) != nullptr) {
        layout << QStringLiteral("box");
        continue;
      }
      QVERIFY(!action->icon().isNull());
      QCOMPARE(action->icon().availableSizes().first(), QSize(16, 15));
      // A button's command id travels in the data of its action.
      layout << QString::number(action->data().toUInt());
    }
    QStringList expected;
    for (UINT id : ToolbarButtons()) expected << (id == ID_SEPARATOR ? QStringLiteral("|") : QString::number(id));
    // The curve box ends the bar, after a gap of its own.
    expected << QStringLiteral("|") << QStringLiteral("box");
    QCOMPARE(layout, expected);
    // One of the five separators is the one added above before the box, so the table must supply
    // four. Without this count, a change in the table would pass unnoticed.
    QCOMPARE(layout.count(QStringLiteral("|")), 5);
  }

  void viewTogglesShowHideAndCheck_data() {
    QTest::addColumn<UINT>("id");
    QTest::newRow("Toolbar") << ID_VIEW_TOOLBAR;
    QTest::newRow("Status Bar") << ID_VIEW_STATUS_BAR;
  }

  void viewTogglesShowHideAndCheck() {
    QFETCH(UINT, id);
    StartedProgram program;
    QWidget* bar = program.frame().GetControlBar(id);
    QVERIFY(bar->isVisible());
    QVERIFY(program.IsChecked(id));
    // The command is triggered twice: the first run hides the bar and clears the check mark, and
    // the second restores both. Mark and visibility must agree after each step.
    program.Trigger(id);
    QVERIFY(!bar->isVisible());
    QVERIFY(!program.IsChecked(id));
    program.Trigger(id);
    QVERIFY(bar->isVisible());
    QVERIFY(program.IsChecked(id));
  }

  void aboutBox_data() {
    QTest::addColumn<QString>("closeWith");
    QTest::newRow("OK") << QStringLiteral("ok");
    QTest::newRow("Esc") << QStringLiteral("escape");
    QTest::newRow("close box") << QStringLiteral("close");
  }

  void aboutBox() {
    QFETCH(QString, closeWith);
    StartedProgram program;
    ModalScript script;
    bool iconShown = false;
    QStringList texts;
    bool okIsDefault = false;
    // The box is modal, so Trigger returns only once it is closed, and the steps have to be queued
    // first. They just record what they see: a failing QVERIFY in here would leave only the
    // lambda, with the box still open. One of the three ways of closing must match the row for the
    // same reason.
    script.Then([&](QDialog& dialog) {
      for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull() && label->pixmap().size() == QSize(32, 32)) iconShown = true;
        if (!label->text().isEmpty()) texts << label->text();
      }
      // The result may be null, so the next line tests it before using it.
      auto* ok = qobject_cast<QPushButton*>(FindDialogControl(&dialog, IDOK));
      okIsDefault = ok != nullptr && ok->isDefault() && ok->text() == QStringLiteral("OK");
      if (closeWith == QStringLiteral("ok")) PressButton(dialog, IDOK);
      if (closeWith == QStringLiteral("escape")) QTest::keyClick(&dialog, Qt::Key_Escape);
      if (closeWith == QStringLiteral("close")) dialog.close();
    });
    program.Trigger(ID_APP_ABOUT);
    // The full list of titles is compared, so a second box would be noticed too.
    QCOMPARE(script.shown, QStringList{QStringLiteral("About SCRIVEL")});
    QVERIFY(script.unexpected.isEmpty());
    QVERIFY(iconShown);
    QCOMPARE(texts, QStringList{QStringLiteral("Scrivel Version 1.1")});
    QVERIFY(okIsDefault);
  }

  void messagePaneShowsPrompts() {
    StartedProgram program;
    // As the toolbar button under the mouse does: its status tip travels up to the frame.
    QAction* save = program.frame().CommandAction(ID_FILE_SAVE);
    QVERIFY(save->showStatusText(program.frame().m_wndToolBar.widgetForAction(save)));
    QCOMPARE(program.frame().m_wndStatusBar.DisplayedText(0), QStringLiteral("Save the digitized data"));
    // Qt sends an empty tip when the mouse leaves a button. The frame must answer with the idle
    // text instead of a blank pane.
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(&program.frame(), &leave);
    QCOMPARE(program.frame().m_wndStatusBar.DisplayedText(0), QStringLiteral("For Help, press F1"));
  }

  void showPositionWritesThePanes() {
    StartedProgram program;
    program.frame().ShowPosition(31.6227766, -2.5e-7);
    // Values are cut to three significant digits, so 31.6227766 becomes 31.6. Exponents have three
    // digits: -2.5e-7 is written as -2.5e-007.
    QCOMPARE(Pane(program, ID_INDICATOR_X), QStringLiteral("x: 31.6"));
    QCOMPARE(Pane(program, ID_INDICATOR_Y), QStringLiteral("y: -2.5e-007"));
    // The next update pass keeps them: the panes are enabled.
    program.frame().UpdateCommandUI();
    QCOMPARE(Pane(program, ID_INDICATOR_X), QStringLiteral("x: 31.6"));
  }

  void activatingTheWindowRealizesThePalette() {
    StartedProgram program;
    // The handler is called directly, so this checks its return value and not the delivery of an
    // activation event.
    QCOMPARE(program.frame().OnQueryNewPalette(), TRUE);
  }

  // Each row gives a command, the name of the topic it opens and the words that topic's text
  // begins with.
  void helpCommandsOpenTheirTopics_data() {
    QTest::addColumn<UINT>("id");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("heading");
    QTest::newRow("Index") << ID_HELP_INDEX << QStringLiteral("index") << QStringLiteral("Scrivel Help: Contents");
    QTest::newRow("Using Help") << ID_HELP_USING << QStringLiteral("using-help") << QStringLiteral("Using Help");
    QTest::newRow("F1 in the main window")
        << ID_HELP << QStringLiteral("main-window") << QStringLiteral("The main window");
  }

  void helpCommandsOpenTheirTopics() {
    QFETCH(UINT, id);
    QFETCH(QString, topic);
    QFETCH(QString, heading);
    StartedProgram program;
    program.Trigger(id);
    // The viewer does not exist until help has been opened successfully, so the pointer is checked
    // before use.
    CHelpViewer* viewer = program.app().GetHelpViewer();
    QVERIFY(viewer != nullptr);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->CurrentTopic(), topic);
    QVERIFY(viewer->CurrentText().startsWith(heading));
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Scrivel Help"));
  }

  void aMissingHelpFileIsReported() {
    StartedProgram program;
    // The path is changed after the program has started, which works because it is read when help
    // is asked for.
    program.app().m_strHelpFilePath = program.tempPath(QStringLiteral("missing.hlp")).toStdString();
    ModalScript script;
    ShownMessage shown;
    // Queued before the command, since the message box blocks until it is answered. The text is
    // copied to shown for the checks below.
    script.Then(AnswerMessage(&shown, IDOK));
    program.Trigger(ID_HELP_INDEX);
    QVERIFY(script.Done());
    QCOMPARE(shown.text, QStringLiteral("Failed to launch help."));
    // A failed launch leaves no viewer behind.
    QCOMPARE(program.app().GetHelpViewer(), nullptr);
  }

  void helpViewerGoesBackAndForth() {
    StartedProgram program;
    program.Trigger(ID_HELP_INDEX);
    CHelpViewer* viewer = program.app().GetHelpViewer();
    viewer->ShowTopic(QStringLiteral("log-axes"));
    // The history is now index, log-axes, index. The unknown name falls back to the contents but
    // still counts as a step of its own, so Back reaches log-axes and Forward returns to the
    // contents.
    viewer->ShowTopic(QStringLiteral("no-such-topic"));  // the contents
    QCOMPARE(viewer->CurrentTopic(), QStringLiteral("index"));
    viewer->Back();
    QCOMPARE(viewer->CurrentTopic(), QStringLiteral("log-axes"));
    QVERIFY(viewer->CurrentText().contains(QStringLiteral("31.6")));
    viewer->Forward();
    QCOMPARE(viewer->CurrentTopic(), QStringLiteral("index"));
  }

  void contextHelpShowsTheTopicOfTheNextCommand() {
    StartedProgram program;
    // The point is the evidence: if New really ran, the document would be empty and the count
    // below would not be 1.
    AddPoints(program.document(), {{1, 2}});
    program.Trigger(ID_CONTEXT_HELP);
    QVERIFY(program.frame().InHelpMode());
    QCOMPARE(program.frame().m_wndStatusBar.DisplayedText(0), QStringLiteral("Select an object on which to get Help"));
    // Choosing New in help mode explains New instead of starting a new document.
    program.frame().CommandAction(ID_FILE_NEW)->trigger();
    // Help mode lasts for a single choice, and the idle text then comes back to the message pane.
    QVERIFY(!program.frame().InHelpMode());
    QCOMPARE(program.app().GetHelpViewer()->CurrentTopic(), QStringLiteral("file-new"));
    QCOMPARE(program.document().GetPointCount(), 1);
    QCOMPARE(program.frame().m_wndStatusBar.DisplayedText(0), QStringLiteral("For Help, press F1"));
  }

  void contextHelpOnAGreyButton() {
    StartedProgram program;
    program.Trigger(ID_CONTEXT_HELP);
    QWidget* undo = program.frame().m_wndToolBar.widgetForAction(program.frame().CommandAction(ID_EDIT_UNDO));
    QVERIFY(!undo->isEnabled());
    // A disabled widget does not act on mouse events, so the topic cannot come from the button's
    // own click; help mode has to notice the click on its behalf.
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(program.app().GetHelpViewer()->CurrentTopic(), QStringLiteral("edit-undo"));
    QVERIFY(!program.frame().InHelpMode());
  }

  void f1OnAnOpenMenuExplainsTheHighlightedItem() {
    StartedProgram program;
    QMenu* file = program.frame().menuBar()->actions().first()->menu();
    // popup() returns at once, where exec() would block the test until the menu closed.
    file->popup(QPoint(0, 0));
    file->setActiveAction(program.frame().CommandAction(ID_FILE_SAVE));
    // The key goes to the menu, which holds the keyboard while it is open. The help then concerns
    // the highlighted item, not the main window, and the menu closes.
    QTest::keyClick(file, Qt::Key_F1);
    QVERIFY(!file->isVisible());
    QCOMPARE(program.app().GetHelpViewer()->CurrentTopic(), QStringLiteral("file-save"));
  }

  void contextHelpOnAGreyMenuItem() {
    StartedProgram program;
    program.Trigger(ID_CONTEXT_HELP);
    QMenu* edit = program.frame().menuBar()->actions().at(1)->menu();
    edit->popup(QPoint(0, 0));
    QAction* axes = program.frame().CommandAction(ID_AXIS_SETTINGS);
    QVERIFY(!axes->isEnabled());
    // The menu is already open, so a release over the item is enough to choose it. The position is
    // in the menu's own coordinates, and QMenu itself would not trigger a grey item.
    QTest::mouseRelease(edit, Qt::LeftButton, {}, edit->actionGeometry(axes).center());
    QCOMPARE(program.app().GetHelpViewer()->CurrentTopic(), QStringLiteral("axis-settings"));
    QVERIFY(!program.frame().InHelpMode());
  }

  void escapeLeavesContextHelp() {
    StartedProgram program;
    program.Trigger(ID_CONTEXT_HELP);
    QTest::keyClick(&program.frame(), Qt::Key_Escape);
    QVERIFY(!program.frame().InHelpMode());
    // Escape ends the mode without opening a topic, so the viewer was never created.
    QCOMPARE(program.app().GetHelpViewer(), nullptr);
  }

  void f1InADialogOpensTheDialogsTopic() {
    StartedProgram program;
    ModalScript script;
    // F1 leaves the About box open, so the script has to press OK afterwards; otherwise Trigger
    // would not return.
    script.Then([](QDialog& dialog) {
      QTest::keyClick(&dialog, Qt::Key_F1);
      PressButton(dialog, IDOK);
    });
    program.Trigger(ID_APP_ABOUT);
    // Read after the box has closed, so the viewer must outlive the dialog that opened it.
    QCOMPARE(program.app().GetHelpViewer()->CurrentTopic(), QStringLiteral("about"));
  }
};

// As in the installer's test, the moc output follows here because the class with Q_OBJECT is
// defined in this source file.
QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
