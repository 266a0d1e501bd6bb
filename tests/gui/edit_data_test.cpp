// Edit > Data through the real dialogs: the grid filled from the table, Edit Value and a double
// click with the Change Data dialog, Delete Row, Clear All, Copy to the clipboard, OK rebuilding
// the table and Cancel leaving it, and the grid's own keys and scroll-bar arrows.

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <vector>

#include "app/qt/main_frame.h"
#include "datagrid/data_table.h"
#include "datagrid/qt/edit_data_dlg.h"
#include "document/calibration_file.h"
#include "document/lumbra_doc.h"
#include "platform/qt/controls.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"

namespace {

// qFatal ends the whole test run, so a script step that meets another dialog, such as a message
// box, stops with that dialog's title in the log and the cast's null result is never dereferenced.
// The reference is good while the dialog is open.
CEditDataDlg& EditData(QDialog& dialog) {
  auto* editData = dynamic_cast<CEditDataDlg*>(&dialog);
  if (editData == nullptr) qFatal("expected the Edit Data dialog, got \"%s\"", qPrintable(dialog.windowTitle()));
  return *editData;
}

// The result is null when the control is no scroll area, and callers use it without a check. Key
// events go to this widget itself, mouse events to its viewport.
QAbstractScrollArea* GridWidget(CEditDataDlg& dialog) {
  return qobject_cast<QAbstractScrollArea*>(dialog.GetDlgItem(IDC_DATA));
}

// The text of a cell, leaving the current cell where it was.
QString CellOf(CEditDataDlg& dialog, long row, long col) {
  CDataGrid& grid = dialog.m_grid;
  // Row and Col are read before GetCellText and put back after it. Tests mix reading cells with
  // Edit Value, which works on the current cell, so a moved cell here would make the next edit
  // land elsewhere.
  const long currentRow = grid.GetNumProperty("Row");
  const long currentCol = grid.GetNumProperty("Col");
  const std::string text = GetCellText(grid, row, col);
  SetCurrentCell(grid, currentRow, currentCol);
  return QString::fromStdString(text);
}

// The empty rows at the end are included as empty strings, so the list is as long as the grid's
// Rows and a comparison checks the row count too.
QStringList ColumnOf(CEditDataDlg& dialog, long col) {
  QStringList cells;
  for (long r = 0; r < dialog.m_grid.GetNumProperty("Rows"); ++r) cells << CellOf(dialog, r, col);
  return cells;
}

// The middle of a cell that is in view, in the grid's viewport.
QPoint CellCentre(CEditDataDlg& dialog, long row, long col) {
  CDataGrid& grid = dialog.m_grid;
  QWidget* viewport = GridWidget(dialog)->viewport();
  // Row heights come in 1/1440 inch and are turned into pixels with the viewport's own resolution:
  // at 96 dots per inch a height of 240 gives 240 * 96 / 1440 = 16 pixels. Each row is cut to
  // whole pixels before the heights are added up.
  auto pixelsY = [&](long r) {
    return static_cast<int>(grid.GetNumProperty("RowHeight", static_cast<int>(r)) * viewport->logicalDpiY() / 1440);
  };
  auto pixelsX = [&](long c) {
    return static_cast<int>(grid.GetNumProperty("ColWidth", static_cast<int>(c)) * viewport->logicalDpiX() / 1440);
  };
  int y = 0;
  // The sum starts at the first row in view, so the row must not lie above TopRow; for one that
  // does, the loop adds nothing and the point falls in the top row instead. With TopRow 0 and rows
  // of 16 pixels, row 2 gives 32 + 8 = 40. The columns work the same way from LeftCol.
  for (long r = grid.GetNumProperty("TopRow"); r < row; ++r) y += pixelsY(r);
  int x = 0;
  for (long c = grid.GetNumProperty("LeftCol"); c < col; ++c) x += pixelsX(c);
  return QPoint(x + pixelsX(col) / 2, y + pixelsY(row) / 2);
}

// The point is worked out afresh for each click, so it follows a view that has scrolled since. A
// plain click followed by one with ShiftModifier selects a block: (2, 0) and then (4, 1) gives
// rows 2 to 4.
void ClickCell(CEditDataDlg& dialog, long row, long col, Qt::KeyboardModifiers modifiers = {}) {
  QTest::mouseClick(GridWidget(dialog)->viewport(), Qt::LeftButton, modifiers, CellCentre(dialog, row, col));
}

// Selects the cell and changes it through Edit Value and the Change Data dialog, as a user types.
void ChangeCell(ModalScript& script, CEditDataDlg& dialog, long row, long col, const QString& value) {
  ClickCell(dialog, row, col);
  // The step has to be queued before the button is pressed. PressButton opens Change Data and
  // comes back once that dialog has closed, so a step queued after it would come too late to type
  // anything.
  script.Then(TypeAndPress({{IDC_NEW_VALUE, value}}, IDOK));
  PressButton(dialog, IDC_EDIT_VALUE);
}

// Copying into a std::vector gives the tests operator==, which compares the doubles exactly. That
// is what tells a kept 12.4999996 from a 12.5 read back from the cell.
std::vector<double> ValuesOf(const CDoubleArray& array) {
  std::vector<double> values;
  for (int i = 0; i < array.GetSize(); ++i) values.push_back(array.GetValue(i));
  return values;
}

std::vector<CPoint> PositionsOf(const CLumbraDoc& doc) {
  std::vector<CPoint> positions;
  for (int i = 0; i < doc.m_pixelPositions.GetSize(); ++i) positions.push_back(doc.m_pixelPositions.GetAt(i));
  return positions;
}

// Plot (x, y) is pixel (x, 200 - y): the origin at (0, 200), both limits 100 pixels away at 100.
void Calibrate(CLumbraDoc& doc) {
  ApplyCalibration(doc, {CPoint(0, 200), CPoint(100, 200), CPoint(0, 100), 0, 0, 100, 100});
}

// Points (i, 10 i) for i = 0 .. count - 1.
void AddNumberedPoints(CLumbraDoc& doc, int count) {
  for (int i = 0; i < count; ++i) AddPoints(doc, {{i, 10.0 * i}});
  // A count other than zero lets a test see whether OK resets it (10 becomes 0 after Delete Row)
  // or Cancel leaves it alone. The count must fit in 16 bits.
  doc.m_nLastAdded = static_cast<std::int16_t>(count);
}

// The clipboard may hold no data or data without text; both give an empty string, so a Copy that
// put nothing there fails the comparison and does not crash the test.
QString ClipboardText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText() ? data->text() : QString();
}

// A snapshot for telling whether the document changed at all. The modified flag and the last-added
// count are part of it, so a dialog that put back the same numbers but touched either of these
// would still count as a change.
struct DocumentState {
  std::vector<double> x, y;
  std::vector<CPoint> positions;
  BOOL modified;
  int lastAdded;
  bool operator==(const DocumentState&) const = default;
};

DocumentState StateOf(const CLumbraDoc& doc) {
  // The values fill the members in the order they are declared. x and y have the same type, so the
  // compiler would not notice if the two were swapped.
  return {ValuesOf(doc.m_xValues), ValuesOf(doc.m_yValues), PositionsOf(doc), doc.IsModified(), doc.m_nLastAdded};
}

}  // namespace

// Each test starts its own program, fills the document and queues steps in a ModalScript before it
// triggers Edit > Data. The dialog is modal, so the steps run inside Trigger, and the checks on
// the document come after Trigger has returned. Steps capture the test's locals by reference,
// which works because those locals outlive the Trigger call.
class EditDataTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once before the first test. The test mode sends QStandardPaths to separate
  // locations, so the programs started here leave the user's own settings folders alone.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void theDialogShowsEveryPointAndFiveEmptyRows() {
    StartedProgram program;
    QVERIFY(program.started());
    AddPoints(program.document(), {{1.23456789, 2.5e-7}, {1e6, -3}});
    QVERIFY(program.IsEnabled(ID_EDIT_DATA));
    ModalScript script;
    // A failed QCOMPARE returns from the lambda and not from the test. The flag is set after the
    // step's last check, so it shows the test that the step was run and got through all of them.
    bool checked = false;
    script.Then([&](QDialog& dialog) {
      CEditDataDlg& editData = EditData(dialog);
      QCOMPARE(editData.windowTitle(), QStringLiteral("Edit Data"));
      // Two points and the five empty rows.
      QCOMPARE(editData.m_grid.GetNumProperty("Rows"), 7L);
      QCOMPARE(editData.m_grid.GetNumProperty("Cols"), 2L);
      // Six significant digits with a three-digit exponent: 1.23456789 is cut to 1.23457, and 1e6,
      // which would need seven digits, turns into 1e+006.
      QCOMPARE(ColumnOf(editData, 0), (QStringList{"1.23457", "1e+006", "", "", "", "", ""}));
      QCOMPARE(ColumnOf(editData, 1), (QStringList{"2.5e-007", "-3", "", "", "", "", ""}));
      // The expected width is worked out from the grid's actual width and resolution, so the check
      // holds on any screen. The test for more than zero keeps two zero widths from passing as
      // equal.
      const long width = DataColumnWidth(editData.m_grid.GetNumProperty("Width"), GridWidget(editData)->logicalDpiX());
      QVERIFY(width > 0);
      QCOMPARE(editData.m_grid.GetNumProperty("ColWidth", 0), width);
      QCOMPARE(editData.m_grid.GetNumProperty("ColWidth", 1), width);
      QCOMPARE(editData.m_grid.GetNumProperty("Row"), 0L);
      QCOMPARE(editData.m_grid.GetNumProperty("Col"), 0L);
      QCOMPARE(editData.focusWidget(), editData.GetDlgItem(IDOK));
      QStringList buttons;
      for (int id : {IDOK, IDCANCEL, IDC_EDIT_VALUE, IDC_DELETE_ROW, IDC_CLEAR_ALL, IDC_COPY}) {
        buttons << editData.GetDlgItemAs<QPushButton>(id)->text();
      }
      QCOMPARE(buttons, (QStringList{"OK", "Cancel", "&Edit Value", "&Delete Row", "C&lear All", "&Copy"}));
      checked = true;
      PressButton(dialog, IDCANCEL);
    });
    program.Trigger(ID_EDIT_DATA);
    QVERIFY(checked);
    QVERIFY(script.unexpected.isEmpty());
  }

  // The cells show six digits; OK keeps the numbers of every cell nobody edited, and an edited
  // cell takes the value as it was entered.
  void okKeepsTheNumbersOfTheCellsNobodyEdited() {
    StartedProgram program;
    CLumbraDoc& doc = program.document();
    Calibrate(doc);
    AddPoints(doc, {{12.4999996, 45.4999999}, {98.7654321, 0.123456789}, {1.0 / 3, 2.0 / 3}});
    // The pixel positions have to follow from the calibration before they are copied, since the
    // copy is what the marker is compared with after OK.
    doc.RebuildPixelPositions();
    const std::vector<CPoint> positionsBefore = PositionsOf(doc);
    // Cleared as the last step of the setup, so that the TRUE expected at the end can only come
    // from the dialog.
    doc.SetModifiedFlag(FALSE);
    ModalScript script;
    script.Then([&](QDialog& dialog) {
      CEditDataDlg& editData = EditData(dialog);
      QCOMPARE(CellOf(editData, 0, 0), QStringLiteral("12.5"));
      // The first row moves up over the deleted second one, its numbers with it.
      editData.m_grid.SetNumProperty("SelStartRow", 1);
      editData.m_grid.SetNumProperty("SelEndRow", 1);
      PressButton(editData, IDC_DELETE_ROW);
      ChangeCell(script, editData, 1, 1, QStringLiteral("0.1234567891"));
      PressButton(dialog, IDOK);
    });
    program.Trigger(ID_EDIT_DATA);
    QCOMPARE(script.shown, (QStringList{"Edit Data", "Change Data"}));
    QVERIFY(script.Done());
    // The x of the moved row must still be exactly 1/3. Its cell shows 0.333333, so a table
    // rebuilt from the cell texts would fail here, as would one that left the numbers behind in
    // their old rows.
    QCOMPARE(ValuesOf(doc.m_xValues), (std::vector<double>{12.4999996, 1.0 / 3}));
    QCOMPARE(ValuesOf(doc.m_yValues), (std::vector<double>{45.4999999, 0.1234567891}));
    // The untouched first point's marker stays where its own numbers put it (the rounded 12.5,
    // 45.5 would move it to 13, 154).
    QCOMPARE(PositionsOf(doc).front(), positionsBefore.front());
    QCOMPARE(doc.IsModified(), TRUE);
  }

  void okWithoutChangesLeavesTheTableAsItWas() {
    StartedProgram program;
    CLumbraDoc& doc = program.document();
    Calibrate(doc);
    AddPoints(doc, {{12.4999996, 45.4999999}, {98.7654321, 0.123456789}});
    doc.RebuildPixelPositions();
    doc.SetModifiedFlag(FALSE);
    // Taken after the flag is cleared, so the comparison also proves that OK without an edit does
    // not mark the document as modified.
    const DocumentState before = StateOf(doc);
    ModalScript script;
    script.Then([](QDialog& dialog) { PressButton(dialog, IDOK); });
    program.Trigger(ID_EDIT_DATA);
    QCOMPARE(script.shown, QStringList{"Edit Data"});
    QVERIFY(StateOf(doc) == before);
  }

  void theFiveEmptyRowsTakeNewPoints() {
    StartedProgram program;
    CLumbraDoc& doc = program.document();
    Calibrate(doc);
    AddPoints(doc, {{1, 2}});
    ModalScript script;
    QString oldValueShown;
    QString newValueShown;
    script.Then([&](QDialog& dialog) {
      CEditDataDlg& editData = EditData(dialog);
      // One point and five empty rows make rows 0 to 5. The edits leave row 4 empty and fill row
      // 5, so the test also covers a gap in the middle and the very last row.
      ChangeCell(script, editData, 1, 0, QStringLiteral("5"));
      ChangeCell(script, editData, 1, 1, QStringLiteral("6"));
      ChangeCell(script, editData, 2, 0, QStringLiteral("7"));  // y left empty: 0
      ChangeCell(script, editData, 3, 1, QStringLiteral("9"));  // no x: dropped
      ChangeCell(script, editData, 5, 0, QStringLiteral("-1.5e3"));
      // An empty cell offers 0 as its old value.
      ClickCell(editData, 5, 1);
      script.Then([&](QDialog& change) {
        oldValueShown = qobject_cast<QLabel*>(FindDialogControl(&change, IDC_OLD_VALUE))->text();
        newValueShown = qobject_cast<QLineEdit*>(FindDialogControl(&change, IDC_NEW_VALUE))->text();
        SetControlText(change, IDC_NEW_VALUE, QStringLiteral("11"));
        PressButton(change, IDOK);
      });
      PressButton(editData, IDC_EDIT_VALUE);
      QCOMPARE(ColumnOf(editData, 0), (QStringList{"1", "5", "7", "", "", "-1500"}));
      QCOMPARE(ColumnOf(editData, 1), (QStringList{"2", "6", "", "9", "", "11"}));
      PressButton(dialog, IDOK);
    });
    program.Trigger(ID_EDIT_DATA);
    QVERIFY(script.unexpected.isEmpty());
    QVERIFY(script.Done());
    QCOMPARE(oldValueShown, QStringLiteral("0"));
    QCOMPARE(newValueShown, QStringLiteral("0"));
    // Row 2 has an x and no y and becomes (7, 0); row 3 has a y and no x and is left out, as is
    // the empty row 4. The remaining rows close up in their order.
    QCOMPARE(ValuesOf(doc.m_xValues), (std::vector<double>{1, 5, 7, -1500}));
    QCOMPARE(ValuesOf(doc.m_yValues), (std::vector<double>{2, 6, 0, 11}));
    QCOMPARE(PositionsOf(doc).size(), std::size_t(4));
    // The new point (5, 6) gets its marker from the calibration: x is 5 and y is 200 - 6 = 194.
    QCOMPARE(PositionsOf(doc)[1], CPoint(5, 194));
    QCOMPARE(doc.IsModified(), TRUE);
    // What Undo would remove is no longer the last click's.
    QCOMPARE(int(doc.m_nLastAdded), 0);
    QVERIFY(!program.IsEnabled(ID_EDIT_UNDO));
  }

  void aRowWithAnEmptyXCellIsDropped() {
    StartedProgram program;
    CLumbraDoc& doc = program.document();
    AddPoints(doc, {{1, 2}, {3, 4}, {5, 6}});
    ModalScript script;
    script.Then([&](QDialog& dialog) {
      CEditDataDlg& editData = EditData(dialog);
      // Writes to the grid directly, without Change Data, to get an empty cell. The y of 4 stays
      // in the row, which shows that a missing x alone is enough to drop the point.
      SetCellText(editData.m_grid, 1, 0, "");
      PressButton(dialog, IDOK);
    });
    program.Trigger(ID_EDIT_DATA);
    QCOMPARE(ValuesOf(doc.m_xValues), (std::vector<double>{1, 5}));
    QCOMPARE(ValuesOf(doc.m_yValues), (std::vector<double>{2, 6}));
    QCOMPARE(doc.m_pixelPositions.GetSize(), 2);
  }

  void deleteRowRemovesRowsTwoToFourOfTen() {
    StartedProgram program;
    CLumbraDoc& doc = program.document();
    AddNumberedPoints(doc, 10);
    ModalScript script;
    script.Then([&](QDialog& dialog) {
      CEditDataDlg& editData = EditData(dialog);
      ClickCell(editData, 2, 0);
      ClickCell(editData, 4, 1, Qt::ShiftModifier);
      QCOMPARE(editData.m_grid.GetNumProperty("SelStartRow"), 2L);
      QCOMPARE(editData.m_grid.GetNumProperty("SelEndRow"), 4L);
      PressButton(dialog, IDC_DELETE_ROW);
      // Ten points and five empty rows made 15, and the count stays 15 after three rows are
      // deleted: seven rows with numbers and now eight empty ones.
      QCOMPARE(editData.m_grid.GetNumProperty("Rows"), 15L);
      QCOMPARE(ColumnOf(editData, 0), (QStringList{"0", "1", "5", "6", "7", "8", "9", "", "", "", "", "", "", "", ""}));
      QCOMPARE(ColumnOf(editData, 1).mid(0, 8), (QStringList{"0", "10", "50", "60", "70", "80", "90", ""}));
      // The current cell ends up in the first of the deleted rows, which now holds the point that
      // followed them, 5.
      QCOMPARE(editData.m_grid.GetNumProperty("Row"), 2L);
      QCOMPARE(editData.m_grid.GetNumProperty("Col"), 0L);
      PressButton(dialog, IDOK);
    });
    program.Trigger(ID_EDIT_DATA);
    QCOMPARE(ValuesOf(doc.m_xValues), (std::vector<double>{0, 1, 5, 6, 7, 8, 9}));
    QCOMPARE(ValuesOf(doc.m_yValues), (std::vector<double>{0, 10, 50, 60, 70, 80, 90}));
    QCOMPARE(doc.IsModified(), TRUE);
    QCOMPARE(int(doc.m_nLastAdded), 0);
  }

  // Qt Test pairs this with clearAllAsksFirst by the _data suffix and runs that test once for each
  // row, with a new program each time.
  void clearAllAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("pointsAfter");
    QTest::newRow("Yes empties the table") << int(IDYES) << 0;
    QTest::newRow("No keeps it") << int(IDNO) << 3;
  }
  void clearAllAsksFirst() {
    QFETCH(int, answer);
    QFETCH(int, pointsAfter);
    StartedProgram program;
    CLumbraDoc& doc = program.document();
    AddNumberedPoints(doc, 3);
    ShownMessage question;
    ModalScript script;
    QStringList cellsAfter;
    script.Then([&](QDialog& dialog) {
      CEditDataDlg& editData = EditData(dialog);
      script.Then(AnswerMessage(&question, answer));
      PressButton(dialog, IDC_CLEAR_ALL);
      // Three points and five empty rows, whichever answer was given: Yes empties the cells but
      // keeps the rows.
      QCOMPARE(editData.m_grid.GetNumProperty("Rows"), 8L);
      cellsAfter = ColumnOf(editData, 0) + ColumnOf(editData, 1);
      PressButton(dialog, IDOK);
    });
    program.Trigger(ID_EDIT_DATA);
    QCOMPARE(question.text, QStringLiteral("Are you sure that you want to delete all digitized points?"));
    QCOMPARE(question.title, QStringLiteral("Scrivel"));
    QCOMPARE(question.answers, (QList<int>{IDYES, IDNO}));
    QCOMPARE(doc.GetPointCount(), pointsAfter);
    // Eight rows of two columns are 16 cells. After Yes all are empty; after No the three points
    // fill 6 and leave 10. A null QString equals an empty one, so count finds both.
    QCOMPARE(cellsAfter.count(QString()), pointsAfter == 0 ? 16 : 10);
    // An emptied table has nothing left to save; a kept one is as it was.
    QCOMPARE(doc.IsModified(), pointsAfter != 0 ? TRUE : FALSE);
  }

  void copyPutsTheSelectionOnTheClipboardAsText() {
    StartedProgram program;
    AddPoints(program.document(), {{1.5, 2}, {3, 4.25}, {-5, 1e-9}});
    // Emptied first, so that text left from an earlier copy cannot pass for the result.
    QGuiApplication::clipboard()->clear();
    ModalScript script;
    QString block;
    QString oneCell;
    QString intoTheEmptyRows;
    script.Then([&](QDialog& dialog) {
      CEditDataDlg& editData = EditData(dialog);
      ClickCell(editData, 1, 0);
      ClickCell(editData, 2, 1, Qt::ShiftModifier);
      PressButton(dialog, IDC_COPY);
      block = ClipboardText();
      // The current cell is where it was.
      QCOMPARE(editData.m_grid.GetNumProperty("Row"), 1L);
      QCOMPARE(editData.m_grid.GetNumProperty("Col"), 0L);
      ClickCell(editData, 0, 1);
      PressButton(dialog, IDC_COPY);
      oneCell = ClipboardText();
      ClickCell(editData, 2, 0);
      ClickCell(editData, 3, 1, Qt::ShiftModifier);
      PressButton(dialog, IDC_COPY);
      intoTheEmptyRows = ClipboardText();
      PressButton(dialog, IDCANCEL);
    });
    program.Trigger(ID_EDIT_DATA);
    // Cells of a row are joined by three spaces, and each row ends with a line break, the last one
    // too. The numbers are written as the cells show them, 1e-9 as 1e-009.
    QCOMPARE(block, QStringLiteral("3   4.25\r\n-5   1e-009\r\n"));
    QCOMPARE(oneCell, QStringLiteral("2\r\n"));
    // Row 3 is the first empty row. It is not skipped but gives a line with nothing except the
    // three spaces between its two empty cells.
    QCOMPARE(intoTheEmptyRows, QStringLiteral("-5   1e-009\r\n   \r\n"));
  }

  void cancelLeavesTheDocumentUntouched() {
    StartedProgram program;
    CLumbraDoc& doc = program.document();
    Calibrate(doc);
    AddNumberedPoints(doc, 4);
    doc.RebuildPixelPositions();
    doc.SetModifiedFlag(FALSE);
    const DocumentState before = StateOf(doc);
    ModalScript script;
    script.Then([&](QDialog& dialog) {
      CEditDataDlg& editData = EditData(dialog);
      // An edit, a deleted row and Clear All follow one another in the same dialog, so Cancel has
      // to discard all three kinds of change. The document may not be touched before OK.
      ChangeCell(script, editData, 0, 0, QStringLiteral("42"));
      ClickCell(editData, 1, 0);
      PressButton(dialog, IDC_DELETE_ROW);
      script.Then(AnswerMessage(nullptr, IDYES));
      PressButton(dialog, IDC_CLEAR_ALL);
      PressButton(dialog, IDCANCEL);
    });
    program.Trigger(ID_EDIT_DATA);
    QVERIFY(script.Done());
    QVERIFY(StateOf(doc) == before);
  }

  void aDoubleClickEditsTheCell() {
    StartedProgram program;
    AddPoints(program.document(), {{1, 2}, {3, 4}});
    ModalScript script;
    QString oldValue;
    script.Then([&](QDialog& dialog) {
      CEditDataDlg& editData = EditData(dialog);
      script.Then([&](QDialog& change) {
        QCOMPARE(change.windowTitle(), QStringLiteral("Change Data"));
        oldValue = qobject_cast<QLabel*>(FindDialogControl(&change, IDC_OLD_VALUE))->text();
        SetControlText(change, IDC_NEW_VALUE, QStringLiteral("0.333333333"));
        PressButton(change, IDOK);
      });
      // The grid gets the focus first. Otherwise the focus could have been on OK all along, and
      // the later check would not show that the double click's edit moves it there.
      GridWidget(editData)->setFocus();
      QTest::mouseDClick(GridWidget(editData)->viewport(), Qt::LeftButton, {}, CellCentre(editData, 1, 1));
      QCOMPARE(CellOf(editData, 1, 1), QStringLiteral("0.333333"));
      QCOMPARE(editData.focusWidget(), editData.GetDlgItem(IDOK));
      PressButton(dialog, IDOK);
    });
    program.Trigger(ID_EDIT_DATA);
    QCOMPARE(script.shown, (QStringList{"Edit Data", "Change Data"}));
    QCOMPARE(oldValue, QStringLiteral("4"));
    // The cell shows six digits of the entry; the table takes all of it.
    QCOMPARE(ValuesOf(program.document().m_yValues), (std::vector<double>{2, 0.333333333}));
  }

  void changeDataRefusesTextThatIsNoNumber() {
    StartedProgram program;
    AddPoints(program.document(), {{1, 2}});
    ModalScript script;
    ShownMessage refusal;
    script.Then([&](QDialog& dialog) {
      CEditDataDlg& editData = EditData(dialog);
      // The steps are queued in the order the windows need them: the text that is refused, the
      // message about it, and then a number in Change Data. No cell was clicked, so Edit Value
      // works on the cell the dialog opens with, row 0 and column 0.
      script.Then(TypeAndPress({{IDC_NEW_VALUE, QStringLiteral("abc")}}, IDOK))
          .Then(AnswerMessage(&refusal, IDOK))
          .Then(TypeAndPress({{IDC_NEW_VALUE, QStringLiteral("8")}}, IDOK));
      PressButton(dialog, IDC_EDIT_VALUE);
      QCOMPARE(CellOf(editData, 0, 0), QStringLiteral("8"));
      // Cancel in Change Data keeps the cell.
      script.Then(TypeAndPress({{IDC_NEW_VALUE, QStringLiteral("9")}}, IDCANCEL));
      PressButton(dialog, IDC_EDIT_VALUE);
      QCOMPARE(CellOf(editData, 0, 0), QStringLiteral("8"));
      PressButton(dialog, IDOK);
    });
    program.Trigger(ID_EDIT_DATA);
    QCOMPARE(refusal.text, QStringLiteral("Please enter a number."));
    QVERIFY(script.Done());
    QCOMPARE(ValuesOf(program.document().m_xValues), std::vector<double>{8});
  }

  void theGridScrollsByOneRowAtTheEdgeOfTheView() {
    StartedProgram program;
    AddNumberedPoints(program.document(), 40);
    ModalScript script;
    script.Then([&](QDialog& dialog) {
      CEditDataDlg& editData = EditData(dialog);
      CDataGrid& grid = editData.m_grid;
      QAbstractScrollArea* widget = GridWidget(editData);
      widget->setFocus();
      // Down inside the view is the control's own move; at the edge the view follows by one row.
      long presses = 0;
      // The number of rows in view depends on fonts and screen, so the loop looks for the edge
      // instead of assuming it. The limit of 40 presses ends it if the view never scrolls.
      while (grid.GetNumProperty("TopRow") == 0 && presses < 40) {
        QTest::keyClick(widget, Qt::Key_Down);
        ++presses;
        QCOMPARE(grid.GetNumProperty("Row"), presses);
      }
      QCOMPARE(grid.GetNumProperty("TopRow"), 1L);
      // Keeps presses - 2 above zero for the check below, and rules out a view so low that it
      // scrolls almost at once.
      QVERIFY(presses > 2);
      QVERIFY(grid.NextRowNeedsScroll(presses - 1) != FALSE);
      QVERIFY(grid.NextRowNeedsScroll(presses - 2) == FALSE);
      QCOMPARE(grid.GetNumProperty("SelStartRow"), presses);
      QCOMPARE(grid.GetNumProperty("SelEndRow"), presses);

      // Shift with Down extends the selection the control's way, the current cell staying put.
      QTest::keyPress(widget, Qt::Key_Shift);
      QVERIFY(grid.m_bShiftDown);
      QTest::keyClick(widget, Qt::Key_Down, Qt::ShiftModifier);
      QTest::keyClick(widget, Qt::Key_Down, Qt::ShiftModifier);
      QTest::keyRelease(widget, Qt::Key_Shift);
      QVERIFY(!grid.m_bShiftDown);
      QCOMPARE(grid.GetNumProperty("Row"), presses);
      QCOMPARE(grid.GetNumProperty("SelEndRow"), presses + 2);

      // Page Down keeps the distance from the top row.
      const long distance = grid.GetNumProperty("Row") - grid.GetNumProperty("TopRow");
      QTest::keyClick(widget, Qt::Key_PageDown);
      QVERIFY(grid.GetNumProperty("TopRow") > 1);
      QCOMPARE(grid.GetNumProperty("Row") - grid.GetNumProperty("TopRow"), distance);
      QCOMPARE(grid.GetNumProperty("SelStartRow"), grid.GetNumProperty("Row"));
      QCOMPARE(grid.GetNumProperty("SelEndRow"), grid.GetNumProperty("Row"));

      // The scroll bar's arrow moves the view by exactly one row, and not past the last row.
      QScrollBar* bar = widget->verticalScrollBar();
      const long top = grid.GetNumProperty("TopRow");
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      QCOMPARE(grid.GetNumProperty("TopRow"), top + 1);
      // Forty points and five empty rows are rows 0 to 44, so 44 is the last row that can be on
      // top. The arrow down must leave it there, and the arrow up must go to 43 at once.
      grid.SetNumProperty("TopRow", 44);
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      QCOMPARE(grid.GetNumProperty("TopRow"), 44L);
      bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
      QCOMPARE(grid.GetNumProperty("TopRow"), 43L);
      PressButton(dialog, IDCANCEL);
    });
    program.Trigger(ID_EDIT_DATA);
    QVERIFY(script.unexpected.isEmpty());
  }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(EditDataTest)
#include "edit_data_test.moc"
