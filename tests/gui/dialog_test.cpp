// Dialogs built from templates: placement in dialog units, controls by id, data exchange with
// the first failing field keeping the dialog open, the ways out, colours, a custom control,
// and modeless use.

#include "platform/qt/dialog.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>

#include "app/qt/lumbra_app.h"
#include "platform/framework/control_events.h"
#include "platform/qt/controls.h"
#include "platform/qt/vbx_control.h"
#include "support/gui_support.h"

namespace {

// The tests reach widgets through these ids, so each has to stay distinct within a template.
constexpr int kValueEdit = 201;
constexpr int kCountEdit = 202;
constexpr int kLogCheck = 203;
constexpr int kGrid = 204;
constexpr int kApplyButton = 205;

// Row order matters: OK comes first and is therefore the first tab stop, which the fill test
// checks through the focus widget. The four numbers after the text are x, y, width and height in
// dialog units. The placement test repeats those of OK and the value field, so change them
// together.
constexpr DialogControl kValuesControls[] = {
    {IDOK, ControlKind::DefPushButton, "OK", 129, 6, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 129, 23, 50, 14},
    {IDC_STATIC, ControlKind::LText, "Value:", 7, 8, 30, 8, 0},
    {kValueEdit, ControlKind::Edit, "", 40, 6, 60, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {kCountEdit, ControlKind::Edit, "", 40, 24, 60, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {kLogCheck, ControlKind::CheckBox, "&Log Axis", 40, 42, 60, 10},
    {kGrid, ControlKind::Custom, "", 7, 58, 110, 44, WS_BORDER | WS_TABSTOP, 0, "grid.vbx;Grid"},
    {kApplyButton, ControlKind::PushButton, "&Apply", 129, 40, 50, 14},
};

constexpr DialogTemplate kValuesTemplate = {
    900, "Test Values", 10, 10, 185, 110, DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, 8, "MS Sans Serif", kValuesControls};

// OK can be made like any other button, which leaves the custom control's module name as the
// reason this template fails.
constexpr DialogControl kMissingModuleControls[] = {
    {IDOK, ControlKind::DefPushButton, "OK", 129, 6, 50, 14},
    {kGrid, ControlKind::Custom, "", 7, 58, 110, 44, WS_TABSTOP, 0, "missing.vbx;Grid"},
};
constexpr DialogTemplate kMissingModuleTemplate = {901,
                                                   "Missing Module",
                                                   0,
                                                   0,
                                                   185,
                                                   110,
                                                   DS_MODALFRAME | WS_CAPTION | WS_SYSMENU,
                                                   8,
                                                   "MS Sans Serif",
                                                   kMissingModuleControls};

// The dialog under test. Its members are public so that a test can set them before DoModal and
// read them once it has returned.
class ValuesDlg : public CDialog {
 public:
  explicit ValuesDlg(const DialogTemplate& t = kValuesTemplate) : CDialog(t) {}

  // Null until DDX_Control binds it during the first data exchange.
  QLineEdit* m_editValue = nullptr;
  QCheckBox* m_checkLog = nullptr;
  CVBControl m_grid;
  double m_dValue = 0.0;
  std::int16_t m_nCount = 0;
  BOOL m_bLog = FALSE;
  int applied = 0;
  // Codes are kept in order of arrival, so a test can compare the whole sequence and notice an
  // extra event.
  std::vector<UINT> events;
  bool destroyed = false;

  void OnApply() { ++applied; }
  // The table ties the Apply button to OnApply, so a test that presses the button exercises the
  // command routing as well as the handler.
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override {
    static constexpr CommandEntry<ValuesDlg> kCommands[] = {OnCommand<ValuesDlg>(kApplyButton, &ValuesDlg::OnApply)};
    return DispatchCommand<ValuesDlg>(this, kCommands, nID, pCmdUI);
  }

 protected:
  // One routine serves both directions, filling the widgets and reading them back. The order of
  // the calls decides which bad entry is reported first: the value is handled before the count, so
  // with "12abc" and "40000" typed the user hears about the value.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, kValueEdit, m_editValue);
    DDX_Control(pDX, kLogCheck, m_checkLog);
    DDX_Control(pDX, kGrid, m_grid);
    DDX_Text(pDX, kValueEdit, m_dValue);
    DDX_Text(pDX, kCountEdit, m_nCount);
    DDX_Check(pDX, kLogCheck, m_bLog);
  }
  void OnVbxEvent(int id, UINT eventCode, std::span<const long> /*arguments*/) override {
    if (id == kGrid) events.push_back(eventCode);
  }
  // Records the call and does not delete the object, so a modeless dialog can still be inspected
  // after DestroyWindow and its creator must delete it.
  void PostNcDestroy() override { destroyed = true; }
};

// The id must belong to a line edit, because the result of the cast is dereferenced at once.
QString Text(QDialog& dialog, int id) { return qobject_cast<QLineEdit*>(FindDialogControl(&dialog, id))->text(); }

}  // namespace

class DialogTest : public QObject {
  Q_OBJECT

  QtUserPrompt m_prompt;
  // Declaration order is construction order: the prompt must exist before the context that refers
  // to it, and the context before the scope that installs it. Destruction runs the other way
  // round.
  AppContext m_context{m_prompt};
  CAppContextScope m_installed{m_context};

 private slots:
  // Qt Test runs this once before the other slots. Test mode keeps standard paths away from the
  // user's real settings, and the grey and black set here are the colours the palette test expects
  // later.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
    SetDialogColors(RGB(192, 192, 192), RGB(0, 0, 0));
  }

  void controlsArePlacedInDialogUnitsOfTheDialogsFont() {
    ValuesDlg dialog;
    ModalScript script;
    QRect ok, edit, client;
    DialogBaseUnits units;
    // DoModal blocks, so the step is queued first and runs while the dialog is open. Results are
    // copied out and compared after it returns.
    script.Then([&](QDialog& d) {
      // The expected units are measured from the dialog's own font, using the width of the 52
      // letters and the font height, so the test does not depend on which font the machine
      // supplies.
      units = BaseUnitsFromFont(QFontMetrics(d.font()).horizontalAdvance(
                                    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                                QFontMetrics(d.font()).height());
      ok = FindDialogControl(&d, IDOK)->geometry();
      edit = FindDialogControl(&d, kValueEdit)->geometry();
      client = d.rect();
      PressButton(d, IDCANCEL);
    });
    dialog.DoModal();
    QCOMPARE(dialog.BaseUnits().x, units.x);
    QCOMPARE(dialog.BaseUnits().y, units.y);
    QVERIFY(units.x >= 4 && units.x <= 12);
    // By the usual rule, a horizontal unit is a quarter of the base width and a vertical one an
    // eighth of the base height. With base units of 8 by 16, OK at 129, 6, 50, 14 would land at
    // 258, 12 with size 100 by 28.
    auto expect = [&](int x, int y, int cx, int cy) {
      const CRect r = MapDialogRect(x, y, cx, cy, units);
      return QRect(r.left, r.top, r.Width(), r.Height());
    };
    QCOMPARE(ok, expect(129, 6, 50, 14));
    QCOMPARE(edit, expect(40, 6, 60, 13));
    QCOMPARE(client.size(), expect(0, 0, 185, 110).size());
  }

  void fieldsAreFilledAndReadBack() {
    ValuesDlg dialog;
    // In binary floating point this sum is slightly above 0.3, so the "0.3" expected below shows
    // that the field rounds away the noise.
    dialog.m_dValue = 0.1 + 0.2;
    dialog.m_nCount = -12;
    dialog.m_bLog = TRUE;
    ModalScript script;
    QString shownValue, shownCount;
    bool checked = false;
    QWidget* focused = nullptr;
    script.Then([&](QDialog& d) {
      shownValue = Text(d, kValueEdit);
      shownCount = Text(d, kCountEdit);
      checked = qobject_cast<QCheckBox*>(FindDialogControl(&d, kLogCheck))->isChecked();
      focused = d.focusWidget();
      // Surrounding blanks and an exponent must be accepted, giving 2500. The count gets 32767,
      // the largest value its 16-bit member can hold.
      SetControlText(d, kValueEdit, QStringLiteral(" 2.5e3 "));
      SetControlText(d, kCountEdit, QStringLiteral("32767"));
      qobject_cast<QCheckBox*>(FindDialogControl(&d, kLogCheck))->setChecked(false);
      PressButton(d, IDOK);
    });
    QCOMPARE(dialog.DoModal(), IDOK);
    QCOMPARE(shownValue, QStringLiteral("0.3"));
    QCOMPARE(shownCount, QStringLiteral("-12"));
    QVERIFY(checked);
    QCOMPARE(focused, FindDialogControl(&dialog, IDOK));  // the first tab stop
    QCOMPARE(dialog.m_dValue, 2500.0);
    QCOMPARE(dialog.m_nCount, std::int16_t{32767});
    QCOMPARE(dialog.m_bLog, FALSE);
  }

  void theFirstBadFieldKeepsTheDialogOpenWithTheFocusOnIt() {
    ValuesDlg dialog;
    ModalScript script;
    ShownMessage first, second;
    QWidget* focusAfterFirst = nullptr;
    QWidget* focusAfterSecond = nullptr;
    bool openAfterFirst = false;
    QString selectedAfterFirst;
    // Steps alternate between the dialog and the message box it raises, because each box is a
    // modal dialog of its own and uses up one step.
    script
        .Then([](QDialog& d) {
          SetControlText(d, kValueEdit, QStringLiteral("12abc"));
          SetControlText(d, kCountEdit, QStringLiteral("40000"));
          PressButton(d, IDOK);
        })
        .Then(AnswerMessage(&first, IDOK))
        .Then([&](QDialog& d) {
          openAfterFirst = d.isVisible();
          focusAfterFirst = d.focusWidget();
          selectedAfterFirst = qobject_cast<QLineEdit*>(FindDialogControl(&d, kValueEdit))->selectedText();
          // Just the value is corrected. The count still holds 40000, so the second OK gets past
          // the first field and stops at the next.
          SetControlText(d, kValueEdit, QStringLiteral("-1.5"));
          PressButton(d, IDOK);
        })
        .Then(AnswerMessage(&second, IDOK))
        .Then([&](QDialog& d) {
          focusAfterSecond = d.focusWidget();
          SetControlText(d, kCountEdit, QStringLiteral("7"));
          PressButton(d, IDOK);
        });
    QCOMPARE(dialog.DoModal(), IDOK);
    QVERIFY(script.Done());
    QCOMPARE(first.text, QStringLiteral("Please enter a number."));
    QCOMPARE(first.title, QStringLiteral("Scrivel"));
    QCOMPARE(first.icon, int(QMessageBox::Warning));
    QVERIFY(openAfterFirst);
    QCOMPARE(focusAfterFirst, FindDialogControl(&dialog, kValueEdit));
    QCOMPARE(selectedAfterFirst, QStringLiteral("12abc"));
    // 40000 is a whole number but exceeds the 16-bit limit of 32767, and it is refused with the
    // same message as text that is no integer.
    QCOMPARE(second.text, QStringLiteral("Please enter an integer."));
    QCOMPARE(focusAfterSecond, FindDialogControl(&dialog, kCountEdit));
    QCOMPARE(dialog.m_dValue, -1.5);
    QCOMPARE(dialog.m_nCount, std::int16_t{7});
  }

  // Qt Test calls this before the slot of the same name, then runs that slot once for each row.
  void waysOutAreCancel_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << QStringLiteral("button");
    QTest::newRow("Esc") << QStringLiteral("escape");
    QTest::newRow("close box") << QStringLiteral("close");
  }

  void waysOutAreCancel() {
    QFETCH(QString, how);
    ValuesDlg dialog;
    dialog.m_dValue = 3.0;
    ModalScript script;
    script.Then([&](QDialog& d) {
      // This text would fail the number check. Leaving with IDCANCEL and 3.0 intact therefore
      // shows that cancelling does not read the fields back.
      SetControlText(d, kValueEdit, QStringLiteral("not even checked"));
      if (how == QStringLiteral("button")) PressButton(d, IDCANCEL);
      // The key goes to the edit field, not the dialog, as it would when a user is typing.
      if (how == QStringLiteral("escape")) QTest::keyClick(FindDialogControl(&d, kValueEdit), Qt::Key_Escape);
      if (how == QStringLiteral("close")) d.close();
    });
    QCOMPARE(dialog.DoModal(), IDCANCEL);
    QVERIFY(script.Done());
    QCOMPARE(dialog.m_dValue, 3.0);
  }

  void controlsAreBoundToMembers() {
    ValuesDlg dialog;
    ModalScript script;
    script.Then([](QDialog& d) { PressButton(d, IDCANCEL); });
    dialog.DoModal();
    QCOMPARE(dialog.m_editValue, FindDialogControl(&dialog, kValueEdit));
    QCOMPARE(dialog.m_checkLog, FindDialogControl(&dialog, kLogCheck));
    QCOMPARE(dialog.m_grid.Widget(), FindDialogControl(&dialog, kGrid));
    // The dialog has already closed here, so this also shows that the grid stays usable for as
    // long as the dialog object lives.
    QVERIFY(dialog.m_grid.SetNumProperty("Rows", 7));
    QCOMPARE(dialog.m_grid.GetNumProperty("Rows"), 7L);
  }

  void otherButtonsAreCommandsOfTheDialog() {
    ValuesDlg dialog;
    ModalScript script;
    script.Then([](QDialog& d) {
      PressButton(d, kApplyButton);
      PressButton(d, kApplyButton);
      if (d.isVisible()) PressButton(d, IDCANCEL);
    });
    dialog.DoModal();
    QCOMPARE(dialog.applied, 2);
  }

  void dialogsAndMessageBoxesHaveTheDialogColours() {
    ValuesDlg dialog;
    ModalScript script;
    QColor dialogBackground, boxBackground, boxText;
    script.Then([&](QDialog& d) {
      dialogBackground = d.palette().color(QPalette::Window);
      // A bad number is the means of getting a message box: OK raises it, and the next step then
      // receives the box instead of the dialog.
      SetControlText(d, kValueEdit, QStringLiteral("x"));
      PressButton(d, IDOK);
    });
    script.Then([&](QDialog& box) {
      boxBackground = box.palette().color(QPalette::Window);
      boxText = box.palette().color(QPalette::WindowText);
      PressButton(box, IDOK);
    });
    // The failed exchange left the dialog open, so it still has to be closed for DoModal to
    // return.
    script.Then([](QDialog& d) { PressButton(d, IDCANCEL); });
    dialog.DoModal();
    QCOMPARE(dialogBackground, QColor(192, 192, 192));
    QCOMPARE(boxBackground, QColor(192, 192, 192));
    QCOMPARE(boxText, QColor(0, 0, 0));
  }

  void aCustomControlReportsItsEvents() {
    ValuesDlg dialog;
    ModalScript script;
    bool isGrid = false;
    script.Then([&](QDialog& d) {
      QWidget* grid = FindDialogControl(&d, kGrid);
      CVBControl control;
      // A second wrapper is attached to the same widget to prove it is a real grid. If attaching
      // fails, the property is not read.
      isGrid = control.Attach(grid) && control.GetNumProperty("Rows") >= 1;
      // A Qt scroll area receives mouse input on its viewport child, so the double click has to be
      // sent there. A widget without children gets it directly.
      QWidget* viewport = grid->findChildren<QWidget*>().isEmpty()
                              ? grid
                              : grid->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
      QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(5, 5));
      PressButton(d, IDCANCEL);
    });
    dialog.DoModal();
    QVERIFY(isGrid);
    QCOMPARE(dialog.events, std::vector<UINT>{AfxFindVBEvent("DBLCLICK")});
  }

  void aDialogWhoseControlCannotBeMadeIsNotShown() {
    ValuesDlg dialog(kMissingModuleTemplate);
    ModalScript script;
    // The result -1 is neither IDOK nor IDCANCEL, so a caller can tell a dialog that was never
    // created from one that was dismissed.
    QCOMPARE(dialog.DoModal(), -1);
    QVERIFY(script.shown.isEmpty());
  }

  void fileDialogsShowTheFiltersAndTheSystemTitle() {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("PLOT.BMP"));
    // The request demands an existing file, so an empty one is created before it is chosen.
    QFile(picture).open(QIODevice::WriteOnly);
    FileDialogRequest request;
    request.open = true;  // no title of its own
    // The stray blanks and the semicolon are deliberate. The expected list shows them trimmed,
    // "*.bmp;*.dib" separated by a blank, and "*.*" turned into "*".
    request.filters = {{"Bitmap files (*.BMP, *.DIB) ", " *.bmp;*.dib "},
                       {" PCX files (*.PCX) ", " *.pcx "},
                       {" All files (*.*) ", " *.*"}};
    request.fileMustExist = true;
    ModalScript script;
    QString title;
    QStringList filters;
    script.Then([&](QDialog& d) {
      auto& files = static_cast<QFileDialog&>(d);
      title = files.windowTitle();
      filters = files.nameFilters();
      ChooseFile(d, picture);
    });
    const std::optional<std::string> chosen = UserPrompt().AskFileName(request);
    QCOMPARE(title, QStringLiteral("Open"));
    QCOMPARE(filters,
             (QStringList{QStringLiteral("Bitmap files (*.BMP, *.DIB) (*.bmp *.dib)"),
                          QStringLiteral("PCX files (*.PCX) (*.pcx)"), QStringLiteral("All files (*.*) (*)")}));
    // If nothing was chosen, the empty fallback makes this comparison fail instead of reading an
    // absent value.
    QCOMPARE(QString::fromStdString(chosen.value_or("")), picture);
  }

  void modelessDialogsDoNotWait() {
    auto* dialog = new ValuesDlg;
    ModalScript script;  // nothing may ask for it
    QVERIFY(dialog->Create(nullptr));
    QVERIFY(dialog->isVisible());
    // Nothing was typed, so the "0" comes from m_dValue, which shows that Create runs the exchange
    // that fills the fields.
    QCOMPARE(Text(*dialog, kValueEdit), QStringLiteral("0"));
    dialog->DestroyWindow();
    QVERIFY(!dialog->isVisible());
    QVERIFY(dialog->destroyed);
    QVERIFY(script.shown.isEmpty());
    delete dialog;
  }
};

QTEST_MAIN(DialogTest)
#include "dialog_test.moc"
