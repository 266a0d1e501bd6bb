#include "analysis/sparse_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

TEST(SparseIndex, FindsEveryKeyStoredAndNoOther) {
  struct Row {
    const char* name;
    std::uint64_t first;
    std::uint64_t step;
  };
  // Keys as the callers make them: cells of a row one apart and tiles of a column 2^32 apart; and
  // keys 2^48 apart, alike in all their low bits, which a hash of the low bits alone would pile up.
  const Row rows[] = {
      {"neighbouring cells from key 0", 0, 1},
      {"tiles down a column", 7, std::uint64_t{1} << 32},
      {"keys alike but for their top bits", 3, std::uint64_t{1} << 48},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SparseIndex index;
    EXPECT_EQ(index.Find(row.first), 0u);
    constexpr std::uint32_t kCount = 5000;  // through several growths of the table
    for (std::uint32_t i = 0; i < kCount; ++i) index.Insert(row.first + i * row.step, i + 1);
    EXPECT_EQ(index.Size(), kCount);
    for (std::uint32_t i = 0; i < kCount; ++i) ASSERT_EQ(index.Find(row.first + i * row.step), i + 1) << i;
    // Between the keys stored and past the last: nothing.
    for (std::uint32_t i = 0; i < 100; ++i) {
      if (row.step > 1) {
        ASSERT_EQ(index.Find(row.first + i * row.step + 1), 0u) << i;
      }
      ASSERT_EQ(index.Find(row.first + (kCount + i) * row.step), 0u) << i;
    }
  }
}

TEST(SparseIndex, InsertUnderAKeyHeldReplacesItsValue) {
  SparseIndex index;
  index.Insert(42, 1);
  index.Insert(43, 2);
  index.Insert(42, 9);
  EXPECT_EQ(index.Find(42), 9u);
  EXPECT_EQ(index.Find(43), 2u);
  EXPECT_EQ(index.Size(), 2u);
}

// Pixels as a flood fill and a scan mark them, against a plain set of the same pixels: each
// group is inserted, then every pixel of the box around it is asked about.
TEST(PixelSet, HoldsExactlyThePixelsInserted) {
  struct Row {
    const char* name;
    std::vector<std::pair<int, int>> pixels;
  };
  std::vector<std::pair<int, int>> walk;  // a wandering path over a few tiles, from a fixed seed
  std::uint32_t state = 12345;
  int x = 100, y = 100;
  for (int i = 0; i < 3000; ++i) {
    state = state * 1664525u + 1013904223u;
    x = std::max(0, x + static_cast<int>(state >> 30) - 1);
    y = std::max(0, y + static_cast<int>((state >> 28) & 3u) - 1);
    walk.emplace_back(x, y);
  }
  const Row rows[] = {
      {"the four pixels round a tile corner", {{63, 63}, {64, 63}, {63, 64}, {64, 64}}},
      {"the picture's first and last pixels", {{0, 0}, {32766, 32766}, {0, 32766}, {32766, 0}}},
      {"a row across two tile borders", {{60, 5}, {61, 5}, {62, 5}, {63, 5}, {64, 5}, {127, 5}, {128, 5}}},
      {"a wandering path", walk},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PixelSet set;
    std::set<std::pair<int, int>> expected;
    int left = 32767, top = 32767, right = 0, bottom = 0;
    for (const auto& [px, py] : row.pixels) {
      set.Insert(px, py);
      expected.emplace(px, py);
      left = std::min(left, px);
      top = std::min(top, py);
      right = std::max(right, px);
      bottom = std::max(bottom, py);
    }
    // A picture-wide box would be a billion questions: around each pixel, then the whole box of
    // a small group.
    for (const auto& [px, py] : row.pixels) {
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          if (px + dx < 0 || py + dy < 0) continue;
          ASSERT_EQ(set.Contains(px + dx, py + dy), expected.count({px + dx, py + dy}) == 1)
              << px + dx << ", " << py + dy;
        }
    }
    if (right - left >= 1000 || bottom - top >= 1000) continue;
    for (int qy = top; qy <= bottom; ++qy)
      for (int qx = left; qx <= right; ++qx)
        ASSERT_EQ(set.Contains(qx, qy), expected.count({qx, qy}) == 1) << qx << ", " << qy;
  }
}

TEST(PixelSet, AskingAboutATileBeforeItIsMadeDoesNotHideItsPixels) {
  PixelSet set;
  EXPECT_FALSE(set.Contains(70, 5));  // no tile there yet
  set.Insert(70, 6);
  EXPECT_TRUE(set.Contains(70, 6));
  EXPECT_FALSE(set.Contains(70, 5));
  EXPECT_FALSE(set.Contains(5, 5));  // another tile, never made
  set.Insert(5, 5);
  EXPECT_TRUE(set.Contains(70, 6));
  EXPECT_TRUE(set.Contains(5, 5));
}

// The memory follows the tiles the pixels fall in, whatever the picture's size.
TEST(PixelSet, MakesOnlyTheTilesItsPixelsFallIn) {
  struct Row {
    const char* name;
    std::vector<std::pair<int, int>> pixels;
    std::size_t tiles;
  };
  std::vector<std::pair<int, int>> line, diagonal, block;
  for (int x = 0; x < 1000; ++x) line.emplace_back(x, 100);
  for (int i = 0; i < 640; ++i) diagonal.emplace_back(32000 + i, 20032 + i);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) block.emplace_back(128 + x, 64 + y);
  const Row rows[] = {
      {"nothing", {}, 0},
      {"one pixel at the far corner", {{32766, 32766}}, 1},
      {"a row 1000 long", line, 16},
      {"a diagonal over ten tiles", diagonal, 10},
      {"a whole tile", block, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PixelSet set;
    for (const auto& [x, y] : row.pixels) set.Insert(x, y);
    EXPECT_EQ(set.TileCount(), row.tiles);
  }
}

}  // namespace
