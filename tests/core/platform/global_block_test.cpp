/*
 * Takes a movable owner of a byte block through its life: allocation, writing, moving, shrinking
 * and freeing. The parameterised tests run once for each listed size, on both sides of the
 * kLargeBlock threshold, so that small and large blocks keep the same promises. The plain tests
 * cover the rest: the alignment of large blocks, the null handle for zero bytes, and the size and
 * contents after a shrink.
 */
#include "platform/framework/global_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

struct BlockCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::size_t bytes;
};

class GlobalBlockSizes : public ::testing::TestWithParam<BlockCase> {};

// Small blocks, one just under the mapping threshold, the threshold itself and one far above it.
INSTANTIATE_TEST_SUITE_P(Sizes, GlobalBlockSizes,
                         ::testing::Values(BlockCase{"OneByte", 1}, BlockCase{"Page", 4096},
                                           BlockCase{"JustBelowLarge", GlobalBlock::kLargeBlock - 1},
                                           BlockCase{"Large", GlobalBlock::kLargeBlock},
                                           BlockCase{"LargeOdd", GlobalBlock::kLargeBlock * 3 + 12345}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(GlobalBlockSizes, AllocIsZeroFilledAndWritableToItsLastByte) {
  GlobalBlock block = GlobalBlock::Alloc(GetParam().bytes);
  ASSERT_TRUE(block);
  ASSERT_EQ(block.size(), GetParam().bytes);
  const BYTE* p = block.data();
  // Has to run before the writes below, which spoil the zero fill.
  EXPECT_TRUE(std::all_of(p, p + block.size(), [](BYTE b) { return b == 0; }));
  block.data()[0] = 0xAB;
  // In the one-byte case this is the first byte again, so only this later value can be read back.
  block.data()[block.size() - 1] = 0xCD;
  EXPECT_EQ(block.data()[block.size() - 1], 0xCD);
}

TEST_P(GlobalBlockSizes, AllocForWriteHoldsWhatIsWrittenAndSurvivesMoves) {
  GlobalBlock block = GlobalBlock::AllocForWrite(GetParam().bytes);
  ASSERT_TRUE(block);
  ASSERT_EQ(block.size(), GetParam().bytes);
  // Nothing is assumed about the contents before this point; the later checks read only what is
  // written here.
  std::memset(block.data(), 0x5A, block.size());
  GlobalBlock moved(std::move(block));
  EXPECT_FALSE(block);  // NOLINT(bugprone-use-after-move): a moved-from block is the null handle
  EXPECT_EQ(block.size(), 0u);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved.data()[moved.size() / 2], 0x5A);
  GlobalBlock assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.data()[assigned.size() - 1], 0x5A);
  assigned.Free();
  EXPECT_FALSE(assigned);
}

TEST(GlobalBlock, LargeBlocksStartOnAHugePageBoundary) {
  if (!GlobalBlock::MapsLargeBlocks()) GTEST_SKIP() << "large blocks are plain arrays in this build";
  GlobalBlock block = GlobalBlock::AllocForWrite(GlobalBlock::kLargeBlock + 1);
  ASSERT_TRUE(block);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % (std::uintptr_t{2} << 20), 0u);
}

TEST(GlobalBlock, ZeroBytesAndShrinkKeepTheHandleRules) {
  EXPECT_FALSE(GlobalBlock::Alloc(0));
  EXPECT_FALSE(GlobalBlock::AllocForWrite(0));
  GlobalBlock block = GlobalBlock::Alloc(GlobalBlock::kLargeBlock * 2);
  ASSERT_TRUE(block);
  block.Shrink(100);
  EXPECT_EQ(block.size(), 100u);
  block.Shrink(1000);  // never grows
  EXPECT_EQ(block.size(), 100u);
}

// A shrunk large block gives its tail back: what is kept still reads as written, and survives a
// move, down to a size inside its first page as well as beyond one.
TEST(GlobalBlock, ShrunkLargeBlockKeepsItsBytes) {
  for (const std::size_t kept : {std::size_t{10}, std::size_t{4096}, GlobalBlock::kLargeBlock / 3 + 7}) {
    GlobalBlock block = GlobalBlock::AllocForWrite(GlobalBlock::kLargeBlock * 2);
    ASSERT_TRUE(block);
    // The bytes run 1, 8, 15 and so on modulo 256. As 7 is odd, the pattern repeats only after 256
    // bytes, so contents shifted by any distance that is not a multiple of 256 are noticed.
    for (std::size_t i = 0; i < block.size(); ++i) block.data()[i] = static_cast<BYTE>(i * 7 + 1);
    block.Shrink(kept);
    GlobalBlock moved = std::move(block);
    ASSERT_EQ(moved.size(), kept);
    for (std::size_t i = 0; i < kept; ++i) ASSERT_EQ(moved.data()[i], static_cast<BYTE>(i * 7 + 1)) << kept << " " << i;
    // The last kept byte must still be writable, not only readable.
    moved.data()[kept - 1] = 0;
  }
}

}  // namespace
