// The Axis Settings command: what the dialog is given, what comes back on OK and on Cancel, the
// axis directions recomputed in either case, and the command enabled only with a picture.

#include "document/axis_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "document/lumbra_doc.h"
#include "resources/resource.h"
#include "tests/support/scripted_prompt.h"

namespace {

// Stands in for the dialog: records what it was shown, answers with `result` after `edit`.
class FakeEditor : public ScriptedPrompt {
 public:
  // Stores a copy of the settings before `edit` changes them, so `shown` holds what the document
  // passed in. The edit is applied even when `result` is FALSE, which lets a test prove that the
  // document ignores the changes on Cancel. An empty `edit` is skipped, since calling an empty
  // std::function throws.
  FakeEditor(BOOL result, std::function<void(AxisSettings&)> edit = {}) {
    axisSettings = [this, result, edit](AxisSettings& settings) {
      shown.push_back(settings);
      if (edit) edit(settings);
      return result;
    };
  }

  std::vector<AxisSettings> shown;
};

// Records each hint with the limit positions and the X direction the document held at that moment.
class RecordingView : public CView {
 public:
  // Holds the document by reference, so the document must outlive the view. Copying its state
  // inside OnUpdate shows what a view would paint with at that moment, and thereby whether the
  // hint came after the changes.
  explicit RecordingView(const CLumbraDoc& doc) : doc_(doc) {}
  void OnUpdate(CView*, LPARAM lHint, void*) override {
    hints.push_back(lHint);
    xLimitSeen = doc_.m_ptXLimit;
    cosXSeen = doc_.m_dCosX;
  }
  std::vector<LPARAM> hints;
  CPoint xLimitSeen;
  double cosXSeen = 0.0;

 private:
  const CLumbraDoc& doc_;
};

// A calibrated document with distinct values everywhere, and angle terms that are plainly stale.
void Calibrate(CLumbraDoc& doc) {
  // The X limit is straight to the right of the origin and the Y limit straight above it, so the
  // correct directions are cosine 1, sine 0 for X and cosine 0, sine 1 for Y. No cosine or sine
  // can be 7, so a term left at that value was not recomputed.
  doc.m_ptOrigin = CPoint(100, 400);
  doc.m_ptXLimit = CPoint(500, 400);
  doc.m_ptYLimit = CPoint(100, 0);
  doc.m_dOriginX = 1.0;
  doc.m_dOriginY = 2.0;
  doc.m_dXLimit = 1000.0;
  doc.m_dYLimit = 100.0;
  doc.m_bXLog = TRUE;
  doc.m_bYLog = FALSE;
  doc.m_dCosX = doc.m_dSinX = doc.m_dCosY = doc.m_dSinY = 7.0;
}

// Compares the numbers exactly, as they are meant to be copied between the settings and the
// document without any arithmetic.
void ExpectSettings(const CLumbraDoc& doc, const AxisSettings& s) {
  EXPECT_EQ(doc.m_ptOrigin, s.ptOrigin);
  EXPECT_EQ(doc.m_ptXLimit, s.ptXLimit);
  EXPECT_EQ(doc.m_ptYLimit, s.ptYLimit);
  EXPECT_EQ(doc.m_dOriginX, s.dOriginX);
  EXPECT_EQ(doc.m_dOriginY, s.dOriginY);
  EXPECT_EQ(doc.m_dXLimit, s.dXLimit);
  EXPECT_EQ(doc.m_dYLimit, s.dYLimit);
  EXPECT_EQ(doc.m_bXLog, s.bXLog);
  EXPECT_EQ(doc.m_bYLog, s.bYLog);
}

// Each of the nine fields differs from what Calibrate sets, so a field the document failed to
// store shows up. Pixel rows count downwards: the X limit is 200 to the right and 300 - 100 = 200
// up, the Y limit 100 to the left and 100 up.
AxisSettings Edited() {
  AxisSettings s;
  s.ptOrigin = CPoint(10, 300);
  s.ptXLimit = CPoint(210, 100);  // 45 degrees up
  s.ptYLimit = CPoint(-90, 200);  // 135 degrees: perpendicular to the X axis
  s.dOriginX = 0.5;
  s.dOriginY = 10.0;
  s.dXLimit = 5.0;
  s.dYLimit = 1e6;
  s.bXLog = FALSE;
  s.bYLog = TRUE;
  return s;
}

TEST(AxisSettings, OkStoresTheEditedCalibrationThenRecomputesTheAnglesThenRepaints) {
  CLumbraDoc doc;
  Calibrate(doc);
  doc.SetModifiedFlag(FALSE);
  RecordingView view(doc);
  doc.AddView(&view);
  const AxisSettings edited = Edited();
  FakeEditor editor(TRUE, [&](AxisSettings& s) { s = edited; });

  doc.OnAxisSettings();

  ASSERT_EQ(editor.shown.size(), 1u);
  ExpectSettings(doc, edited);
  // The angles must come from the edited points, not from those the dialog was shown. Upwards on
  // the screen counts as positive, hence a positive sine for both axes; the tolerance allows for
  // rounding in the trigonometry.
  EXPECT_NEAR(doc.m_dCosX, std::cos(std::numbers::pi / 4), 1e-12);
  EXPECT_NEAR(doc.m_dSinX, std::sin(std::numbers::pi / 4), 1e-12);
  EXPECT_NEAR(doc.m_dCosY, std::cos(3 * std::numbers::pi / 4), 1e-12);
  EXPECT_NEAR(doc.m_dSinY, std::sin(3 * std::numbers::pi / 4), 1e-12);
  EXPECT_EQ(view.hints, std::vector<LPARAM>{HINT_REPAINT});
  EXPECT_EQ(view.cosXSeen, doc.m_dCosX);  // the view never sees the stale directions
  // A new calibration alone does not mark the document as modified, although it is stored and
  // repainted.
  EXPECT_FALSE(doc.IsModified());
  doc.RemoveView(&view);
}

// The editor changes nothing and answers Cancel, so the copy it kept is purely what the document
// filled in.
TEST(AxisSettings, TheDialogIsShownTheDocumentsCalibration) {
  CLumbraDoc doc;
  Calibrate(doc);
  FakeEditor editor(FALSE);
  doc.OnAxisSettings();
  ASSERT_EQ(editor.shown.size(), 1u);
  const AxisSettings& s = editor.shown[0];
  EXPECT_EQ(s.ptOrigin, CPoint(100, 400));
  EXPECT_EQ(s.ptXLimit, CPoint(500, 400));
  EXPECT_EQ(s.ptYLimit, CPoint(100, 0));
  EXPECT_EQ(s.dOriginX, 1.0);
  EXPECT_EQ(s.dOriginY, 2.0);
  EXPECT_EQ(s.dXLimit, 1000.0);
  EXPECT_EQ(s.dYLimit, 100.0);
  EXPECT_EQ(s.bXLog, TRUE);
  EXPECT_EQ(s.bYLog, FALSE);
}

struct NotConfirmedCase {
  const char* name;
  bool installEditor;  // no editor at all counts as Cancel
};

void PrintTo(const NotConfirmedCase& c, std::ostream* os) { *os << c.name; }

class AxisSettingsNotConfirmed : public testing::TestWithParam<NotConfirmedCase> {};

TEST_P(AxisSettingsNotConfirmed, KeepsTheDocumentAndStillRecomputesTheAngles) {
  CLumbraDoc doc;
  Calibrate(doc);
  // Copied from the document field by field before the command runs, so the comparison afterwards
  // does not rest on what the command hands to the editor.
  AxisSettings before;
  before.ptOrigin = doc.m_ptOrigin;
  before.ptXLimit = doc.m_ptXLimit;
  before.ptYLimit = doc.m_ptYLimit;
  before.dOriginX = doc.m_dOriginX;
  before.dOriginY = doc.m_dOriginY;
  before.dXLimit = doc.m_dXLimit;
  before.dYLimit = doc.m_dYLimit;
  before.bXLog = doc.m_bXLog;
  before.bYLog = doc.m_bYLog;
  RecordingView view(doc);
  doc.AddView(&view);
  std::unique_ptr<FakeEditor> editor;
  // Held by pointer so that the second case can run with no editor in existence. In the first, the
  // editor overwrites the settings it was given and then answers Cancel, and the document must not
  // take them over.
  if (GetParam().installEditor) editor = std::make_unique<FakeEditor>(FALSE, [](AxisSettings& s) { s = Edited(); });

  doc.OnAxisSettings();

  ExpectSettings(doc, before);
  // The 7.0 terms are gone even though nothing was confirmed: the directions are recomputed from
  // the kept points, right for X and up for Y.
  EXPECT_NEAR(doc.m_dCosX, 1.0, 1e-12);
  EXPECT_NEAR(doc.m_dSinX, 0.0, 1e-12);
  EXPECT_NEAR(doc.m_dCosY, 0.0, 1e-12);
  EXPECT_NEAR(doc.m_dSinY, 1.0, 1e-12);
  EXPECT_TRUE(view.hints.empty());  // nothing moved, nothing to repaint
  doc.RemoveView(&view);
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisSettingsNotConfirmed,
                         testing::Values(NotConfirmedCase{"Cancel", true}, NotConfirmedCase{"NoEditor", false}),
                         [](const testing::TestParamInfo<NotConfirmedCase>& row) { return row.param.name; });

// A limit on the origin pixel, typed in the dialog or clicked and then kept by Cancel.
struct LimitOnOriginCase {
  const char* name;
  BOOL confirmed;
  bool xAxis;
};

void PrintTo(const LimitOnOriginCase& c, std::ostream* os) { *os << c.name; }

class AxisSettingsLimitOnOrigin : public testing::TestWithParam<LimitOnOriginCase> {};

// A limit on the origin has no direction, so it is moved 3 pixels along its own coordinate: X from
// (100, 400) to (103, 400), Y to (100, 403). Pixel rows grow downwards, so the moved Y limit lies
// below the origin and the sine of the Y axis becomes -1.
TEST_P(AxisSettingsLimitOnOrigin, MovesTheLimitThreePixelsAndRepaintsThere) {
  const LimitOnOriginCase& c = GetParam();
  CLumbraDoc doc;
  Calibrate(doc);
  RecordingView view(doc);
  doc.AddView(&view);
  // For OK the limit is put on the origin in the settings the editor returns; for Cancel it is
  // already there in the document before the command, because edits made in the dialog would be
  // dropped.
  auto putOnOrigin = [&c](CPoint origin, CPoint& xLimit, CPoint& yLimit) { (c.xAxis ? xLimit : yLimit) = origin; };
  if (!c.confirmed) putOnOrigin(doc.m_ptOrigin, doc.m_ptXLimit, doc.m_ptYLimit);
  FakeEditor editor(c.confirmed, [&](AxisSettings& s) {
    if (c.confirmed) putOnOrigin(s.ptOrigin, s.ptXLimit, s.ptYLimit);
  });

  doc.OnAxisSettings();

  if (c.xAxis) {
    EXPECT_EQ(doc.m_ptXLimit, CPoint(103, 400));  // to the right
    EXPECT_EQ(doc.m_dCosX, 1.0);
    EXPECT_EQ(doc.m_dSinX, 0.0);
    // The view already saw the moved limit when the hint arrived, so the move comes before the
    // repaint.
    EXPECT_EQ(view.xLimitSeen, CPoint(103, 400));
  } else {
    EXPECT_EQ(doc.m_ptYLimit, CPoint(100, 403));  // below, not above
    EXPECT_NEAR(doc.m_dCosY, 0.0, 1e-12);
    EXPECT_EQ(doc.m_dSinY, -1.0);
  }
  // Cancel repaints here as well, unlike an ordinary Cancel, because moving the limit changed what
  // is drawn.
  EXPECT_EQ(view.hints, std::vector<LPARAM>{HINT_REPAINT});
  doc.RemoveView(&view);
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisSettingsLimitOnOrigin,
                         testing::Values(LimitOnOriginCase{"OkWithXLimitOnOrigin", TRUE, true},
                                         LimitOnOriginCase{"OkWithYLimitOnOrigin", TRUE, false},
                                         LimitOnOriginCase{"CancelWithXLimitOnOrigin", FALSE, true}),
                         [](const testing::TestParamInfo<LimitOnOriginCase>& row) { return row.param.name; });

// The command must be reported as handled even while it is disabled, so the state is read from the
// CCmdUI and not from the return value.
bool AxisSettingsEnabled(CLumbraDoc& doc) {
  CCmdUI ui(ID_AXIS_SETTINGS);
  EXPECT_TRUE(doc.OnCmdMsg(ID_AXIS_SETTINGS, &ui));
  return ui.m_bEnabled;
}

TEST(AxisSettings, TheCommandIsEnabledExactlyWhileThereIsAPictureAndRunsTheDialog) {
  CLumbraDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_FALSE(AxisSettingsEnabled(doc));
  // The test writes no bitmap into these 64 bytes: holding a block is enough to enable the
  // command.
  doc.m_hDib = GlobalBlock::Alloc(64);
  EXPECT_TRUE(AxisSettingsEnabled(doc));
  doc.DeleteContents();  // the table goes, the picture stays
  EXPECT_TRUE(AxisSettingsEnabled(doc));

  FakeEditor editor(FALSE);
  CCmdUI run(ID_AXIS_SETTINGS, CommandMode::kRun);
  EXPECT_TRUE(doc.OnCmdMsg(ID_AXIS_SETTINGS, &run));
  EXPECT_EQ(editor.shown.size(), 1u);

  // A new document drops the picture, which DeleteContents above did not, so the command is
  // disabled again.
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_FALSE(AxisSettingsEnabled(doc));
}

}  // namespace
