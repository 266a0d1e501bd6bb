// What a BMP's headers say, checked against the bytes that hold them.

#include <gtest/gtest.h>

#include <vector>

#include "image/bmp_reader.h"
#include "image/byte_order.h"
#include "tests/support/reader_files.h"

namespace {

TEST(BmpEdgeTest, IndexedPictureWithoutTableIsRefused) {
  // Colours used 0 asks for 256 entries: without an offset they would run past the end.
  std::vector<BYTE> file = MakeBmp(1, 1, 8, 0, 0, {0, 0, 0, 0});
  StoreU32(&file[10], 0);
  EXPECT_EQ(DecodeBmp(file).fault, ReadFault::kTruncated);
  // With the offset right after the header there is room for no entry at all.
  StoreU32(&file[10], 54);
  EXPECT_EQ(DecodeBmp(file).fault, ReadFault::kBadHeader);
}

}  // namespace
