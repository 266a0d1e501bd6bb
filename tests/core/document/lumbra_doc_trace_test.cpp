// The document's line trace: the traced positions added as one undoable batch that marks the
// document modified, and nothing added without ink near the click or without a colour map.

#include <gtest/gtest.h>

#include <cstdint>

#include "analysis/trace_list.h"
#include "document/lumbra_doc.h"
#include "tests/support/doc_fixtures.h"
#include "tests/support/line_trace_fixture.h"
#include "tests/support/test_pictures.h"

namespace {

TEST_F(LineTraceTest, TraceMarksTheDocumentModifiedAndUndoesAsOneBatch) {
  Canvas canvas(kSide, kSide);
  canvas.Line(50, 100, 300, 100, 1);
  Load(canvas);
  doc.AddPoint(CPoint(10, 10), FALSE);
  doc.SetModifiedFlag(FALSE);  // as after a save

  ASSERT_TRUE(doc.TraceLine(CPoint(120, 103)));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetPointCount(), 1 + doc.m_nLastAdded);

  doc.OnEditUndo();
  ASSERT_EQ(doc.GetPointCount(), 1);
  EXPECT_EQ(doc.GetPointPixel(0), CPoint(10, 10));
}

TEST_F(LineTraceTest, ClickFarFromInkAddsNothing) {
  Canvas canvas(kSide, kSide);
  canvas.Line(50, 100, 300, 100, 1);
  Load(canvas);
  doc.AddPoint(CPoint(10, 10), FALSE);
  doc.SetModifiedFlag(FALSE);

  EXPECT_FALSE(doc.TraceLine(CPoint(120, 116)));
  EXPECT_EQ(doc.GetPointCount(), 1);
  EXPECT_EQ(doc.m_nLastAdded, 1);  // Undo still removes the earlier point
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(LineTraceTest, WithoutAColourMapAddsNothing) {
  Canvas canvas(kSide, kSide);
  canvas.Line(50, 100, 300, 100, 1);
  InstallPicture(doc, MakeDib(canvas, 1));
  CalibrateAlongEdges(doc);
  EXPECT_FALSE(doc.TraceLine(CPoint(120, 100)));
  EXPECT_EQ(doc.GetPointCount(), 0);
}

// Undo's count is 16 bits: a batch longer than that marks its last 32767 points for Undo, and the
// earlier ones stay.
TEST(LumbraDocTrace, ABatchLongerThanUndosCountLeavesItsFirstPointsBehind) {
  CLumbraDoc doc;
  doc.AddPoint(CPoint(1, 1), FALSE);
  doc.SetModifiedFlag(FALSE);
  CTraceList list;
  const int points = INT16_MAX + 1000;
  for (int i = 0; i < points; ++i)
    list.AddTail(CPoint(static_cast<std::int16_t>(i % 1000), static_cast<std::int16_t>(i / 1000)));
  doc.AddTracedPoints(list);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.m_nLastAdded, INT16_MAX);
  ASSERT_EQ(doc.GetPointCount(), 1 + points);
  EXPECT_EQ(doc.GetPointPixel(points),
            CPoint(static_cast<std::int16_t>((points - 1) % 1000), static_cast<std::int16_t>((points - 1) / 1000)));

  doc.OnEditUndo();
  ASSERT_EQ(doc.GetPointCount(), 1 + 1000);
  EXPECT_EQ(doc.GetPointPixel(0), CPoint(1, 1));
  EXPECT_EQ(doc.GetPointPixel(1000), CPoint(999, 0));
  EXPECT_EQ(doc.m_nLastAdded, 0);
}

}  // namespace
