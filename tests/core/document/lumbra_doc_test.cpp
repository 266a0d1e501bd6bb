/*
 * Checks the document's life cycle: its state when constructed, what emptying and renewing it
 * release or keep, how Undo works off the count of rows last added, and the question asked before
 * modified data is lost. Some tests go through OnCmdMsg or the document template, others call the
 * document directly. A recording view shows which update hints go out, and a scripted prompt
 * supplies the answers and records what was asked. Rows are put in behind the document's back, so
 * a test sets m_nLastAdded or the modified flag itself when it needs them.
 */
#include "document/lumbra_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "resources/resource.h"
#include "tests/support/corpus.h"
#include "tests/support/scripted_prompt.h"

namespace {

// A view that records the hints it is sent.
class RecordingView : public CView {
 public:
  // Hints are kept in order of arrival, so a test can require exactly one.
  void OnUpdate(CView*, LPARAM lHint, void*) override { hints.push_back(lHint); }
  std::vector<LPARAM> hints;
};

// Writes the three parallel arrays without AddPoint, so neither the undo count nor the modified
// flag changes.
void AppendPoints(CLumbraDoc& doc, int count) {
  for (int i = 0; i < count; ++i) {
    doc.m_pixelPositions.Add(CPoint::Wrap(i, i));
    doc.m_xValues.AddValue(i);
    doc.m_yValues.AddValue(10.0 * i);
  }
}

// A map of h rows, each w bytes, as the colour map builder allocates it.
void GiveColorMap(CLumbraDoc& doc, std::int16_t w, std::int16_t h) {
  // The document's size is set to match the map, which is why later checks expect a size that no
  // picture header supplied.
  doc.m_sizeDib = CSize(w, h);
  doc.m_pColorMap = CColorMap::Create(w, h);
  for (int r = 0; r < h; ++r) std::fill_n(doc.m_pColorMap->Row(r), w, BYTE{0});
}

// A CCmdUI built without a mode only asks for the command's state; it does not run Undo, so the
// rows and the count stay as they are.
bool UndoEnabled(CLumbraDoc& doc) {
  CCmdUI ui(ID_EDIT_UNDO);
  EXPECT_TRUE(doc.OnCmdMsg(ID_EDIT_UNDO, &ui));
  return ui.m_bEnabled;
}

TEST(CLumbraDoc, ConstructionState) {
  CLumbraDoc doc;
  EXPECT_EQ(doc.m_pColorMap, nullptr);
  EXPECT_FALSE(doc.m_hDib);
  EXPECT_EQ(doc.m_pPalette, nullptr);
  EXPECT_EQ(doc.m_sizeDib, CSize(1, 1));
  EXPECT_FALSE(doc.m_bXLog);
  EXPECT_FALSE(doc.m_bYLog);
  EXPECT_EQ(doc.GetPointCount(), 0);
  EXPECT_EQ(doc.m_nLastAdded, 0);
  // Zeroed, so the settings dialog never shows undefined numbers.
  EXPECT_EQ(doc.m_ptOrigin, CPoint());
  EXPECT_EQ(doc.m_ptXLimit, CPoint());
  EXPECT_EQ(doc.m_ptYLimit, CPoint());
  const double calibration[] = {doc.m_dOriginX, doc.m_dOriginY, doc.m_dXLimit, doc.m_dYLimit,
                                doc.m_dCosX,    doc.m_dSinX,    doc.m_dCosY,   doc.m_dSinY};
  for (double v : calibration) EXPECT_EQ(v, 0.0);
}

TEST(CLumbraDoc, DeleteContentsEmptiesTableAndMapButKeepsPictureAndCalibration) {
  CLumbraDoc doc;
  // The contents do not matter here: the test only looks at whether the document still holds the
  // block.
  doc.m_hDib = GlobalBlock::Alloc(64);
  doc.m_pPalette = std::make_unique<CPalette>();
  AppendPoints(doc, 3);
  doc.m_bXLog = doc.m_bYLog = TRUE;
  doc.m_ptOrigin = CPoint(7, 8);
  doc.m_dXLimit = 42;
  doc.m_nLastAdded = 3;
  GiveColorMap(doc, 5, 4);

  doc.DeleteContents();
  EXPECT_EQ(doc.GetPointCount(), 0);
  EXPECT_EQ(doc.m_yValues.GetSize(), 0);
  EXPECT_EQ(doc.m_pixelPositions.GetSize(), 0);
  EXPECT_FALSE(doc.m_bXLog);
  EXPECT_FALSE(doc.m_bYLog);
  EXPECT_EQ(doc.m_pColorMap, nullptr);
  EXPECT_TRUE(doc.m_hDib);
  EXPECT_NE(doc.m_pPalette, nullptr);
  EXPECT_EQ(doc.m_sizeDib, CSize(5, 4));
  EXPECT_EQ(doc.m_ptOrigin, CPoint(7, 8));
  EXPECT_EQ(doc.m_dXLimit, 42);
  EXPECT_EQ(doc.m_nLastAdded, 0);  // nothing left to undo: Undo turns grey
}

TEST(CLumbraDoc, NewDocumentFreesPictureButKeepsItsSize) {
  ScriptedPrompt prompt;
  // The template owns the document, so the reference below is valid only as long as tmpl lives.
  CSingleDocTemplate tmpl(std::make_unique<CLumbraDoc>());
  auto& doc = static_cast<CLumbraDoc&>(*tmpl.GetDocument());
  RecordingView view;
  doc.AddView(&view);
  doc.m_hDib = GlobalBlock::Alloc(64);
  doc.m_pPalette = std::make_unique<CPalette>();
  GiveColorMap(doc, 640, 480);  // the ASan run catches a row left behind
  AppendPoints(doc, 2);
  doc.m_bXLog = TRUE;
  doc.SetPathName("/data/old.txt");

  ASSERT_NE(tmpl.OpenDocumentFile(nullptr), nullptr);  // not modified: no question
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_EQ(doc.GetPointCount(), 0);
  EXPECT_EQ(doc.GetTitle(), "Untitled");
  EXPECT_EQ(doc.GetPathName(), "");
  EXPECT_FALSE(doc.m_hDib);
  EXPECT_EQ(doc.m_pPalette, nullptr);
  EXPECT_EQ(doc.m_pColorMap, nullptr);
  EXPECT_FALSE(doc.m_bXLog);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.m_sizeDib, CSize(640, 480));
  EXPECT_EQ(view.hints, std::vector<LPARAM>{HINT_NEW_PICTURE});
  // The view was declared after the template and is destroyed first, so it has to be detached
  // before the document could reach it again.
  doc.RemoveView(&view);
}

// Every way the table is emptied leaves nothing for Undo: the command is grey, and Undo after
// new rows would otherwise remove them.
TEST(CLumbraDoc, EmptyingTheTableGreysUndo) {
  // Two of the cases open this bitmap from the test corpus, so without it the whole test is
  // skipped.
  if (const std::string missing = MissingCorpusFile("bmpsuite/g/pal8.bmp"); !missing.empty()) GTEST_SKIP() << missing;
  struct Case {
    const char* name;
    // Plain function pointers are enough because the lambdas below capture nothing.
    bool (*empty)(CSingleDocTemplate& tmpl, CLumbraDoc& doc);
  };
  const Case cases[] = {
      {"new", [](CSingleDocTemplate& tmpl, CLumbraDoc&) { return tmpl.OpenDocumentFile(nullptr) != nullptr; }},
      {"open", [](CSingleDocTemplate& tmpl,
                  CLumbraDoc&) { return tmpl.OpenDocumentFile(SCRIVEL_CORPUS_DIR "/bmpsuite/g/pal8.bmp") != nullptr; }},
      {"load", [](CSingleDocTemplate&,
                  CLumbraDoc& doc) { return doc.LoadBitmapFile(SCRIVEL_CORPUS_DIR "/bmpsuite/g/pal8.bmp") != FALSE; }},
      {"paste",
       [](CSingleDocTemplate&, CLumbraDoc& doc) {
         GlobalBlock fresh = GlobalBlock::Alloc(64);
         return doc.ReplaceDib(fresh) != FALSE;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompt prompt;
    CSingleDocTemplate tmpl(std::make_unique<CLumbraDoc>());
    auto& doc = static_cast<CLumbraDoc&>(*tmpl.GetDocument());
    AppendPoints(doc, 3);
    doc.m_nLastAdded = 3;
    ASSERT_TRUE(UndoEnabled(doc));
    ASSERT_TRUE(c.empty(tmpl, doc));
    EXPECT_EQ(doc.GetPointCount(), 0);
    EXPECT_FALSE(UndoEnabled(doc));

    AppendPoints(doc, 2);  // rows that came in without an adding action
    // A stale count of 3 would make this Undo clear both new rows.
    doc.OnEditUndo();
    EXPECT_EQ(doc.GetPointCount(), 2);
  }
}

TEST(CLumbraDoc, UndoAfterSingleClickRemovesThatPointAndDisablesUndo) {
  CLumbraDoc doc;
  RecordingView view;
  doc.AddView(&view);
  AppendPoints(doc, 4);
  doc.m_nLastAdded = 1;
  doc.SetModifiedFlag(TRUE);
  EXPECT_TRUE(UndoEnabled(doc));

  // kRun makes the same command ID execute instead of being queried.
  CCmdUI run(ID_EDIT_UNDO, CommandMode::kRun);
  ASSERT_TRUE(doc.OnCmdMsg(ID_EDIT_UNDO, &run));
  EXPECT_EQ(doc.GetPointCount(), 3);
  EXPECT_EQ(doc.m_yValues.GetSize(), 3);
  EXPECT_EQ(doc.m_pixelPositions.GetSize(), 3);
  // The rows held X 0, 1, 2 and 3; with the last one gone, index 2 still holds 2.
  EXPECT_EQ(doc.m_xValues.GetValue(2), 2.0);
  EXPECT_EQ(doc.m_nLastAdded, 0);
  EXPECT_FALSE(UndoEnabled(doc));
  EXPECT_TRUE(doc.IsModified());  // Undo leaves the flag alone
  EXPECT_EQ(view.hints, std::vector<LPARAM>{HINT_REPAINT});
  doc.RemoveView(&view);
}

TEST(CLumbraDoc, UndoAfterTraceRemovesTheWholeBatch) {
  CLumbraDoc doc;
  AppendPoints(doc, 3);
  AppendPoints(doc, 25);
  // A trace counts as a single action: the count covers all 25 rows, and one Undo takes the table
  // from 28 rows back to 3.
  doc.m_nLastAdded = 25;
  doc.OnEditUndo();
  EXPECT_EQ(doc.GetPointCount(), 3);
  EXPECT_EQ(doc.m_pixelPositions.GetSize(), 3);
  EXPECT_FALSE(UndoEnabled(doc));
}

// The count is not lowered when rows are deleted elsewhere: Undo stops at an empty table.
TEST(CLumbraDoc, UndoNeverRemovesMoreRowsThanTheTableHolds) {
  CLumbraDoc doc;
  AppendPoints(doc, 2);
  // With a count of 25 against 2 rows, the removal has to stop at 2, and the count must end at 0
  // rather than at the 23 left over.
  doc.m_nLastAdded = 25;
  doc.OnEditUndo();
  EXPECT_EQ(doc.GetPointCount(), 0);
  EXPECT_EQ(doc.m_pixelPositions.GetSize(), 0);
  EXPECT_EQ(doc.m_nLastAdded, 0);

  doc.m_nLastAdded = 3;  // after New or Clear All the count survives the empty table
  doc.OnEditUndo();
  EXPECT_EQ(doc.GetPointCount(), 0);
  EXPECT_EQ(doc.m_nLastAdded, 0);
}

// `answer` is the button the user presses, and `renewed` says whether the document ends up empty
// and unmodified.
struct SaveQuestionCase {
  const char* name;
  int answer;
  bool renewed;
};

void PrintTo(const SaveQuestionCase& c, std::ostream* os) { *os << c.name; }

class SaveQuestionTest : public testing::TestWithParam<SaveQuestionCase> {};

// New (and StartNewDocument) on a modified document asks first; Yes saves through Save As.
TEST_P(SaveQuestionTest, NewAsksToSaveModifiedData) {
  const SaveQuestionCase& c = GetParam();
  ScriptedPrompt prompt;
  CSingleDocTemplate tmpl(std::make_unique<CLumbraDoc>());
  auto& doc = static_cast<CLumbraDoc&>(*tmpl.GetDocument());
  doc.SetTitle("Untitled");
  AppendPoints(doc, 2);
  doc.SetModifiedFlag(TRUE);
  prompt.answers.push_back(c.answer);
  prompt.fileNames.push_back(std::nullopt);  // Yes leads to Save As, which the user cancels

  doc.StartNewDocument();
  // The lines below index messages[0], so the test stops here if no question was asked.
  ASSERT_GE(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "Save Changes to Untitled?");
  EXPECT_EQ(prompt.messages[0].caption, "Scrivel");
  // The mask leaves only the set of buttons; icon bits in the type do not matter to this test.
  EXPECT_EQ(prompt.messages[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
  // Only Yes opens a file dialog. Cancelling it stops the save and with it the renewal, so the
  // rows and the modified flag stay.
  EXPECT_EQ(prompt.fileRequests.size(), c.answer == IDYES ? 1u : 0u);
  EXPECT_EQ(doc.GetPointCount(), c.renewed ? 0 : 2);
  EXPECT_EQ(doc.IsModified(), c.renewed ? FALSE : TRUE);
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestionTest,
                         testing::Values(SaveQuestionCase{"no_discards", IDNO, true},
                                         SaveQuestionCase{"cancel_keeps", IDCANCEL, false},
                                         SaveQuestionCase{"yes_then_cancelled_save_keeps", IDYES, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CLumbraDoc, SaveQuestionYesSavesBeforeRenewing) {
  ScriptedPrompt prompt;
  CSingleDocTemplate tmpl(std::make_unique<CLumbraDoc>());
  auto& doc = static_cast<CLumbraDoc&>(*tmpl.GetDocument());
  const std::string path = testing::TempDir() + "scrivel-yes-save.txt";
  std::remove(path.c_str());  // no file there yet: Save writes it without a further question
  doc.SetPathName(path);
  AppendPoints(doc, 1);
  doc.SetModifiedFlag(TRUE);
  prompt.answers.push_back(IDYES);
  doc.StartNewDocument();
  // Once a path is set, the question names the full path.
  EXPECT_EQ(prompt.messages[0].text, "Save Changes to " + path + "?");
  EXPECT_EQ(doc.GetPointCount(), 0);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The buffer is larger than the 6 bytes expected, so extra output would change the count, and
  // its zeros end the string for the comparison below.
  char bytes[16] = {};
  // The one row, X 0 and Y 0, comes out as two digits, two spaces, CR and LF: 6 bytes.
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, f), 6u);
  std::fclose(f);
  EXPECT_STREQ(bytes, "0  0\r\n");
  // The document already has a path, so saving must not ask for a file name.
  EXPECT_TRUE(prompt.fileRequests.empty());
  std::remove(path.c_str());
}

}  // namespace
