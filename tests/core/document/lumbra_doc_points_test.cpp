/*
 * Adds points by pixel and checks what the document stores for each: the pixel, and the plot
 * values the calibration makes of it. The picture is one filled disc, so a centroid click has a
 * known place to snap to. Snapping also needs the colour map, which a test builds itself when it
 * wants one.
 */
#include <gtest/gtest.h>

#include "document/lumbra_doc.h"
#include "tests/support/doc_fixtures.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr int kSide = 60;

// ---- Adding points ----

class AddPointTest : public testing::Test {
 protected:
  void SetUp() override {
    Canvas canvas(kSide, kSide, 0);
    canvas.Disc(40, 20, 3, 1);
    InstallPicture(doc, MakeDib(canvas, 1));
    CalibrateAlongEdges(doc);  // plot (x, 59 - y)
  }

  void ExpectPoint(int i, CPoint pixel) {
    EXPECT_EQ(doc.GetPointPixel(i), pixel);
    EXPECT_DOUBLE_EQ(doc.m_xValues.GetValue(i), pixel.x);
    EXPECT_DOUBLE_EQ(doc.m_yValues.GetValue(i), kSide - 1 - pixel.y);
  }

  CLumbraDoc doc;
};

TEST_F(AddPointTest, PlainClickIsStoredWithItsPlotValuesAndMarksTheDocument) {
  ASSERT_TRUE(doc.EnsureColorMap());
  EXPECT_EQ(doc.AddPoint(CPoint(43, 20), FALSE), CPoint(43, 20));
  ASSERT_EQ(doc.GetPointCount(), 1);
  EXPECT_EQ(doc.m_pixelPositions.GetSize(), 1);
  EXPECT_EQ(doc.m_yValues.GetSize(), 1);
  ExpectPoint(0, CPoint(43, 20));
  EXPECT_EQ(doc.m_nLastAdded, 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(AddPointTest, CentroidClickStoresAndReturnsTheSnappedPosition) {
  ASSERT_TRUE(doc.EnsureColorMap());
  // The click is off the disc, 5 pixels right and 2 below its centre, yet the centre is what gets
  // stored and returned.
  EXPECT_EQ(doc.AddPoint(CPoint(45, 22), TRUE), CPoint(40, 20));
  ExpectPoint(0, CPoint(40, 20));
}

TEST_F(AddPointTest, CentroidClickWithoutInkOrMapIsAddedAsClicked) {
  EXPECT_EQ(doc.AddPoint(CPoint(45, 22), TRUE), CPoint(45, 22));  // no colour map yet
  ASSERT_TRUE(doc.EnsureColorMap());
  EXPECT_EQ(doc.AddPoint(CPoint(5, 50), TRUE), CPoint(5, 50));  // clean background
  ASSERT_EQ(doc.GetPointCount(), 2);
  ExpectPoint(0, CPoint(45, 22));
  ExpectPoint(1, CPoint(5, 50));
}

TEST_F(AddPointTest, UndoRemovesOnlyTheLastPoint) {
  doc.AddPoint(CPoint(1, 2), FALSE);
  doc.AddPoint(CPoint(3, 4), FALSE);
  // The second AddPoint set the count to 1 rather than raising it to 2, so this takes (3, 4)
  // alone.
  doc.OnEditUndo();
  ASSERT_EQ(doc.GetPointCount(), 1);
  ExpectPoint(0, CPoint(1, 2));
  EXPECT_EQ(doc.m_nLastAdded, 0);
}

}  // namespace
