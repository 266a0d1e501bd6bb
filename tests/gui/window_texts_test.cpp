// The texts, keys and button order of the built main window against a table written out here,
// character for character, so that a changed menu text, accelerator, button order or prompt in
// the program's tables shows up as a failure (the other tests build their expectations from the
// same tables the window is built from).

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>
#include <map>
#include <set>
#include <vector>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/strings.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/prompt_dlg.h"

namespace {

// One menu item: its command (0 with an empty text for a separator) and its text.
struct Item {
  UINT id;
  const char* text;
};
struct Menu {
  const char* title;
  std::vector<Item> items;
};

// The recent-file list's grey placeholder.
constexpr UINT kRecentFile1 = 57616;

const Menu kMenus[] = {
    {"&File",
     {{57600, "&New\tCtrl+N"},
      {32770, "&Load Bitmap\tCtrl+O"},
      {57603, "&Save\tCtrl+S"},
      {57604, "Save &As..."},
      {32790, "&Export..."},
      {0, ""},
      {32792, "Open &Project..."},
      {32793, "Save Pro&ject..."},
      {32794, "Load Calibra&tion..."},
      {32795, "Save &Calibration..."},
      {0, ""},
      {kRecentFile1, "Recent File"},
      {0, ""},
      {57665, "E&xit"}}},
    {"&Edit",
     {{57643, "&Undo\tCtrl+Z"},
      {32768, "&Axis Settings"},
      {32860, "&Find Axes"},
      {32861, "Find Axes When &Loading"},
      {32769, "&Data"},
      {32791, "Copy Data as &Table\tCtrl+Shift+C"},
      {0, ""},
      {57634, "&Copy Bitmap\tCtrl+C"},
      {57637, "&Paste Bitmap\tCtrl+V"}}},
    {"&Mode",
     {{32771, "&Centroid\tF5"},
      {32772, "&Auto Line\t F4"},
      {32773, "&Follow Curve\tF3"},
      {0, ""},
      {32774, "Follow Curve &Settings..."}}},
    {"&Curve",
     {{32830, "&New Curve..."},
      {32831, "&Rename Curve..."},
      {32832, "&Delete Curve"},
      {0, ""},
      {32833, "&Follow Curve Starts a New Curve"},
      {0, ""},
      {32840, "&1 Curve 1"}}},
    {"&View",
     {{59392, "&Toolbar"},
      {59393, "&Status Bar"},
      {0, ""},
      {32820, "Zoom &In\tCtrl++"},
      {32821, "Zoom &Out\tCtrl+-"},
      {32822, "&Actual Size\tCtrl+0"},
      {32823, "&Fit in Window"},
      {0, ""},
      {32824, "&Magnifier\tF9"},
      {32826, "In&k Map"}}},
    {"&Help", {{57666, "&Index"}, {57667, "&Using Help"}, {0, ""}, {57664, "&About SCRIVEL..."}}},
};

// A key with its modifiers as one number, so that keys can be kept in sets.
constexpr int K(QKeyCombination keys) { return keys.toCombined(); }

// Every key of the accelerator table, by command.
const std::map<UINT, std::set<int>> kKeys = {
    {57634, {K(Qt::CTRL | Qt::Key_C), K(Qt::CTRL | Qt::Key_Insert)}},    // Copy Bitmap
    {32791, {K(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}},                      // Copy Data as Table
    {57600, {K(Qt::CTRL | Qt::Key_N)}},                                  // New
    {32770, {K(Qt::CTRL | Qt::Key_O)}},                                  // Load Bitmap
    {57603, {K(Qt::CTRL | Qt::Key_S)}},                                  // Save
    {57637, {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)}},   // Paste Bitmap
    {57643, {K(Qt::CTRL | Qt::Key_Z), K(Qt::ALT | Qt::Key_Backspace)}},  // Undo
    {57669, {K(QKeyCombination(Qt::Key_F1))}},                           // Help
    {57668, {K(Qt::SHIFT | Qt::Key_F1)}},                                // Context Help
    {32773, {K(QKeyCombination(Qt::Key_F3))}},                           // Follow Curve
    {32772, {K(QKeyCombination(Qt::Key_F4))}},                           // Auto Line
    {32771, {K(QKeyCombination(Qt::Key_F5))}},                           // Centroid
    {57680, {K(QKeyCombination(Qt::Key_F6))}},                           // next pane
    {57681, {K(Qt::SHIFT | Qt::Key_F6)}},                                // previous pane
    {32820, {K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal)}},  // Zoom In
    {32821, {K(Qt::CTRL | Qt::Key_Minus)}},                              // Zoom Out
    {32822, {K(Qt::CTRL | Qt::Key_0)}},                                  // Actual Size
    {32824, {K(QKeyCombination(Qt::Key_F9))}},                           // Magnifier
};

// The toolbar left to right; 0 is a gap.
const UINT kToolbar[] = {
    57600, 57601, 57603, 0,  // New, Open, Save
    32769, 32768, 0,         // Data, Axis Settings
    32771, 32772, 32773, 0,  // Centroid, Auto Line, Follow Curve
    57634, 57637, 57643, 0,  // Copy, Paste, Undo
    57664, 57668, 0,         // About, Context Help
    32850,                   // the curve box
};

struct Prompt {
  UINT id;
  const char* text;
};

// What the message pane shows for each command while its item or button is highlighted.
const Prompt kPrompts[] = {
    {57600, "Create a new document"},
    {57601, "Open an existing document"},
    {32770, "Loads the bitmap"},
    {57603, "Save the digitized data"},
    {57604, "Save the digitized data with a new name"},
    {57616, "Open this document"},
    {57617, "Open this document"},
    {57618, "Open this document"},
    {57619, "Open this document"},
    {57665, "Quit the application; prompts to save documents"},
    {57643, "Undo the last action"},
    {32768, "Change settings for axis position and limits"},
    {32769, "Edit the digitized data"},
    {32790, "Export the digitized data as CSV, TSV or JSON"},
    {32791, "Copy the digitized data as a table for spreadsheets"},
    {32792, "Open a saved project: its picture, calibration and points"},
    {32793, "Save the picture's calibration and points as a project"},
    {32794, "Calibrate the picture from a saved calibration"},
    {32795, "Save the calibration for other pictures"},
    {57634, "Copy the selection and put it on the Clipboard"},
    {57637, "Insert Clipboard contents"},
    {32771, "Snap to centroid of selected spot"},
    {32772, "Attempt to automatically digitize lines, when clicked on"},
    {32773, "Digitize the whole clicked curve, and only it, along its centre line"},
    {32774, "Set the colour tolerance, largest gap and spacing of Follow Curve"},
    {59392, "Show or hide the toolbar"},
    {59393, "Show or hide the status bar"},
    {32820, "Show the picture larger"},
    {32821, "Show the picture smaller"},
    {32822, "Show one picture pixel per screen pixel"},
    {32823, "Show the whole picture in the window"},
    {32824, "Show or hide the magnifier beside the cursor"},
    {57666, "List Help topics"},
    {57667, "Display instructions about how to use help"},
    {57664, "Display program information, version number and copyright"},
    {57668, "Display help for clicked on buttons, menus and windows"},
    {57669, "Display help for current task or command"},
};

// The system menu's prompts: this window has no system menu of its own, so they are read from
// the string table.
const Prompt kSystemMenuPrompts[] = {
    {61184, "Change the window size"},
    {61185, "Change the window position"},
    {61186, "Reduce the window to an icon"},
    {61187, "Enlarge the window to full size"},
    {61188, "Switch to the next document window"},
    {61189, "Switch to the previous document window"},
    {61190, "Close the active window and prompts to save the documents"},
    {61202, "Restore the window to normal size"},
    {61203, "Activate Task List"},
};

const char kIdle[] = "For Help, press F1";
const char kHelpMode[] = "Select an object on which to get Help";
const char kOriginPrompt[] = "Click with the RIGHT mouse button on the origin of your plot.";
const char kXLimitPrompt[] = "Click with the right mouse button on the last labelled point on the X axis of your plot";
const char kYLimitPrompt[] = "Click with the right mouse button on the last labelled point on the Y Axis of your plot";
const char kAnalyzeQuestion[] =
    "To enable smart digitizing features, Scrivel needs to analyze your bitmap.  This can take a couple of "
    "minutes.  Proceed?";

QString Text(const char* text) { return QString::fromUtf8(text); }

QString MessagePane(StartedProgram& program) { return program.frame().m_wndStatusBar.DisplayedText(0); }

// The items of a popup as the user sees them, hidden recent-file entries left out.
QList<QAction*> VisibleItems(QMenu* menu) {
  QList<QAction*> items;
  for (QAction* action : menu->actions()) {
    if (action->isVisible()) items << action;
  }
  return items;
}

QMenu* MenuHolding(StartedProgram& program, QAction* action) {
  for (QAction* popup : program.frame().menuBar()->actions()) {
    if (popup->menu()->actions().contains(action)) return popup->menu();
  }
  return nullptr;
}

}  // namespace

class WindowTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void menuBarReadsAsWritten() {
    StartedProgram program;
    QVERIFY(program.started());
    const QList<QAction*> bar = program.frame().menuBar()->actions();
    QCOMPARE(bar.size(), static_cast<qsizetype>(std::size(kMenus)));
    for (qsizetype m = 0; m < bar.size(); ++m) {
      const Menu& expected = kMenus[m];
      QCOMPARE(bar[m]->text(), Text(expected.title));
      const QList<QAction*> items = VisibleItems(bar[m]->menu());
      QCOMPARE(items.size(), static_cast<qsizetype>(expected.items.size()));
      for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& item = expected.items[static_cast<std::size_t>(i)];
        const QString where = QStringLiteral("%1 item %2").arg(Text(expected.title)).arg(i);
        QVERIFY2(items[i]->isSeparator() == (item.id == 0), qPrintable(where));
        if (item.id == 0) continue;
        QCOMPARE(items[i]->text(), Text(item.text));
        if (item.id == kRecentFile1) {
          QVERIFY(!items[i]->isEnabled());  // grey while the list is empty
        } else {
          QCOMPARE(items[i]->data().toUInt(), item.id);
        }
      }
    }
  }

  void acceleratorsAreTheseKeysAndNoOthers() {
    StartedProgram program;
    std::map<UINT, std::set<int>> shown;
    for (QAction* action : program.frame().findChildren<QAction*>()) {
      for (const QKeySequence& keys : action->shortcuts()) {
        QCOMPARE(keys.count(), 1);
        shown[action->data().toUInt()].insert(keys[0].toCombined());
      }
    }
    for (const auto& [id, keys] : kKeys) {
      QVERIFY2(shown.count(id) == 1, qPrintable(QString::number(id)));
      QVERIFY2(shown[id] == keys, qPrintable(QString::number(id)));
    }
    QCOMPARE(shown.size(), kKeys.size());
  }

  void toolbarButtonsInOrder() {
    StartedProgram program;
    std::vector<UINT> shown;
    for (QAction* action : program.frame().m_wndToolBar.actions()) {
      shown.push_back(action->isSeparator() ? 0 : action->data().toUInt());
    }
    QCOMPARE(shown, std::vector<UINT>(std::begin(kToolbar), std::end(kToolbar)));
  }

  void promptOfEachCommand_data() {
    QTest::addColumn<UINT>("id");
    QTest::addColumn<QString>("prompt");
    for (const Prompt& p : kPrompts) QTest::addRow("%u", p.id) << p.id << Text(p.text);
  }

  // Highlighted in its menu and under the mouse on its button, wherever the command appears.
  void promptOfEachCommand() {
    QFETCH(UINT, id);
    QFETCH(QString, prompt);
    // Four recent files, so that every entry of the list is on the File menu.
    StartedProgram program(
        "[Recent File List]\nFile1=/plots/a.bmp\nFile2=/plots/b.bmp\nFile3=/plots/c.bmp\nFile4=/plots/d.bmp\n");
    // A calibrated picture with a point: no command is grey, so every item can be highlighted.
    const QString path = program.tempPath(QStringLiteral("plot.bmp"));
    QVERIFY(WritePicture(BlankPicture(240, 180), path));
    QVERIFY(LoadThroughMenu(program, path));
    QVERIFY(CalibrateByClicks(program, {QPoint(20, 160), QPoint(220, 160), QPoint(20, 20), "0", "0", "10", "10"}));
    AddPoints(program.document(), {{1, 2}});
    QAction* action = program.frame().FindCommandAction(id);
    QVERIFY(action != nullptr);
    int places = 0;
    QMenu* file = program.frame().menuBar()->actions().first()->menu();
    emit file->aboutToShow();  // fills in the recent files
    if (QMenu* menu = MenuHolding(program, action)) {
      menu->popup(QPoint(0, 0));
      QVERIFY(action->isVisible());
      if (action->isEnabled()) {
        menu->setActiveAction(action);
        QCOMPARE(MessagePane(program), prompt);
      } else {
        // A grey item (a command without its handler yet) cannot be highlighted here.
        QCOMPARE(action->statusTip(), prompt);
      }
      menu->close();
      QCOMPARE(MessagePane(program), Text(kIdle));
      ++places;
    }
    if (QWidget* button = program.frame().m_wndToolBar.widgetForAction(action)) {
      QVERIFY(action->showStatusText(button));
      QCOMPARE(MessagePane(program), prompt);
      ++places;
    }
    if (places == 0) {  // reached by its key only
      QVERIFY(!action->shortcuts().isEmpty());
      QVERIFY(action->showStatusText(&program.frame()));
      QCOMPARE(MessagePane(program), prompt);
    }
  }

  void systemMenuPrompts() {
    for (const Prompt& p : kSystemMenuPrompts) {
      QCOMPARE(QString::fromUtf8(LoadStringResource(p.id).data()), Text(p.text));
    }
  }

  void messagePaneIdleAndInHelpMode() {
    StartedProgram program;
    QCOMPARE(MessagePane(program), Text(kIdle));
    program.Trigger(ID_CONTEXT_HELP);
    QCOMPARE(MessagePane(program), Text(kHelpMode));
    QTest::keyClick(&program.frame(), Qt::Key_Escape);
    QCOMPARE(MessagePane(program), Text(kIdle));
  }

  void calibrationPromptsAndTheAnalysisQuestion() {
    StartedProgram program;
    const QString path = program.tempPath(QStringLiteral("plot.bmp"));
    QVERIFY(WritePicture(BlankPicture(240, 180), path));
    QVERIFY(LoadThroughMenu(program, path));
    CLumbraView& view = ViewOf(program);
    QCOMPARE(PromptText(view), Text(kOriginPrompt));
    QCOMPARE(view.m_pPromptDlg->windowTitle(), QStringLiteral("Scrivel"));
    QCOMPARE(VisiblePrompts(), 1);

    const struct {
      QPoint click;
      ModalScript::Handler answer;
      const char* next;  // the prompt afterwards, or none
    } steps[] = {
        {QPoint(20, 160),
         TypeAndPress({{IDC_ORIGIN_X, QStringLiteral("0")}, {IDC_ORIGIN_Y, QStringLiteral("0")}}, IDOK), kXLimitPrompt},
        {QPoint(220, 160), TypeAndPress({{IDC_XLIMIT, QStringLiteral("10")}}, IDOK), kYLimitPrompt},
        {QPoint(20, 20), TypeAndPress({{IDC_YLIMIT, QStringLiteral("10")}}, IDOK), nullptr},
    };
    for (const auto& step : steps) {
      ModalScript script;
      script.Then(step.answer);
      if (step.next == nullptr) script.Then([](QDialog& axes) { PressButton(axes, IDOK); });
      RightClickAt(view, step.click);
      QVERIFY(script.Done());
      QCOMPARE(PromptText(view), step.next != nullptr ? Text(step.next) : QString());
    }

    ModalScript script;
    ShownMessage question;
    script.Then(AnswerMessage(&question, IDNO));
    program.frame().UpdateCommandUI();
    program.Trigger(ID_MODE_CENTROID);
    QVERIFY(script.Done());
    QCOMPARE(question.text, Text(kAnalyzeQuestion));
  }
};

QTEST_MAIN(WindowTextsTest)
#include "window_texts_test.moc"
