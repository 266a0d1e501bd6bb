// The file form of a block: a 14-byte file header whose size and offset to the rows are those of
// the block it precedes, and the block after it unchanged.

#include "image/bmp_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "image/bmp_reader.h"
#include "image/byte_order.h"
#include "image/dib.h"
#include "tests/support/dib_blocks.h"

namespace {

TEST(BmpFileBytesTest, TheHeaderCountsTheFileAndPointsAtTheRows) {
  struct Case {
    const char* name;
    GlobalBlock block;
    DWORD bitsOffset;  // from the file's start
  };
  Case cases[] = {{"info_16_entries", InfoBlock(3, 2, 8, 16, 16), 14 + 40 + 64},
                  {"info_no_table", InfoBlock(5, 1, 24, 0, 0), 14 + 40},
                  {"core_256_entries", CoreBlock(4, 3, 8, 256), 14 + 12 + 768}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows of a pattern, so that a block copied from the wrong place shows.
    for (std::size_t i = PixelDataOffset(c.block); i < c.block.size(); ++i) c.block.data()[i] = static_cast<BYTE>(i);
    const std::vector<BYTE> file = BmpFileBytes(c.block);
    ASSERT_EQ(file.size(), c.block.size() + kBmpFileHeaderSize);
    EXPECT_EQ(LoadU16(file.data()), kBmpSignature);
    EXPECT_EQ(LoadU32(file.data() + 2), file.size());
    EXPECT_EQ(LoadU32(file.data() + 6), 0u) << "the reserved fields";
    EXPECT_EQ(LoadU32(file.data() + 10), c.bitsOffset);
    EXPECT_TRUE(std::equal(c.block.data(), c.block.data() + c.block.size(), file.data() + kBmpFileHeaderSize));
    // The reader takes it back as the same block.
    const DibResult back = DecodeBmp(file);
    ASSERT_EQ(back.fault, ReadFault::kNone);
    EXPECT_TRUE(std::equal(c.block.data(), c.block.data() + c.block.size(), back.dib.data(),
                           back.dib.data() + back.dib.size()));
  }
}

TEST(BmpFileBytesTest, NoBlockGivesNoFile) { EXPECT_TRUE(BmpFileBytes(GlobalBlock()).empty()); }

}  // namespace
