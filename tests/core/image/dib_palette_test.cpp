// The logical palette of a block: its table's entries in order, and no palette from a block without
// a table that lies inside it.

#include "image/dib_palette.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "tests/support/dib_blocks.h"

namespace {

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
      EXPECT_EQ(e, (PALETTEENTRY{static_cast<BYTE>(3 * i), static_cast<BYTE>(2 * i), static_cast<BYTE>(i), 0}));
    }
  }
  CPalette none;
  EXPECT_FALSE(BuildPalette(InfoBlock(2, 2, 24, 0, 0), &none));
  EXPECT_FALSE(BuildPalette(GlobalBlock(), &none));
}

// The table must lie inside the block to its last entry, at 4 bytes an entry after an information
// header and 3 after a core header.
TEST(BuildPaletteTest, ATableCutShortOrNoPaletteToFillGivesNone) {
  struct Case {
    const char* name;
    GlobalBlock block;
    std::size_t cut;  // bytes taken off the end
    BOOL built;
  };
  Case cases[] = {{"info_table_whole", InfoBlock(1, 0, 8, 16, 16), 0, TRUE},
                  {"info_last_entry_cut", InfoBlock(1, 0, 8, 16, 16), 1, FALSE},
                  {"core_table_whole", CoreBlock(1, 0, 8, 256), 0, TRUE},
                  {"core_last_entry_cut", CoreBlock(1, 0, 8, 256), 1, FALSE},
                  {"header_alone", InfoBlock(1, 0, 8, 16, 16), 64, FALSE}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.block.Shrink(c.block.size() - c.cut);
    CPalette palette;
    EXPECT_EQ(BuildPalette(c.block, &palette), c.built);
    EXPECT_EQ(palette.GetEntryCount(), c.built ? static_cast<int>(ColorCount(c.block)) : 0);
  }
  EXPECT_FALSE(BuildPalette(InfoBlock(2, 2, 8, 16, 16), nullptr));
}

}  // namespace
