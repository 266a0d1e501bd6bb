#pragma once
// The picture of the line-trace tests: a 400 x 400 1-bit picture with the X axis along its bottom
// edge, pointing right, in a document with its colour map built.

#include <gtest/gtest.h>

#include "document/lumbra_doc.h"
#include "tests/support/doc_fixtures.h"
#include "tests/support/test_pictures.h"

inline constexpr int kSide = 400;

// A 400 x 400 1-bit picture with the X axis along its bottom edge, pointing right.
class LineTraceTest : public testing::Test {
 protected:
  void Load(const Canvas& canvas) {
    InstallPicture(doc, MakeDib(canvas, 1));
    CalibrateAlongEdges(doc);
    ASSERT_TRUE(doc.EnsureColorMap());
    ASSERT_EQ(doc.m_byBackground, 0);
  }

  CLumbraDoc doc;
};
