// The picture block in the document: PrepareDib's limits and ReplaceDib's question.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/lumbra_doc.h"
#include "image/byte_order.h"
#include "image/dib.h"
#include "image/dib_palette.h"
#include "tests/support/dib_blocks.h"
#include "tests/support/scripted_prompt.h"

namespace {

// One header as PrepareDib finds it: `core` chooses the header kind with 16-bit sides, and
// `accepted` says whether the picture survives.
struct PrepareCase {
  const char* name;
  LONG width;
  LONG height;
  bool core;
  bool accepted;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name in
// failures instead of dumping its bytes.
void PrintTo(const PrepareCase& c, std::ostream* os) { *os << c.name; }

// The limit is the largest signed 16-bit value, so 32767 passes and 32768 does not. Negative sides
// are refused in both header kinds, while a zero side is accepted.
const PrepareCase kPrepareCases[] = {
    {"width_32767", 32767, 1, false, true},      {"width_32768", 32768, 1, false, false},
    {"height_32767", 1, 32767, false, true},     {"negative_height", 4, -4, false, false},
    {"negative_core_width", -4, 4, true, false}, {"zero_width", 0, 5, false, true},
    {"zero_height", 5, 0, false, true},          {"huge_width", 3000000, 1, false, false},
};

class PrepareDibTest : public testing::TestWithParam<PrepareCase> {};

TEST_P(PrepareDibTest, AcceptsSidesUpTo32767) {
  const PrepareCase& c = GetParam();
  ScriptedPrompt prompt;
  CLumbraDoc doc;
  doc.m_pPalette = std::make_unique<CPalette>();  // left over from an earlier picture
  if (c.core) {
    doc.m_hDib = CoreBlock(static_cast<std::int16_t>(c.width), static_cast<std::int16_t>(c.height), 1, 2);
  } else {
    // Room for the rows of accepted sizes only: the refused ones must be refused before any row is read.
    doc.m_hDib = c.accepted ? InfoBlock(c.width, c.height, 1, 0, 2) : InfoBlock(0, 0, 1, 0, 2);
    // Offsets 4 and 8 are the width and height of a BITMAPINFOHEADER. Patching them into a 0 by 0
    // block gives a header that claims, say, 3000000 pixels without allocating rows for them; -4
    // goes in as its two's complement bits.
    StoreU32(doc.m_hDib.data() + 4, static_cast<DWORD>(c.width));
    StoreU32(doc.m_hDib.data() + 8, static_cast<DWORD>(c.height));
  }
  doc.PrepareDib();
  // A refused picture is dropped from the document, not just reported.
  EXPECT_EQ(static_cast<bool>(doc.m_hDib), c.accepted);
  if (c.accepted) {
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(doc.m_sizeDib, CSize(static_cast<std::int16_t>(c.width), static_cast<std::int16_t>(c.height)));
    ASSERT_NE(doc.m_pPalette, nullptr);
    // Two entries show that the leftover palette was replaced by one made from this block's two
    // colours.
    EXPECT_EQ(doc.m_pPalette->GetEntryCount(), 2);
  } else {
    EXPECT_EQ(doc.m_pPalette, nullptr);
    EXPECT_EQ(doc.m_sizeDib, CSize(1, 1)) << "the size is kept";
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "DIB is too large");
    EXPECT_EQ(prompt.messages[0].caption, "") << "the system's default caption";
    EXPECT_EQ(prompt.messages[0].type, MB_OK | MB_ICONINFORMATION);
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, PrepareDibTest, testing::ValuesIn(kPrepareCases),
                         [](const auto& row) { return std::string(row.param.name); });

// With no block there is nothing to measure, so the size set here survives and no message appears.
TEST(PrepareDibEdgeTest, WithoutPictureOnlyThePaletteGoes) {
  ScriptedPrompt prompt;
  CLumbraDoc doc;
  doc.m_pPalette = std::make_unique<CPalette>();
  doc.m_sizeDib = CSize(7, 9);
  doc.PrepareDib();
  EXPECT_EQ(doc.m_pPalette, nullptr);
  EXPECT_EQ(doc.m_sizeDib, CSize(7, 9));
  EXPECT_TRUE(prompt.messages.empty());
}

TEST(PrepareDibEdgeTest, TwentyFourBitPictureStaysWithoutPalette) {
  ScriptedPrompt prompt;
  CLumbraDoc doc;
  doc.m_hDib = InfoBlock(5, 3, 24, 0, 0);
  doc.PrepareDib();
  EXPECT_TRUE(doc.m_hDib);
  EXPECT_EQ(doc.m_pPalette, nullptr);
  EXPECT_EQ(doc.m_sizeDib, CSize(5, 3));
}

TEST(PrepareDibEdgeTest, BlockShorterThanItsRowsIsRefused) {
  ScriptedPrompt prompt;
  CLumbraDoc doc;
  doc.m_hDib = InfoBlock(64, 64, 8, 0, 256);
  // At 8 bits a 64-pixel row is exactly 64 bytes and needs no padding, so the byte cut off belongs
  // to a pixel of the last stored row.
  doc.m_hDib.Shrink(doc.m_hDib.size() - 1);
  doc.PrepareDib();
  EXPECT_FALSE(doc.m_hDib);
  EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Couldn't load DIB"});
  EXPECT_EQ(doc.m_sizeDib, CSize(1, 1));
}

// Replacing the picture discards the points and m_bXLog with them, so a modified document asks
// first. No goes ahead without saving; Cancel leaves block, points and flag as they were.
TEST(ReplaceDibTest, UnsavedPointsAreAskedAbout) {
  struct Case {
    const char* name;
    bool modified;
    std::deque<int> answers;
    bool replaced;
  };
  const Case cases[] = {
      {"unmodified_no_question", false, {}, true},
      {"cancel_keeps_everything", true, {IDCANCEL}, false},
      {"no_discards_the_points", true, {IDNO}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompt prompt;
    prompt.answers = c.answers;
    CLumbraDoc doc;
    doc.SetTitle("plot");
    doc.m_hDib = InfoBlock(2, 2, 24, 0, 0);
    // The data pointers identify the blocks, so the checks below can tell a block handed over from
    // one that was copied.
    const BYTE* old = doc.m_hDib.data();
    doc.m_xValues.AddValue(1.0);
    doc.m_yValues.AddValue(2.0);
    doc.m_pixelPositions.Add(CPoint(3, 4));
    doc.m_bXLog = TRUE;
    doc.SetModifiedFlag(c.modified);
    GlobalBlock fresh = InfoBlock(4, 4, 24, 0, 0);
    const BYTE* freshBytes = fresh.data();

    EXPECT_EQ(doc.ReplaceDib(fresh), c.replaced ? TRUE : FALSE);
    EXPECT_EQ(prompt.messages.size(), c.modified ? 1u : 0u);
    if (c.modified) {
      EXPECT_EQ(prompt.messages[0].text, "Save Changes to plot?");
    }
    if (c.replaced) {
      EXPECT_EQ(doc.m_hDib.data(), freshBytes);
      EXPECT_FALSE(fresh);
      EXPECT_EQ(doc.GetPointCount(), 0);
      EXPECT_FALSE(doc.m_bXLog);
    } else {
      EXPECT_EQ(doc.m_hDib.data(), old);
      EXPECT_EQ(fresh.data(), freshBytes) << "the caller still owns the new block";
      EXPECT_EQ(doc.GetPointCount(), 1);
      EXPECT_TRUE(doc.m_bXLog);
    }
  }
}

}  // namespace
