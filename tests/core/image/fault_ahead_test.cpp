// The pages of a large block faulted in on another thread: all of them present once it is done,
// the bytes written meanwhile kept, and no thread for a block too small to need one.

#include "image/fault_ahead.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstddef>
#include <vector>

#include "platform/framework/global_block.h"

namespace {

constexpr std::size_t kPage = 4096;

// Whether this system populates pages on request (a kernel of 5.14 or later).
bool SystemPopulates() {
#if defined(MADV_POPULATE_WRITE)
  GlobalBlock probe = GlobalBlock::AllocForWrite(GlobalBlock::kLargeBlock);
  return probe && madvise(probe.data(), kPage, MADV_POPULATE_WRITE) == 0;
#else
  return false;
#endif
}

// Pages of the block not present in memory.
std::size_t AbsentPages(const GlobalBlock& block) {
  const std::size_t pages = (block.size() + kPage - 1) / kPage;
  std::vector<unsigned char> present(pages);
  if (mincore(const_cast<BYTE*>(block.data()), block.size(), present.data()) != 0) return pages;
  std::size_t absent = 0;
  for (const unsigned char p : present) absent += (p & 1) == 0 ? 1 : 0;
  return absent;
}

BYTE Pattern(std::size_t i) { return static_cast<BYTE>(i * 131 + 7); }

TEST(FaultAhead, EveryPageOfALargeBlockIsPresentAndWrittenBytesAreKept) {
  if (!GlobalBlock::MapsLargeBlocks() || !SystemPopulates()) GTEST_SKIP() << "no mapped blocks to populate here";
  // Not a whole number of huge pages, so that the last, partial step is taken too.
  GlobalBlock block = GlobalBlock::AllocForWrite(GlobalBlock::kLargeBlock * 3 + 12345);
  ASSERT_TRUE(block);
  ASSERT_GT(AbsentPages(block), 0u);
  FaultAhead ahead;
  ahead.Start(block);
  ASSERT_TRUE(ahead.Started());
  // Written from the start while the thread works from the end: the two meet on the way.
  for (std::size_t i = 0; i < block.size(); ++i) block.data()[i] = Pattern(i);
  ahead.Wait();
  EXPECT_EQ(AbsentPages(block), 0u);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < block.size(); ++i) changed += block.data()[i] != Pattern(i) ? 1 : 0;
  EXPECT_EQ(changed, 0u);
}

TEST(FaultAhead, PagesNotYetWrittenReadAsZero) {
  if (!GlobalBlock::MapsLargeBlocks() || !SystemPopulates()) GTEST_SKIP() << "no mapped blocks to populate here";
  GlobalBlock block = GlobalBlock::Alloc(GlobalBlock::kLargeBlock * 2);
  ASSERT_TRUE(block);
  FaultAhead ahead;
  ahead.Start(block);
  ahead.Wait();
  std::size_t nonZero = 0;
  for (std::size_t i = 0; i < block.size(); i += 511) nonZero += block.data()[i] != 0 ? 1 : 0;
  EXPECT_EQ(nonZero, 0u);
}

TEST(FaultAhead, NoThreadForASmallBlockNorAnEmptyOne) {
  GlobalBlock small = GlobalBlock::Alloc(GlobalBlock::kLargeBlock - 1);
  GlobalBlock none;
  FaultAhead ahead;
  ahead.Start(small);
  EXPECT_FALSE(ahead.Started());
  ahead.Start(none);
  EXPECT_FALSE(ahead.Started());
}

// Stopped at once, as a decoder that gives up stops it, the thread ends before the block is freed.
TEST(FaultAhead, StopsBeforeItsBlockIsFreed) {
  GlobalBlock block = GlobalBlock::Alloc(GlobalBlock::kLargeBlock * 8);
  ASSERT_TRUE(block);
  {
    FaultAhead ahead;
    ahead.Start(block);
    ahead.Stop();
    EXPECT_FALSE(ahead.Started());
  }
  block.Free();
  FaultAhead again;
  GlobalBlock other = GlobalBlock::Alloc(GlobalBlock::kLargeBlock);
  again.Start(other);
  EXPECT_EQ(again.Started(), GlobalBlock::MapsLargeBlocks());
}

}  // namespace
