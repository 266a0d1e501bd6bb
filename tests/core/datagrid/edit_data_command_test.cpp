// The Edit > Data command of the document, with the dialog replaced by a scripted editor: what
// OK and Cancel do to the table, the markers' positions, the modified mark and the undo count.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document/calibration_file.h"
#include "document/lumbra_doc.h"
#include "resources/resource.h"
#include "tests/support/scripted_prompt.h"

namespace {

// Keeps the hint of each update in order, so an empty list proves that the document did not notify
// its views.
class RecordingView : public CView {
 public:
  void OnUpdate(CView*, LPARAM lHint, void*) override { hints.push_back(lHint); }
  std::vector<LPARAM> hints;
};

// The editor for one test: `edit` changes the lists as the user's OK would; `confirm` FALSE is
// a Cancel after that editing (which a real dialog never lets reach the lists).
class ScriptedEditor : public ScriptedPrompt {
 public:
  // The callback captures `this` to count its runs, so the editor must stay alive and in place
  // while the command runs. With `confirm` FALSE the edit is skipped, and just the count shows
  // that the editor was opened.
  ScriptedEditor(BOOL confirm, std::function<void(CDoubleArray&, CDoubleArray&)> edit) {
    dataTable = [this, confirm, edit](CDoubleArray* pX, CDoubleArray* pY) {
      ++runs;
      if (confirm && edit) edit(*pX, *pY);
      return confirm;
    };
  }
  int runs = 0;
};

// Calibrated 1:1 with the origin at the picture's bottom-left corner of 100 pixels: plot (x, y)
// is pixel (x, 100 - y).
void Calibrate(CLumbraDoc& doc) {
  ApplyCalibration(doc, {CPoint(0, 100), CPoint(100, 100), CPoint(0, 0), 0, 0, 100, 100});
}

// Each point gets the position (-1, -1), which a position computed from the test values would not
// match, so a test can tell whether the markers were recalculated. The undo count covers all the
// points added here.
void AddPoints(CLumbraDoc& doc, std::initializer_list<std::pair<double, double>> points) {
  for (const auto& [x, y] : points) {
    doc.m_xValues.AddValue(x);
    doc.m_yValues.AddValue(y);
    doc.m_pixelPositions.Add(CPoint(-1, -1));
  }
  doc.m_nLastAdded = static_cast<std::int16_t>(points.size());
}

std::vector<CPoint> Positions(const CLumbraDoc& doc) {
  std::vector<CPoint> positions;
  for (int i = 0; i < doc.m_pixelPositions.GetSize(); ++i) positions.push_back(doc.m_pixelPositions.GetAt(i));
  return positions;
}

std::vector<double> Values(const CDoubleArray& array) {
  std::vector<double> values;
  for (int i = 0; i < array.GetSize(); ++i) values.push_back(array.GetValue(i));
  return values;
}

// Sends the command through the document's own routing in run mode, so the link from the command
// ID to its handler is tested too.
void RunEditData(CLumbraDoc& doc) {
  CCmdUI run(ID_EDIT_DATA, CommandMode::kRun);
  doc.OnCmdMsg(ID_EDIT_DATA, &run);
}

// The CCmdUI is made without kRun, so this asks for the command's state; a new document with no
// points must already enable it.
TEST(EditDataCommand, IsAlwaysAvailable) {
  CLumbraDoc doc;
  CCmdUI ui(ID_EDIT_DATA);
  EXPECT_TRUE(doc.OnCmdMsg(ID_EDIT_DATA, &ui));
  EXPECT_TRUE(ui.m_bEnabled);
}

// The positions must still be (-1, -1): Cancel does not even recalculate the markers. The undo
// count of 2 also survives, so the last points can still be undone.
TEST(EditDataCommand, CancelLeavesTheDocumentAsItWas) {
  CLumbraDoc doc;
  RecordingView view;
  doc.AddView(&view);
  AddPoints(doc, {{10, 20}, {30, 40}});
  ScriptedEditor editor(FALSE, [](CDoubleArray& x, CDoubleArray&) { x.DeleteAll(); });
  RunEditData(doc);
  EXPECT_EQ(editor.runs, 1);
  EXPECT_EQ(Values(doc.m_xValues), (std::vector<double>{10, 30}));
  EXPECT_EQ(Positions(doc), (std::vector<CPoint>{CPoint(-1, -1), CPoint(-1, -1)}));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.m_nLastAdded, 2);
  EXPECT_TRUE(view.hints.empty());
  doc.RemoveView(&view);
}

// Three points are replaced by two, so the position list must shrink as well. With the 1:1
// calibration, (10, 25) goes to pixel (10, 100 - 25) = (10, 75) and (70, 80) to (70, 20). The
// views get a single repaint hint.
TEST(EditDataCommand, OkMovesTheMarkersToTheNewValuesAndRepaints) {
  CLumbraDoc doc;
  RecordingView view;
  doc.AddView(&view);
  Calibrate(doc);
  AddPoints(doc, {{10, 20}, {30, 40}, {50, 60}});
  ScriptedEditor editor(TRUE, [](CDoubleArray& x, CDoubleArray& y) {
    x.DeleteAll();
    y.DeleteAll();
    for (auto [vx, vy] : {std::pair{10.0, 25.0}, std::pair{70.0, 80.0}}) {
      x.AddValue(vx);
      y.AddValue(vy);
    }
  });
  RunEditData(doc);
  EXPECT_EQ(Positions(doc), (std::vector<CPoint>{CPoint(10, 75), CPoint(70, 20)}));
  EXPECT_EQ(view.hints, (std::vector<LPARAM>{HINT_REPAINT}));
  doc.RemoveView(&view);
}

// Every case starts with two points and an undo count of 2, so a `lastAddedAfter` of 2 means the
// undo was kept and 0 that it was ended.
struct OutcomeCase {
  const char* name;
  std::function<void(CDoubleArray&, CDoubleArray&)> edit;
  BOOL modifiedBefore;
  BOOL modifiedAfter;
  int lastAddedAfter;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class EditDataOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(EditDataOutcomeTest, MarksAChangedTableAndEndsItsUndo) {
  const OutcomeCase& c = GetParam();
  CLumbraDoc doc;
  Calibrate(doc);
  AddPoints(doc, {{1.23456789, 2}, {3, 4}});
  doc.SetModifiedFlag(c.modifiedBefore);
  ScriptedEditor editor(TRUE, c.edit);
  RunEditData(doc);
  EXPECT_EQ(doc.IsModified(), c.modifiedAfter);
  EXPECT_EQ(doc.m_nLastAdded, c.lastAddedAfter);
  // Values and positions are parallel lists, so there must be one position per point after points
  // were added, dropped or all removed.
  EXPECT_EQ(doc.m_pixelPositions.GetSize(), doc.GetPointCount());
}

// Puts back 1.23456789 as the number its six-digit cell text gives, which is what OK without
// typing does to the value.
void RoundTrip(CDoubleArray& x, CDoubleArray&) { x.SetValue(0, 1.23457); }
void ChangeOneValue(CDoubleArray&, CDoubleArray& y) { y.SetValue(1, 5); }
void AddAPoint(CDoubleArray& x, CDoubleArray& y) {
  x.AddValue(9);
  y.AddValue(9);
}
void DropAPoint(CDoubleArray& x, CDoubleArray& y) {
  x.RemoveAt(0);
  y.RemoveAt(0);
}
void Empty(CDoubleArray& x, CDoubleArray& y) {
  x.DeleteAll();
  y.DeleteAll();
}

INSTANTIATE_TEST_SUITE_P(Cases, EditDataOutcomeTest,
                         ::testing::Values(
                             // OK leaves the values nobody edited as they were: nothing changed.
                             OutcomeCase{"UntouchedUnmodified", nullptr, FALSE, FALSE, 2},
                             OutcomeCase{"UntouchedModified", nullptr, TRUE, TRUE, 2},
                             // A value entered with the digits its cell showed: the cell looks the
                             // same, the data file would not.
                             OutcomeCase{"ShownDigitsEntered", RoundTrip, FALSE, TRUE, 0},
                             OutcomeCase{"ValueChanged", ChangeOneValue, FALSE, TRUE, 0},
                             OutcomeCase{"PointTypedIn", AddAPoint, FALSE, TRUE, 0},
                             OutcomeCase{"RowDeleted", DropAPoint, FALSE, TRUE, 0},
                             // No point left: nothing to save.
                             OutcomeCase{"EmptiedUnmodified", Empty, FALSE, FALSE, 0},
                             OutcomeCase{"EmptiedModified", Empty, TRUE, FALSE, 0}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& row) { return row.param.name; });

// OK on a table that had no points: the modified mark is what it was (after Paste Bitmap it
// stands for the unsaved picture), whatever was typed and dropped meanwhile.
class EditDataOnAnEmptyTableTest : public ::testing::TestWithParam<BOOL> {};

TEST_P(EditDataOnAnEmptyTableTest, KeepsTheModifiedMark) {
  CLumbraDoc doc;
  doc.SetModifiedFlag(GetParam());
  ScriptedEditor editor(TRUE, Empty);
  RunEditData(doc);
  EXPECT_EQ(editor.runs, 1);
  EXPECT_EQ(doc.GetPointCount(), 0);
  EXPECT_EQ(doc.IsModified(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Marks, EditDataOnAnEmptyTableTest, ::testing::Values(FALSE, TRUE),
                         [](const ::testing::TestParamInfo<BOOL>& row) {
                           return row.param ? std::string("Modified") : std::string("Unmodified");
                         });

// OK that empties a table that had rows: nothing is left to save, unless the picture was pasted
// and the document has not been saved since (a pasted picture exists nowhere else).
TEST(EditDataCommand, EmptyingTheTableKeepsAPastedPictureUnsaved) {
  struct Case {
    const char* name;
    bool paste;
    bool saveAfterPasting;
    bool modifiedAfter;
  };
  const Case cases[] = {
      {"picture_not_pasted", false, false, false},
      {"pasted_picture", true, false, true},
      {"pasted_picture_saved_with_a_table", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLumbraDoc doc;
    if (c.paste) {
      GlobalBlock pasted = GlobalBlock::Alloc(64);
      ASSERT_TRUE(doc.ReplaceDib(pasted));
    }
    AddPoints(doc, {{1, 2}, {3, 4}});
    doc.SetModifiedFlag(TRUE);
    if (c.saveAfterPasting) {
      const std::string path = ::testing::TempDir() + "edit_data_pasted.dat";
      ASSERT_TRUE(doc.OnSaveDocument(path));
      std::remove(path.c_str());
      AddPoints(doc, {{5, 6}});
    }
    ScriptedEditor editor(TRUE, Empty);
    RunEditData(doc);
    EXPECT_EQ(doc.GetPointCount(), 0);
    EXPECT_EQ(doc.IsModified() != FALSE, c.modifiedAfter);
  }
}

// The edit leaves both points but sets the undo count to 0. The command is then disabled, and
// calling the handler directly must remove nothing either.
TEST(EditDataCommand, UndoAfterAnEditRemovesNothing) {
  CLumbraDoc doc;
  AddPoints(doc, {{1, 2}, {3, 4}});
  ScriptedEditor editor(TRUE, ChangeOneValue);
  RunEditData(doc);
  CCmdUI ui(ID_EDIT_UNDO);
  doc.OnCmdMsg(ID_EDIT_UNDO, &ui);
  EXPECT_FALSE(ui.m_bEnabled);
  doc.OnEditUndo();
  EXPECT_EQ(doc.GetPointCount(), 2);
}

// No ScriptedEditor is created here, and the command then behaves as on Cancel: points, modified
// mark and undo count stay.
TEST(EditDataCommand, WithoutAnEditorNothingChanges) {
  CLumbraDoc doc;
  AddPoints(doc, {{1, 2}});
  doc.SetModifiedFlag(TRUE);
  RunEditData(doc);
  EXPECT_EQ(Values(doc.m_xValues), std::vector<double>{1});
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.m_nLastAdded, 1);
}

}  // namespace
