/*
 * Exercises a document that holds several curves, each with its own point table, name and colour.
 * One curve is current, and its rows are the ones found in the document's m_xValues, m_yValues and
 * m_pixelPositions; switching curves has to bring each table back unchanged. The tests fill that
 * live table directly, then create, select, rename or delete curves and compare the live arrays
 * with what CurveTable gives for a curve by index. A scripted prompt stands in for the user, so a
 * refusal shows up as a recorded message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "document/lumbra_doc.h"
#include "platform/framework/strings.h"
#include "resources/resource.h"
#include "tests/support/scripted_prompt.h"

namespace {

// Adds rows to whichever curve is current, so it has to follow the NewCurve or SelectCurve that
// makes the target current. The base tells the curves apart afterwards: count 2 and base 100 give
// X 100 and 101, Y 0 and 10. It leaves m_nLastAdded alone, so a test that needs Undo sets the
// count itself.
void AppendPoints(CLumbraDoc& doc, int count, double base) {
  for (int i = 0; i < count; ++i) {
    doc.m_pixelPositions.Add(CPoint::Wrap(i, i));
    doc.m_xValues.AddValue(base + i);
    doc.m_yValues.AddValue(10.0 * i);
  }
}

// The X values of curve `index`, wherever its table is kept.
std::vector<double> XValues(const CLumbraDoc& doc, int index) {
  const CurveTableRef table = doc.CurveTable(index);
  std::vector<double> values;
  for (int i = 0; i < table.GetPointCount(); ++i) values.push_back(table.xValues.GetValue(i));
  return values;
}

TEST(CLumbraDocCurves, ANewDocumentHasOneCurveNamedCurve1) {
  CLumbraDoc doc;
  EXPECT_EQ(doc.CurveCount(), 1);
  EXPECT_EQ(doc.CurrentCurve(), 0);
  EXPECT_EQ(doc.CurveName(0), "Curve 1");
  EXPECT_EQ(doc.CurveColorOf(0), kCurveColors[0]);
  EXPECT_TRUE(doc.HasOnlyFirstCurve());
  // Emptied, the document gives up every other curve with its points.
  doc.NewCurve("B");
  AppendPoints(doc, 2, 0);
  doc.DeleteContents();
  EXPECT_EQ(doc.CurveCount(), 1);
  EXPECT_EQ(doc.CurveName(0), "Curve 1");
  EXPECT_EQ(doc.GetPointCount(), 0);
}

// Each step on a document of curve "Curve 1" (3 points) and curve B (2 points), B current with its
// last click undoable.
TEST(CLumbraDocCurves, SwitchingKeepsEachTableAndUndoStaysWithItsCurve) {
  const struct {
    const char* name;
    std::function<void(CLumbraDoc&)> step;
    std::vector<double> first, b;  // each curve's X values afterwards
    int current;
    bool undoable;
  } kCases[] = {
      {"Undo on the curve clicked", [](CLumbraDoc& doc) { doc.OnEditUndo(); }, {0, 1, 2}, {100}, 1, false},
      {"away and back: the count went with the switch",
       [](CLumbraDoc& doc) {
         // Leaving B drops the undo count and returning does not restore it, so the Undo that
         // follows keeps both rows, 100 and 101.
         doc.SelectCurve(0);
         doc.SelectCurve(1);
         doc.OnEditUndo();
       },
       {0, 1, 2},
       {100, 101},
       1,
       false},
      {"Undo on the other curve takes none of B's rows",
       [](CLumbraDoc& doc) {
         doc.SelectCurve(0);
         doc.OnEditUndo();
       },
       {0, 1, 2},
       {100, 101},
       0,
       false},
      {"selecting the current curve changes nothing",
       [](CLumbraDoc& doc) { doc.SelectCurve(1); },
       {0, 1, 2},
       {100, 101},
       1,
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompt prompt;
    CLumbraDoc doc;
    AppendPoints(doc, 3, 0);
    ASSERT_EQ(doc.NewCurve("B"), 1);
    AppendPoints(doc, 2, 100);
    // Marks one row as undoable: X 101, which the first case takes off to leave 100.
    doc.m_nLastAdded = 1;
    c.step(doc);
    EXPECT_EQ(XValues(doc, 0), c.first);
    EXPECT_EQ(XValues(doc, 1), c.b);
    EXPECT_EQ(doc.CurrentCurve(), c.current);
    EXPECT_EQ(doc.m_nLastAdded != 0, c.undoable);
    EXPECT_TRUE(prompt.messages.empty());
  }
}

TEST(CLumbraDocCurves, EditDataWorksOnTheCurrentCurve) {
  ScriptedPrompt prompt;
  prompt.dataTable = [](CDoubleArray* pX, CDoubleArray* pY) {
    // The dialog shows B's rows; the user changes the first and adds one.
    EXPECT_EQ(pX->GetSize(), 2);
    EXPECT_EQ(pX->GetValue(0), 100.0);
    pX->SetValue(0, 7.5);
    pX->AddValue(9);
    pY->AddValue(9);
    return TRUE;
  };
  CLumbraDoc doc;
  doc.ComputeAxisAngles();
  AppendPoints(doc, 3, 0);
  doc.NewCurve("B");
  AppendPoints(doc, 2, 100);
  doc.OnEditData();
  EXPECT_EQ(XValues(doc, 1), (std::vector<double>{7.5, 101, 9}));
  // The scripted dialog added an X and a Y but no pixel position; the document has to supply the
  // third so that its parallel arrays stay equally long.
  EXPECT_EQ(doc.m_pixelPositions.GetSize(), 3);
  EXPECT_EQ(XValues(doc, 0), (std::vector<double>{0, 1, 2}));
  EXPECT_TRUE(doc.IsModified());
}

// Three curves with X values 0 to 2, 100 to 101 and 200 make it plain which table is live after a
// delete. Indices above the deleted one move down: with C current at 2 and A deleted, C stays
// current but is now at 1.
TEST(CLumbraDocCurves, DeleteCurve) {
  const struct {
    const char* name;
    int current;  // before the delete
    int deleted;
    std::vector<std::string> names;
    int currentAfter;
    std::vector<double> liveTable;
  } kCases[] = {
      {"the current one, the one before takes its place", 1, 1, {"A", "C"}, 0, {0, 1, 2}},
      {"the current first, the next takes its place", 0, 0, {"B", "C"}, 0, {100, 101}},
      {"one before the current", 2, 0, {"B", "C"}, 1, {200}},
      {"one after the current", 0, 2, {"A", "B"}, 0, {0, 1, 2}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompt prompt;
    CLumbraDoc doc;
    doc.RenameCurve(0, "A");
    AppendPoints(doc, 3, 0);
    doc.NewCurve("B");
    AppendPoints(doc, 2, 100);
    doc.NewCurve("C");
    AppendPoints(doc, 1, 200);
    doc.SelectCurve(c.current);
    // Cleared so that the check at the end can only pass if the delete itself marks the document.
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(doc.DeleteCurve(c.deleted));
    std::vector<std::string> names;
    for (int i = 0; i < doc.CurveCount(); ++i) names.push_back(doc.CurveName(i));
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(doc.CurrentCurve(), c.currentAfter);
    std::vector<double> live;
    for (int i = 0; i < doc.GetPointCount(); ++i) live.push_back(doc.m_xValues.GetValue(i));
    EXPECT_EQ(live, c.liveTable);
    EXPECT_EQ(XValues(doc, doc.CurrentCurve()), c.liveTable);
    EXPECT_TRUE(doc.IsModified());
  }
}

TEST(CLumbraDocCurves, TheOnlyCurveIsNotDeleted) {
  ScriptedPrompt prompt;
  CLumbraDoc doc;
  AppendPoints(doc, 2, 0);
  EXPECT_FALSE(doc.DeleteCurve(0));
  EXPECT_EQ(doc.CurveCount(), 1);
  EXPECT_EQ(doc.GetPointCount(), 2);
  EXPECT_EQ(prompt.Texts(), std::vector<std::string>{std::string(LoadStringResource(IDS_CURVE_ONLY_ONE))});
}

TEST(CLumbraDocCurves, NamesAreUniqueAndMayHoldAnyText) {
  const struct {
    const char* name;
    std::string wanted;
    bool accepted;
    std::string message;
  } kCases[] = {
      {"a comma", "Run 2, cooled", true, ""},
      {"quotes", "the \"hot\" run", true, ""},
      {"its own name again", "B", true, ""},
      {"another curve's", "Curve 1", false, "There is already a curve called \"Curve 1\". Choose another name."},
      {"empty", "", false, "A curve needs a name."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompt prompt;
    CLumbraDoc doc;
    doc.NewCurve("B");
    // Renaming B to B has to succeed, so the search for a duplicate must not count the curve being
    // renamed.
    EXPECT_EQ(doc.RenameCurve(1, c.wanted), c.accepted);
    EXPECT_EQ(doc.CurveName(1), c.accepted ? c.wanted : "B");
    EXPECT_EQ(prompt.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    // A new curve is refused the same names.
    prompt.messages.clear();
    EXPECT_EQ(doc.NewCurve(doc.CurveName(0)), -1);
    EXPECT_EQ(doc.CurveCount(), 2);
    EXPECT_EQ(prompt.messages.size(), 1u);
  }
}

TEST(CLumbraDocCurves, AHundredCurvesEachKeepTheirTable) {
  ScriptedPrompt prompt;
  CLumbraDoc doc;
  AppendPoints(doc, 1, 0);
  for (int i = 1; i < 100; ++i) {
    ASSERT_EQ(doc.NewCurve("c" + std::to_string(i)), i);
    AppendPoints(doc, i % 3 + 1, 1000.0 * i);
  }
  std::set<std::vector<std::uint8_t>> firstColors;
  for (int i = 0; i < 100; ++i) {
    // 37 shares no factor with 100, so the walk goes 0, 37, 74, 11 and so on, and reaches each
    // curve once, out of creation order.
    doc.SelectCurve((i * 37) % 100);
    const int c = doc.CurrentCurve();
    EXPECT_EQ(doc.GetPointCount(), c == 0 ? 1 : c % 3 + 1) << c;
    EXPECT_EQ(doc.m_xValues.GetValue(0), 1000.0 * c) << c;
  }
  // The first curves each have a colour of their own, until the table runs out.
  for (std::size_t i = 0; i < std::size(kCurveColors); ++i) {
    const CurveColor color = doc.CurveColorOf(static_cast<int>(i));
    firstColors.insert({color.r, color.g, color.b});
  }
  // Equal colours would collapse in the set, so its size matches the table's length only when all
  // the entries differ.
  EXPECT_EQ(firstColors.size(), std::size(kCurveColors));
  EXPECT_TRUE(prompt.messages.empty());
}

TEST(CLumbraDocCurves, ANewCurveTakesTheFirstColourNoCurveHas) {
  ScriptedPrompt prompt;
  CLumbraDoc doc;
  doc.NewCurve("B");
  doc.NewCurve("C");
  ASSERT_TRUE(doc.DeleteCurve(1));
  // Deleting B frees entry 1 and moves C down to index 1. D is then appended at index 2 but gets
  // entry 1, so a curve's colour does not follow from its index.
  EXPECT_EQ(doc.CurveColorOf(doc.NewCurve("D")), kCurveColors[1]);
}

}  // namespace
