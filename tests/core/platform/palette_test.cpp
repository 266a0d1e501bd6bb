/*
 * Checks that a palette copies the entries it is created from, so that it no longer depends on the
 * caller's description, and that deleting it brings back the uncreated state. A description
 * without entries is refused and leaves the object uncreated.
 */
#include "platform/framework/palette.h"

#include <gtest/gtest.h>

namespace {

TEST(PaletteTest, KeepsItsOwnCopyOfTheDescription) {
  LOGPALETTE description;
  description.palPalEntry = {{10, 20, 30, 0}, {255, 0, 128, 0}};
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(description));
  description.palPalEntry[0].peRed = 99;  // the caller's description may change afterwards
  ASSERT_EQ(palette.GetEntryCount(), 2);
  EXPECT_EQ(palette.Entries()[0], (PALETTEENTRY{10, 20, 30, 0}));
  EXPECT_EQ(palette.Version(), 0x300);
  palette.DeleteObject();
  EXPECT_FALSE(palette.IsCreated());
  EXPECT_EQ(palette.GetEntryCount(), 0);
}

TEST(PaletteTest, AnEmptyDescriptionMakesNoPalette) {
  CPalette palette;
  EXPECT_FALSE(palette.CreatePalette(LOGPALETTE{}));
  EXPECT_FALSE(palette.IsCreated());
}

}  // namespace
