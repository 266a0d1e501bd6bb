// The picture block in the document: accessors, the palette, PrepareDib's limits and ReplaceDib's
// question.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/lumbra_doc.h"
#include "image/byte_order.h"
#include "image/dib.h"
#include "image/dib_palette.h"
#include "tests/support/scripted_prompt.h"

namespace {

// An information-header block with `entries` table entries (entry i = blue i, green 2i, red 3i,
// reserved 0xEE) and room for every row.
GlobalBlock InfoBlock(LONG width, LONG height, WORD bits, DWORD colorsUsed, std::size_t entries) {
  // A negative height marks a top-down picture; the row count is its magnitude, so such a block
  // still has room for its rows.
  const std::size_t rows = DibRowBytes(width, bits) * static_cast<std::uint64_t>(height < 0 ? -height : height);
  GlobalBlock b = GlobalBlock::Alloc(40 + entries * 4 + rows);
  BYTE* d = b.data();
  StoreU32(d, 40);
  StoreU32(d + 4, static_cast<DWORD>(width));
  StoreU32(d + 8, static_cast<DWORD>(height));
  StoreU16(d + 12, 1);
  StoreU16(d + 14, bits);
  StoreU32(d + 32, colorsUsed);
  // The casts keep the low byte only. Entry 2 is blue 2, green 4, red 6, but entry 100 has red 300
  // - 256 = 44. Tests that compare colours must apply the same casts.
  for (std::size_t i = 0; i < entries; ++i) {
    BYTE* e = d + 40 + 4 * i;
    e[0] = static_cast<BYTE>(i);
    e[1] = static_cast<BYTE>(2 * i);
    e[2] = static_cast<BYTE>(3 * i);
    // A value other than zero, so that a palette builder that copied this byte into the entry's
    // flags would be noticed.
    e[3] = 0xEE;
  }
  return b;
}

// The older header form: 12 bytes, 16-bit sides, and table entries of three bytes with no reserved
// byte. Unlike InfoBlock, it has no field for the colours used, and a negative height gets no rows
// at all.
GlobalBlock CoreBlock(std::int16_t width, std::int16_t height, WORD bits, std::size_t entries) {
  const std::size_t rows = DibRowBytes(width, bits) * static_cast<std::uint64_t>(height < 0 ? 0 : height);
  GlobalBlock b = GlobalBlock::Alloc(12 + entries * 3 + rows);
  BYTE* d = b.data();
  StoreU32(d, 12);
  StoreU16(d + 4, static_cast<WORD>(width));
  StoreU16(d + 6, static_cast<WORD>(height));
  StoreU16(d + 8, 1);
  StoreU16(d + 10, bits);
  for (std::size_t i = 0; i < entries; ++i) {
    d[12 + 3 * i] = static_cast<BYTE>(i);
    d[13 + 3 * i] = static_cast<BYTE>(2 * i);
    d[14 + 3 * i] = static_cast<BYTE>(3 * i);
  }
  return b;
}

TEST(DibAccessorsTest, DerivedValuesFollowTheHeaderKind) {
  // The pixel offset is header plus table: 40 + 16 * 4 = 104 for 16 used colours, 12 + 256 * 3 =
  // 780 for the core form. With the colours-used field at 0 the count follows from the depth, 2
  // for 1 bit and 16 for 4 bits; 24-bit pictures have no table.
  struct Case {
    const char* name;
    GlobalBlock block;
    WORD colors;
    DWORD tableBytes;
    std::size_t pixelOffset;
  };
  Case cases[] = {
      {"24_bit_no_table", InfoBlock(3, 2, 24, 0, 0), 0, 0, 40},
      {"8_bit_16_used", InfoBlock(3, 2, 8, 16, 16), 16, 64, 104},
      {"8_bit_core", CoreBlock(3, 2, 8, 256), 256, 768, 780},
      {"1_bit_info", InfoBlock(3, 2, 1, 0, 2), 2, 8, 48},
      {"4_bit_info", InfoBlock(3, 2, 4, 0, 16), 16, 64, 104},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ColorCount(c.block), c.colors);
    EXPECT_EQ(ColorTableBytes(c.block), c.tableBytes);
    EXPECT_EQ(PixelDataOffset(c.block), c.pixelOffset);
    EXPECT_TRUE(DibFitsBlock(c.block));
  }
}

TEST(DibAccessorsTest, SizeFieldFortyOnlyInItsLowBitsIsACoreHeader) {
  GlobalBlock b = InfoBlock(3, 2, 8, 0, 256);
  // 0x00010028 has 0x0028 = 40 in its low half. The header kind is decided on all 32 bits, so this
  // is not an information header, while the pixel offset uses the low half. The fields are then
  // read at the core offsets from bytes laid out for the other form.
  StoreU32(b.data(), 0x00010028);
  EXPECT_FALSE(IsInfoHeader(b));
  EXPECT_EQ(ImageWidth(b), 3);   // the 16-bit width at 4
  EXPECT_EQ(ImageHeight(b), 0);  // the upper half of the 32-bit width
  EXPECT_EQ(BitCount(b), 0);     // the upper half of the 32-bit height
  EXPECT_EQ(ColorTableBytes(b), 0u);
  EXPECT_EQ(PixelDataOffset(b), 40u) << "the low 16 bits of the size field";
}

TEST(DibAccessorsTest, BlocksShorterThanTheirHeaderSaysDoNotFit) {
  struct Case {
    const char* name;
    std::size_t cut;  // bytes taken off the end
    DWORD headerSize;
  };
  const Case cases[] = {{"last_row_byte", 1, 40}, {"table_entry", 6 * 4 + 1000, 40}, {"header", 6 * 4 + 1024 + 1, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalBlock b = InfoBlock(6, 4, 8, 0, 256);
    // The header still describes the whole 6 by 4 picture with 256 colours, so the check has to
    // hold that description against the real block size. One missing byte is enough to fail.
    b.Shrink(b.size() - c.cut);
    EXPECT_FALSE(DibFitsBlock(b));
  }
  // A core branch whose size field is below 12 counts rows from there, but the palette reads the
  // table after the 12-byte header: that must fit too.
  GlobalBlock tiny = GlobalBlock::Alloc(14);
  // One bit per pixel means two entries of three bytes after the 12-byte header, up to byte 18,
  // but the block ends at 14.
  StoreU16(tiny.data() + 10, 1);
  EXPECT_FALSE(DibFitsBlock(tiny));
  // BuildPalette has to refuse the block itself, since it can be called without a check by
  // DibFitsBlock first.
  EXPECT_FALSE(BuildPalette(tiny, std::make_unique<CPalette>().get()));
}

TEST(BuildPaletteTest, EntriesCopyTheTableInOrderWithFlagsZero) {
  struct Case {
    const char* name;
    GlobalBlock block;
    int entries;
  };
  Case cases[] = {{"info_16_of_256", InfoBlock(2, 2, 8, 16, 16), 16},
                  {"core_256", CoreBlock(2, 2, 8, 256), 256},
                  {"mono", InfoBlock(2, 2, 1, 0, 2), 2}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPalette palette;
    ASSERT_TRUE(BuildPalette(c.block, &palette));
    EXPECT_EQ(palette.Version(), 0x300);
    ASSERT_EQ(palette.GetEntryCount(), c.entries);
    for (int i = 0; i < c.entries; ++i) {
      const PALETTEENTRY& e = palette.Entries()[static_cast<std::size_t>(i)];
      // The table stores blue, green, red and the palette wants red, green, blue, so the order is
      // turned round: entry 5 is {15, 10, 5, 0}. The outer parentheses keep the macro from
      // splitting the braces at their commas.
      EXPECT_EQ(e, (PALETTEENTRY{static_cast<BYTE>(3 * i), static_cast<BYTE>(2 * i), static_cast<BYTE>(i), 0}));
    }
  }
  CPalette none;
  // No table means no palette: a 24-bit picture and an empty block both give false, which callers
  // must expect for good pictures too.
  EXPECT_FALSE(BuildPalette(InfoBlock(2, 2, 24, 0, 0), &none));
  EXPECT_FALSE(BuildPalette(GlobalBlock(), &none));
}

struct PrepareCase {
  const char* name;
  LONG width;
  LONG height;
  bool core;
  bool accepted;
};

void PrintTo(const PrepareCase& c, std::ostream* os) { *os << c.name; }

// 32767 is the largest signed 16-bit value, and m_sizeDib is compared with sides cast to that
// type. A side of zero is accepted; a negative one is refused in either header form.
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
    // The sides are written in afterwards, so a refused case has a header that claims far more
    // than the small block behind it holds.
    StoreU32(doc.m_hDib.data() + 4, static_cast<DWORD>(c.width));
    StoreU32(doc.m_hDib.data() + 8, static_cast<DWORD>(c.height));
  }
  doc.PrepareDib();
  EXPECT_EQ(static_cast<bool>(doc.m_hDib), c.accepted);
  if (c.accepted) {
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(doc.m_sizeDib, CSize(static_cast<std::int16_t>(c.width), static_cast<std::int16_t>(c.height)));
    // The palette left over from before must have been replaced by one built from this block,
    // whose table has two entries.
    ASSERT_NE(doc.m_pPalette, nullptr);
    EXPECT_EQ(doc.m_pPalette->GetEntryCount(), 2);
  } else {
    // A refusal drops the block and the old palette together, so no palette stays behind without
    // its picture.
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
  doc.m_hDib.Shrink(doc.m_hDib.size() - 1);
  doc.PrepareDib();
  EXPECT_FALSE(doc.m_hDib);
  // The sides are within the limit here and only the last byte is missing (40 + 1024 + 4096 = 5160
  // bytes are needed), so the message differs from the one for size.
  EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Couldn't load DIB"});
  EXPECT_EQ(doc.m_sizeDib, CSize(1, 1));
}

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
    // The addresses are kept to show later that the very same block is in place, and not merely
    // one with equal contents.
    const BYTE* old = doc.m_hDib.data();
    doc.m_xValues.AddValue(1.0);
    doc.m_yValues.AddValue(2.0);
    doc.m_pixelPositions.Add(CPoint(3, 4));
    doc.m_bXLog = TRUE;
    doc.SetModifiedFlag(c.modified);
    GlobalBlock fresh = InfoBlock(4, 4, 24, 0, 0);
    const BYTE* freshBytes = fresh.data();

    // ReplaceDib takes the block by reference and empties the caller's handle only when it
    // succeeds. After Cancel the caller still holds the block and has to deal with it.
    EXPECT_EQ(doc.ReplaceDib(fresh), c.replaced ? TRUE : FALSE);
    EXPECT_EQ(prompt.messages.size(), c.modified ? 1u : 0u);
    if (c.modified) {
      EXPECT_EQ(prompt.messages[0].text, "Save Changes to plot?");
    }
    if (c.replaced) {
      EXPECT_EQ(doc.m_hDib.data(), freshBytes);
      EXPECT_FALSE(fresh);
      // A new picture makes the old points meaningless, so the table and the logarithmic flag go
      // with the old block; after Cancel both must be untouched.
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
