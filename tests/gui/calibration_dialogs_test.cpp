// The calibration dialogs: the three step dialogs, Plot Axes Settings with its "Log Axis" rule and
// its checks on OK, and the Axis Settings command of the running program.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "document/qt/axes_dlg.h"
#include "document/qt/calibration_dlgs.h"
#include "platform/qt/controls.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"
#include "support/gui_support.h"
#include "tests/support/corpus.h"

namespace {

// The cast gives null when the control is not a line edit, which TypeOver checks before it types.
QLineEdit* Edit(QDialog& dialog, int id) { return qobject_cast<QLineEdit*>(FindDialogControl(&dialog, id)); }
QCheckBox* Box(QDialog& dialog, int id) { return qobject_cast<QCheckBox*>(FindDialogControl(&dialog, id)); }

// Types `text` over the field's whole text, key by key, as a user who selected it all would.
void TypeOver(QDialog& dialog, int id, const QString& text) {
  // QVERIFY returns from this helper alone, so after a failure here the calling code still goes
  // on.
  QLineEdit* edit = Edit(dialog, id);
  QVERIFY(edit != nullptr);
  edit->selectAll();
  // keyClicks sends no key for an empty text, so clearing the field needs a key press of its own.
  if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// The search goes through nested children too. Callers ask whether a text is contained and do not
// rely on the order.
QStringList LabelTexts(QDialog& dialog) {
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

// --- The step dialogs ---

struct StepCase {
  const char* name;
  const char* caption;
  const char* prompt;
  // Same order as the numbers StepDialog::values returns. The first field is also the one expected
  // to have the focus when the dialog opens.
  std::vector<int> fields;
};

// The index of a row is what MakeStepDialog chooses the dialog by, so the order here and the
// branches there must agree.
const StepCase kStepCases[] = {
    {"Origin", "Origin X and Y", "Enter the coordinates for the origin of your plot:", {IDC_ORIGIN_X, IDC_ORIGIN_Y}},
    {"X limit", "X Axis Limit", "Enter the coordinate of the limit of the X Axis:", {IDC_XLIMIT}},
    {"Y limit", "Y Axis Limit", "Enter the coordinate of the limit of the Y Axis:", {IDC_YLIMIT}},
};

// The dialog of row `row` and a way to read its values back.
struct StepDialog {
  std::unique_ptr<CDialog> dialog;
  // Holds a plain pointer to the object that `dialog` owns, so it may be called only while
  // `dialog` is alive.
  std::function<std::vector<double>()> values;
};

StepDialog MakeStepDialog(int row) {
  StepDialog step;
  if (row == 0) {
    auto* origin = new COriginDlg;
    // The unique_ptr takes ownership as a CDialog; the typed pointer is kept because the value
    // members belong to the derived class.
    step.dialog.reset(origin);
    step.values = [origin] { return std::vector<double>{origin->m_dOriginX, origin->m_dOriginY}; };
  } else if (row == 1) {
    auto* xLimit = new CXLimitDlg;
    step.dialog.reset(xLimit);
    step.values = [xLimit] { return std::vector<double>{xLimit->m_dValue}; };
  } else {
    // Any row other than 0 and 1 ends here, so a new row in kStepCases needs a branch of its own.
    auto* yLimit = new CYLimitDlg;
    step.dialog.reset(yLimit);
    step.values = [yLimit] { return std::vector<double>{yLimit->m_dValue}; };
  }
  // Returning the struct hands over the owning pointer but leaves the dialog at its address, so
  // the pointer captured in `values` stays good.
  return step;
}

void AddStepRows() {
  QTest::addColumn<int>("row");
  // The row's name becomes the data tag in the test output, and the index leads the test back to
  // the full case.
  for (int i = 0; i < int(std::size(kStepCases)); ++i) QTest::newRow(kStepCases[i].name) << i;
}

// --- Plot Axes Settings ---

struct BoxState {
  bool enabled;
  bool checked;
  friend bool operator==(const BoxState&, const BoxState&) = default;
};

// A snapshot of the box at this moment; it has to be taken again after each action.
BoxState StateOf(QDialog& dialog, int id) {
  QCheckBox* box = Box(dialog, id);
  return {box->isEnabled(), box->isChecked()};
}

// Type sends single keys, so the dialog also sees the texts in between: typing 100 passes through
// 1 and 10. Paste hands over the whole text in one call, which lets a half-typed number be tested
// by itself. Tick clicks a check box.
enum class Act { Type, Paste, Tick };

// One thing the user does, and both boxes afterwards.
struct Step {
  Act act;
  int id;
  // Null for Tick, which needs no text. An empty string is a real input: it clears the field.
  const char* text;
  // Both boxes are given for every step, so an edit that wrongly changes the other axis shows up
  // as well.
  BoxState x;
  BoxState y;
};

struct LogCase {
  const char* name;
  AxisSettings start;
  // Expected as the dialog opens, before the first step.
  BoxState xOpen;
  BoxState yOpen;
  std::vector<Step> steps;
  BOOL xStored;  // after OK
  BOOL yStored;
};

// The pixel points are the same in each case, with both axes 400 pixels long, so the cases differ
// in their values and flags alone.
AxisSettings Values(double originX, double xLimit, BOOL xLog, double originY, double yLimit, BOOL yLog) {
  AxisSettings s;
  s.ptOrigin = CPoint(100, 400);
  s.ptXLimit = CPoint(500, 400);
  s.ptYLimit = CPoint(100, 0);
  s.dOriginX = originX;
  s.dXLimit = xLimit;
  s.bXLog = xLog;
  s.dOriginY = originY;
  s.dYLimit = yLimit;
  s.bYLog = yLog;
  return s;
}

// A box that is not offered is expected to be unticked too, so no constant stands for disabled and
// ticked.
constexpr BoxState kOff{false, false};
constexpr BoxState kOffered{true, false};
constexpr BoxState kTicked{true, true};

// The rule these cases pin down: a box is offered when the origin value and the limit value of its
// axis are both above 0, so 0.5 and 20 offer it, 1 and -5 do not, and equal values such as 1 and 1
// still do. One value that does not read as a number holds the rule back for both axes. When the
// rule next runs, a tick made by hand is replaced, while the tick of a stored flag outlasts edits
// to the other axis.
const std::vector<LogCase>& LogCases() {
  // Built on the first call and kept until the program ends, so the data function and the test
  // index the same table and the names stay valid.
  static const std::vector<LogCase> cases = {
      {"origin X 0: the X box opens disabled and OK stores linear",
       Values(0, 100, TRUE, 1, 10, TRUE),
       kOff,
       kTicked,  // the filling is no change: a stored flag shows
       {},
       FALSE,
       TRUE},
      {"typing 1 and 100 offers the box, ticking it makes the axis logarithmic",
       Values(0, 0, FALSE, 0, 0, FALSE),
       kOff,
       kOff,
       {{Act::Type, IDC_ORIGIN_X_VALUE, "1", kOff, kOff},
        {Act::Type, IDC_XLIMIT_VALUE, "100", kOffered, kOff},
        {Act::Tick, IDC_XLOG, nullptr, kTicked, kOff}},
       TRUE,
       FALSE},
      {"a limit of -5 takes the ticked box away at once, 5 offers it again unticked",
       Values(1, 5, TRUE, 1, 10, FALSE),
       kTicked,
       kOffered,
       {{Act::Type, IDC_XLIMIT_VALUE, "-5", kOff, kOffered}, {Act::Type, IDC_XLIMIT_VALUE, "5", kOffered, kOffered}},
       FALSE,
       FALSE},
      {"half-typed numbers do not offer a box",
       Values(0, 100, FALSE, 0, 0, FALSE),
       kOff,
       kOff,
       {{Act::Paste, IDC_ORIGIN_X_VALUE, "1e", kOff, kOff},
        {Act::Paste, IDC_ORIGIN_X_VALUE, "12 ", kOff, kOff},
        {Act::Paste, IDC_ORIGIN_X_VALUE, "-", kOff, kOff},
        {Act::Paste, IDC_ORIGIN_X_VALUE, "1.2.3", kOff, kOff},
        {Act::Paste, IDC_ORIGIN_X_VALUE, " 12", kOffered, kOff}},  // leading blanks are fine
       FALSE,
       FALSE},
      {"half-typed numbers keep a tick set by hand, whole ones replace it",
       Values(1, 100, FALSE, 1, 100, FALSE),
       kOffered,
       kOffered,
       {{Act::Tick, IDC_XLOG, nullptr, kTicked, kOffered},
        {Act::Paste, IDC_YLIMIT_VALUE, "12 ", kTicked, kOffered},
        {Act::Paste, IDC_XLIMIT_VALUE, "1e", kTicked, kOffered},
        {Act::Paste, IDC_YLIMIT_VALUE, "12", kTicked, kOffered},  // the X limit still stops the rule
        {Act::Paste, IDC_XLIMIT_VALUE, "100", kOffered, kOffered}},
       FALSE,
       FALSE},
      {"editing pixel fields never changes the boxes",
       Values(1, 100, FALSE, 0, 100, FALSE),
       kOffered,
       kOff,
       {{Act::Tick, IDC_XLOG, nullptr, kTicked, kOff},
        {Act::Type, IDC_ORIGIN_PIX_X, "7", kTicked, kOff},
        {Act::Type, IDC_ORIGIN_PIX_Y, "7", kTicked, kOff},
        {Act::Type, IDC_XLIMIT_PIX_X, "7", kTicked, kOff},
        {Act::Type, IDC_XLIMIT_PIX_Y, "7", kTicked, kOff},
        {Act::Type, IDC_YLIMIT_PIX_X, "7", kTicked, kOff},
        {Act::Type, IDC_YLIMIT_PIX_Y, "7", kTicked, kOff}},
       TRUE,
       FALSE},
      {"the Y axis follows its own values",
       Values(1, 10, TRUE, 0, 0, FALSE),
       kTicked,
       kOff,
       {{Act::Paste, IDC_ORIGIN_Y_VALUE, "2", kTicked, kOff},
        {Act::Paste, IDC_YLIMIT_VALUE, "20", kTicked, kOffered},
        {Act::Tick, IDC_YLOG, nullptr, kTicked, kTicked},
        {Act::Paste, IDC_ORIGIN_Y_VALUE, "", kTicked, kOff},  // an empty field reads as 0
        {Act::Paste, IDC_ORIGIN_Y_VALUE, "0.5", kTicked, kOffered}},
       TRUE,
       FALSE},
      {"a disabled box cannot be ticked",
       Values(1, 0, FALSE, 1, 1, FALSE),
       kOff,
       kOffered,
       {{Act::Tick, IDC_XLOG, nullptr, kOff, kOffered}},
       FALSE,
       FALSE},
  };
  return cases;
}

// Disabled is looked at first, so a box that is disabled and still ticked is reported as disabled.
const char* BoxText(const BoxState& s) { return !s.enabled ? "disabled" : s.checked ? "ticked" : "offered"; }

// --- The program ---

// The values the Axis Settings tests give the document.
void Calibrate(CLumbraDoc& doc) {
  // The X axis runs level from x 100 to x 500 and the Y axis upright from y 400 to y 0, so the
  // expected directions are plain: cosine 1 and sine 0 for X, cosine 0 and sine 1 for Y.
  doc.m_ptOrigin = CPoint(100, 400);
  doc.m_ptXLimit = CPoint(500, 400);
  doc.m_ptYLimit = CPoint(100, 0);
  doc.m_dOriginX = 1.0;
  doc.m_dOriginY = 0.1;
  doc.m_dXLimit = 1000.0;
  // Small enough to be shown with an exponent, which tests how the field formats it. It is above
  // 0, as is the origin value 0.1, so the Y box is offered.
  doc.m_dYLimit = 1e-7;
  doc.m_bXLog = TRUE;
  doc.m_bYLog = FALSE;
  // No cosine or sine can be 7, so a 7 that is still there after the command means the directions
  // were not computed again.
  doc.m_dCosX = doc.m_dSinX = doc.m_dCosY = doc.m_dSinY = 7.0;  // stale on purpose
}

const char kPicture[] = "bmpsuite/g/pal8.bmp";

// Callers first skip when the picture file is absent, so FALSE here means that the loading itself
// failed.
bool LoadPicture(StartedProgram& program) { return program.document().LoadBitmapFile(CorpusPath(kPicture)) != FALSE; }

}  // namespace

class CalibrationDialogsTest : public QObject {
  Q_OBJECT

  CLumbraPrompt m_prompt;
  // Members are built in the order they are declared: the prompt, the context that uses it, then
  // the scope that installs the context. They go in the reverse order, so the context is taken out
  // again before it is destroyed. Keep this order.
  AppContext m_context{m_prompt};
  CAppContextScope m_installed{m_context};

 private slots:
  // Qt Test runs this once before the first test. Test mode moves the standard paths to a place
  // for tests, away from the user's own settings.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  // Qt Test calls the function ending in _data first and then runs the test of the same name once
  // for each row it added.
  void stepDialogsStartAtZeroAndReturnTheTypedValues_data() { AddStepRows(); }
  void stepDialogsStartAtZeroAndReturnTheTypedValues() {
    QFETCH(int, row);
    const StepCase& c = kStepCases[row];
    StepDialog step = MakeStepDialog(row);
    ModalScript script;
    // What the dialog shows is copied out here and compared after it has closed. A QCOMPARE that
    // failed inside the lambda would return before the button that ends DoModal is pressed.
    QString caption;
    QStringList shown, labels;
    QWidget* focused = nullptr;
    // A leading blank with an exponent, and a negative fraction. The second text is used by the
    // Origin dialog alone, the one with two fields.
    const QStringList typed = {QStringLiteral(" 2.5e3"), QStringLiteral("-0.125")};
    // The steps must be set up before DoModal, which does not return until the dialog is closed.
    script.Then([&](QDialog& d) {
      caption = d.windowTitle();
      labels = LabelTexts(d);
      // Read before any typing, so that it shows where the dialog itself put the focus.
      focused = d.focusWidget();
      for (std::size_t i = 0; i < c.fields.size(); ++i) {
        shown << Edit(d, c.fields[i])->text();
        TypeOver(d, c.fields[i], typed[int(i)]);
      }
      PressButton(d, IDOK);
    });
    QCOMPARE(step.dialog->DoModal(), IDOK);
    QVERIFY(script.Done());
    QCOMPARE(caption, QString::fromUtf8(c.caption));
    QVERIFY2(labels.contains(QString::fromUtf8(c.prompt)), qPrintable(labels.join(QStringLiteral(" | "))));
    QStringList zeros;
    for (std::size_t i = 0; i < c.fields.size(); ++i) zeros << QStringLiteral("0");
    QCOMPARE(shown, zeros);
    QCOMPARE(focused, FindDialogControl(step.dialog.get(), c.fields[0]));  // the value is typed at once
    // 2500 and -0.125 are exact in binary, so the vectors can be compared for equality.
    const std::vector<double> expected =
        c.fields.size() == 2 ? std::vector<double>{2500.0, -0.125} : std::vector<double>{2500.0};
    QCOMPARE(step.values(), expected);
  }

  void stepDialogsRefuseATextThatIsNoNumber_data() { AddStepRows(); }
  void stepDialogsRefuseATextThatIsNoNumber() {
    QFETCH(int, row);
    const StepCase& c = kStepCases[row];
    StepDialog step = MakeStepDialog(row);
    // The first field is the one spoiled, so that in the Origin dialog a good field follows it.
    const int badField = c.fields.front();
    ModalScript script;
    ShownMessage message;
    bool stillOpen = false;
    QWidget* focused = nullptr;
    // Three steps: the dialog, the message box that OK raises while the dialog is still open, and
    // the dialog again once the message is answered.
    script
        .Then([&](QDialog& d) {
          // All fields get a good 4 before the first is spoiled. In the Origin dialog a 4 read
          // back from the second field would show that reading went on past the bad one.
          for (int id : c.fields) SetControlText(d, id, QStringLiteral("4"));
          SetControlText(d, badField, QStringLiteral("1e"));
          PressButton(d, IDOK);
        })
        .Then(AnswerMessage(&message, IDOK))
        .Then([&](QDialog& d) {
          stillOpen = d.isVisible();
          focused = d.focusWidget();
          // The refused OK leaves the dialog open, so Cancel is needed to make DoModal return.
          PressButton(d, IDCANCEL);
        });
    QCOMPARE(step.dialog->DoModal(), IDCANCEL);
    QVERIFY(script.Done());
    QCOMPARE(message.text, QStringLiteral("Please enter a number."));
    QVERIFY(stillOpen);
    QCOMPARE(focused, FindDialogControl(step.dialog.get(), badField));
    for (double value : step.values()) QCOMPARE(value, 0.0);  // nothing after the bad field was read
  }

  void logAxisBoxesFollowTheValues_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(LogCases().size()); ++i) QTest::newRow(LogCases()[std::size_t(i)].name) << i;
  }
  // Opens the dialog on the case's settings, compares both boxes before the first step and after
  // each one, then presses OK and compares the stored flags.
  void logAxisBoxesFollowTheValues() {
    QFETCH(int, row);
    const LogCase& c = LogCases()[std::size_t(row)];
    // RunAxesDialog writes its answer into the struct it is given, so it gets a copy and the
    // shared case table stays as it is.
    AxisSettings settings = c.start;
    ModalScript script;
    script.Then([&](QDialog& d) {
      // Checked before any step, because filling the fields must not count as an edit: a stored
      // flag on an axis with usable values opens ticked.
      QCOMPARE(StateOf(d, IDC_XLOG), c.xOpen);
      QCOMPARE(StateOf(d, IDC_YLOG), c.yOpen);
      for (const Step& step : c.steps) {
        switch (step.act) {
          case Act::Type:
            TypeOver(d, step.id, QString::fromUtf8(step.text));
            break;
          case Act::Paste:
            SetControlText(d, step.id, QString::fromUtf8(step.text));
            break;
          case Act::Tick:
            // click() does nothing on a disabled box, just as a user's click would, and the last
            // case depends on that.
            Box(d, step.id)->click();
            break;
        }
        // Names the step in the failure message, since one row can have several steps and the
        // row's name does not tell which one went wrong.
        const QByteArray where = QByteArray("after ") + (step.text != nullptr ? step.text : "a click") + " in " +
                                 QByteArray::number(step.id);
        QVERIFY2(StateOf(d, IDC_XLOG) == step.x, (where + ": X box " + BoxText(StateOf(d, IDC_XLOG))).constData());
        QVERIFY2(StateOf(d, IDC_YLOG) == step.y, (where + ": Y box " + BoxText(StateOf(d, IDC_YLOG))).constData());
      }
      PressButton(d, IDOK);
    });
    const BOOL confirmed = RunAxesDialog(settings);
    QVERIFY(script.Done());
    QCOMPARE(confirmed, TRUE);
    // The stored flag follows the box and not the starting value: the first case starts with TRUE
    // but an origin of 0, so its disabled box stores FALSE.
    QCOMPARE(settings.bXLog, c.xStored);
    QCOMPARE(settings.bYLog, c.yStored);
  }

  // Text i goes into field i. With two bad fields in a row, the message and the focus show which
  // of them the exchange met first.
  void okChecksTheFieldsInExchangeOrder_data() {
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::newRow("1e in the X-limit value") << QList<int>{IDC_XLIMIT_VALUE} << QStringList{QStringLiteral("1e")}
                                             << QStringLiteral("Please enter a number.") << IDC_XLIMIT_VALUE;
    QTest::newRow("a six-digit pixel") << QList<int>{IDC_XLIMIT_PIX_X} << QStringList{QStringLiteral("123456")}
                                       << QStringLiteral("Please enter an integer.") << IDC_XLIMIT_PIX_X;
    // One below the lowest value of a signed 16-bit integer.
    QTest::newRow("a pixel below -32768") << QList<int>{IDC_YLIMIT_PIX_Y} << QStringList{QStringLiteral("-32769")}
                                          << QStringLiteral("Please enter an integer.") << IDC_YLIMIT_PIX_Y;
    QTest::newRow("a fractional pixel") << QList<int>{IDC_ORIGIN_PIX_X} << QStringList{QStringLiteral("1.5")}
                                        << QStringLiteral("Please enter an integer.") << IDC_ORIGIN_PIX_X;
    // The exchange begins with the origin Y value and the origin's pixel y, not with the tab order.
    QTest::newRow("origin Y value before the origin pixels")
        << QList<int>{IDC_ORIGIN_PIX_X, IDC_ORIGIN_Y_VALUE} << QStringList{QStringLiteral("x"), QStringLiteral("y")}
        << QStringLiteral("Please enter a number.") << IDC_ORIGIN_Y_VALUE;
    // Both pixel fields are bad, and the focus on y proves that y is read before x.
    QTest::newRow("origin pixel y before pixel x")
        << QList<int>{IDC_ORIGIN_PIX_X, IDC_ORIGIN_PIX_Y} << QStringList{QStringLiteral("x"), QStringLiteral("y")}
        << QStringLiteral("Please enter an integer.") << IDC_ORIGIN_PIX_Y;
    // 1e6 would do as a number but not as an integer, so the message belongs to the pixel field.
    // The bad origin X value is not reported, as its turn comes later.
    QTest::newRow("origin X value last") << QList<int>{IDC_ORIGIN_X_VALUE, IDC_YLIMIT_PIX_Y}
                                         << QStringList{QStringLiteral("x"), QStringLiteral("1e6")}
                                         << QStringLiteral("Please enter an integer.") << IDC_YLIMIT_PIX_Y;
  }
  void okChecksTheFieldsInExchangeOrder() {
    QFETCH(QList<int>, fields);
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(int, focus);
    // Every field starts out valid, so the texts of the row are the sole cause of a refusal.
    const AxisSettings start = Values(1, 100, TRUE, 2, 200, FALSE);
    AxisSettings settings = start;
    ModalScript script;
    ShownMessage shown;
    bool stillOpen = false;
    QWidget* focused = nullptr;
    // RunAxesDialog makes the dialog itself, so its controls have to be looked up while it is
    // open. Afterwards the two pointers are compared but not followed, and the texts are copies.
    QWidget* expectedFocus = nullptr;
    QString selected, fieldText;
    script
        .Then([&](QDialog& d) {
          // The order in which the texts are set has no bearing on the result; the checks run when
          // OK is pressed.
          for (int i = 0; i < fields.size(); ++i) SetControlText(d, fields[i], texts[i]);
          PressButton(d, IDOK);
        })
        .Then(AnswerMessage(&shown, IDOK))
        .Then([&](QDialog& d) {
          stillOpen = d.isVisible();
          focused = d.focusWidget();
          expectedFocus = FindDialogControl(&d, focus);
          selected = Edit(d, focus)->selectedText();
          fieldText = Edit(d, focus)->text();
          PressButton(d, IDCANCEL);
        });
    // The dialog ends with Cancel after the refused OK, hence FALSE.
    QCOMPARE(RunAxesDialog(settings), FALSE);
    QVERIFY(script.Done());
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.title, QStringLiteral("Scrivel"));
    QVERIFY(stillOpen);
    QCOMPARE(focused, expectedFocus);
    QCOMPARE(selected, fieldText);  // the whole bad text is selected, ready to be typed over
    // Fields read before the bad one was met must not reach the caller's settings either.
    QCOMPARE(settings.ptOrigin, start.ptOrigin);
    QCOMPARE(settings.dOriginX, start.dOriginX);
  }

  void axisSettingsIsGreyUntilThereIsAPicture() {
    StartedProgram program;
    QVERIFY(program.started());
    ModalScript script;  // nothing may open
    QVERIFY(!program.IsEnabled(ID_AXIS_SETTINGS));
    // Triggering the greyed command must open nothing, which the empty list of shown dialogs
    // confirms.
    program.Trigger(ID_AXIS_SETTINGS);
    QVERIFY(script.shown.isEmpty());
    // The skip stands here and not at the top, so the checks without a picture run even when the
    // file is absent.
    if (const std::string missing = MissingCorpusFile(kPicture); !missing.empty()) QSKIP(missing.c_str());
    QVERIFY(LoadPicture(program));
    QVERIFY(program.IsEnabled(ID_AXIS_SETTINGS));
    // A new document has no picture, so the command must turn grey again.
    program.Trigger(ID_FILE_NEW);
    QVERIFY(!program.IsEnabled(ID_AXIS_SETTINGS));
  }

  void axisSettingsShowsTheDocumentAndStoresTheAnswer() {
    StartedProgram program;
    QVERIFY(program.started());
    if (const std::string missing = MissingCorpusFile(kPicture); !missing.empty()) QSKIP(missing.c_str());
    QVERIFY(LoadPicture(program));
    CLumbraDoc& doc = program.document();
    Calibrate(doc);
    // Calibrate writes the members directly, which leaves the modified flag clear. The same check
    // at the end then shows that the command does not set it.
    QVERIFY(!doc.IsModified());
    ModalScript script;
    QString caption;
    QStringList fields;
    // The id is kept and not the widget, because the dialog belongs to the command and is out of
    // reach after it.
    int focused = 0;
    QWidget* owner = nullptr;
    BoxState x{}, y{};
    script.Then([&](QDialog& d) {
      caption = d.windowTitle();
      for (int id : {IDC_ORIGIN_PIX_X, IDC_ORIGIN_PIX_Y, IDC_ORIGIN_X_VALUE, IDC_ORIGIN_Y_VALUE, IDC_XLIMIT_PIX_X,
                     IDC_XLIMIT_PIX_Y, IDC_XLIMIT_VALUE, IDC_YLIMIT_PIX_X, IDC_YLIMIT_PIX_Y, IDC_YLIMIT_VALUE}) {
        // All ten fields are read before the first change, so they show what the document
        // supplied.
        fields << Edit(d, id)->text();
      }
      focused = ControlIdOf(d.focusWidget());
      owner = d.parentWidget();
      x = StateOf(d, IDC_XLOG);
      y = StateOf(d, IDC_YLOG);
      // The X limit onto the origin pixel, a new Y limit value, and the Y axis logarithmic.
      TypeOver(d, IDC_XLIMIT_PIX_X, QStringLiteral("100"));
      // The texts on the way, 1 and 10, are above 0 as well, so the Y box stays offered for the
      // click that follows.
      TypeOver(d, IDC_YLIMIT_VALUE, QStringLiteral("100"));
      // The click comes after the typing: a whole number typed into a value field later would
      // bring back the stored, unticked state.
      Box(d, IDC_YLOG)->click();
      PressButton(d, IDOK);
    });
    QVERIFY(program.IsEnabled(ID_AXIS_SETTINGS));
    program.Trigger(ID_AXIS_SETTINGS);
    QVERIFY(script.Done());
    QCOMPARE(script.shown, QStringList{QStringLiteral("Plot Axes Settings")});
    QCOMPARE(caption, QStringLiteral("Plot Axes Settings"));
    // In the order of the ids read above. The last one shows that 1e-7 is written with a
    // three-digit exponent.
    QCOMPARE(fields, (QStringList{"100", "400", "1", "0.1", "500", "400", "1000", "100", "0", "1e-007"}));
    QCOMPARE(focused, IDOK);  // the first tab stop
    QCOMPARE(owner, static_cast<QWidget*>(&program.frame()));
    QCOMPARE(x, kTicked);
    QCOMPARE(y, kOffered);

    QCOMPARE(doc.m_ptXLimit, CPoint(103, 400));  // moved off the origin, to the right
    // With both points on (100, 400) the axis would have no length and so no direction. Three
    // pixels to the right give a cosine of 3 / 3 = 1 and a sine of 0.
    QCOMPARE(doc.m_dCosX, 1.0);
    QCOMPARE(doc.m_dSinX, 0.0);
    QCOMPARE(doc.m_dYLimit, 100.0);
    QCOMPARE(doc.m_bXLog, TRUE);
    QCOMPARE(doc.m_bYLog, TRUE);
    // Untouched by the script, so 0.1 has to survive the way into its field and back.
    QCOMPARE(doc.m_dOriginY, 0.1);
    QCOMPARE(doc.m_ptYLimit, CPoint(100, 0));
    QVERIFY(!doc.IsModified());
  }

  void cancelKeepsTheDocumentAndRecomputesTheDirections() {
    StartedProgram program;
    QVERIFY(program.started());
    if (const std::string missing = MissingCorpusFile(kPicture); !missing.empty()) QSKIP(missing.c_str());
    QVERIFY(LoadPicture(program));
    CLumbraDoc& doc = program.document();
    Calibrate(doc);
    ModalScript script;
    script.Then([](QDialog& d) {
      // One origin pixel, one limit pixel and one value, so that each kind of field has an edit to
      // throw away.
      for (int id : {IDC_ORIGIN_PIX_X, IDC_XLIMIT_PIX_Y, IDC_YLIMIT_VALUE}) TypeOver(d, id, QStringLiteral("5"));
      // The stored flag opens this box ticked, so the click unticks it; the document must still
      // say TRUE afterwards.
      Box(d, IDC_XLOG)->click();
      PressButton(d, IDCANCEL);
    });
    QVERIFY(program.IsEnabled(ID_AXIS_SETTINGS));
    program.Trigger(ID_AXIS_SETTINGS);
    QVERIFY(script.Done());
    QCOMPARE(doc.m_ptOrigin, CPoint(100, 400));
    QCOMPARE(doc.m_ptXLimit, CPoint(500, 400));
    QCOMPARE(doc.m_dYLimit, 1e-7);
    QCOMPARE(doc.m_bXLog, TRUE);
    // The 7.0 set by Calibrate is gone although the dialog was cancelled: 400 pixels along x over
    // a length of 400 gives 1.
    QCOMPARE(doc.m_dCosX, 1.0);
    QCOMPARE(doc.m_dSinX, 0.0);
    // An upright axis may leave a tiny remainder here. QCOMPARE allows a difference in proportion
    // to the values, which is none at all next to 0, so a fixed bound is used.
    QVERIFY(std::abs(doc.m_dCosY) < 1e-12);
    // The Y limit lies at a smaller pixel y than the origin, and its sine is +1, so up the picture
    // counts as positive.
    QCOMPARE(doc.m_dSinY, 1.0);
  }

  // Compares the opened dialog with its template: the texts of the labels and the order in which
  // Tab goes through the controls.
  void theAxesDialogMatchesItsTemplate() {
    CAxesDlg dialog;
    ModalScript script;
    QStringList labels;
    QList<int> tabOrder;
    script.Then([&](QDialog& d) {
      labels = LabelTexts(d);
      // Once round the focus chain from OK, keeping what Tab stops at.
      QWidget* first = FindDialogControl(&d, IDOK);
      QWidget* w = first;
      do {
        // The focus chain also holds widgets that Tab passes over, such as labels. The focus
        // policy is tested and not whether a widget is enabled, so the log boxes count even while
        // they are not offered.
        if ((w->focusPolicy() & Qt::TabFocus) && ControlIdOf(w) != 0) tabOrder << ControlIdOf(w);
        // The chain is a ring, so the walk ends when it comes back to OK. The loop tests at its
        // end because it starts on that same widget.
        w = w->nextInFocusChain();
      } while (w != nullptr && w != first && tabOrder.size() < 100);
      PressButton(d, IDCANCEL);
    });
    dialog.DoModal();
    // The template keeps "\n\r" byte for byte; the label shows it as one line break.
    const DialogTemplate* axes = FindDialogTemplate(IDD_AXES);
    QVERIFY(axes != nullptr);
    QStringList templateTexts;
    // Each text is converted by pointer and length, so no terminating zero is relied on.
    for (const DialogControl& c : axes->controls)
      templateTexts << QString::fromUtf8(c.text.data(), static_cast<int>(c.text.size()));
    QVERIFY(templateTexts.contains(QStringLiteral("X Axis \n\rLimit Value:")));
    QVERIFY(templateTexts.contains(QStringLiteral("Y Axis \n\rLimit Value:")));
    QVERIFY(labels.contains(QStringLiteral("X Axis \nLimit Value:")));
    QVERIFY(labels.contains(QStringLiteral("Y Axis \nLimit Value:")));
    QVERIFY(labels.contains(
        QStringLiteral("Change these settings if necessary.  Then right click on the points in your graph that you "
                       "wish to digitize.  You may access the data with the Edit|Data command, and save it  to a file "
                       "with the File|Save command.")));
    // The tab order from OK onwards. It is not the order in which the fields are checked on OK:
    // there the origin Y value comes first and the origin X value after the Y limit's pixel y.
    const QList<int> expected = {IDOK,
                                 IDCANCEL,
                                 IDC_ORIGIN_PIX_X,
                                 IDC_ORIGIN_PIX_Y,
                                 IDC_ORIGIN_X_VALUE,
                                 IDC_ORIGIN_Y_VALUE,
                                 IDC_XLIMIT_PIX_X,
                                 IDC_XLIMIT_PIX_Y,
                                 IDC_XLIMIT_VALUE,
                                 IDC_YLIMIT_PIX_X,
                                 IDC_YLIMIT_PIX_Y,
                                 IDC_YLIMIT_VALUE,
                                 IDC_XLOG,
                                 IDC_YLOG};
    QCOMPARE(tabOrder, expected);
  }
};

// Supplies main() with an application object and runs the private slots as tests. The moc output
// is included below it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(CalibrationDialogsTest)
#include "calibration_dialogs_test.moc"
