// The BMP reader's own steps: the file header (its signature, its offset to the rows, even one
// past the end of the file), from bytes and from an open file, and of a file much larger than its
// picture only what the picture needs is read.

#include "image/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "image/byte_order.h"
#include "image/dib.h"
#include "tests/support/reader_files.h"

namespace {

TEST(BmpEdgeTest, SmallestFilesAreRefused) {
  // A "BM" file header with nothing after it holds no DIB header to read.
  std::vector<BYTE> file(14, 0);
  file[0] = 'B';
  file[1] = 'M';
  EXPECT_EQ(DecodeBmp(file).fault, ReadFault::kTooShort);
  file.resize(13);
  EXPECT_EQ(DecodeBmp(file).fault, ReadFault::kTooShort);
  file = std::vector<BYTE>(20, 0);
  EXPECT_EQ(DecodeBmp(file).fault, ReadFault::kNotBmp);
}

TEST(BmpEdgeTest, ZeroSizedPictureIsAccepted) {
  const DibResult r = DecodeBmp(MakeBmp(0, 0, 24, 0, 0, {}));
  ASSERT_EQ(r.fault, ReadFault::kNone);
  EXPECT_EQ(r.dib.size(), 40u);
}

// A 2 x 2 8-bit BMP with a 16-entry table and its rows right after it.
std::vector<BYTE> SmallBmp() {
  std::vector<BYTE> f(14 + 40 + 16 * 4 + 2 * 4, 0);
  f[0] = 'B';
  f[1] = 'M';
  StoreU32(&f[2], static_cast<DWORD>(f.size()));
  StoreU32(&f[10], 14 + 40 + 16 * 4);
  StoreU32(&f[14], 40);
  StoreU32(&f[18], 2);
  StoreU32(&f[22], 2);
  StoreU16(&f[26], 1);
  StoreU16(&f[28], 8);
  StoreU32(&f[46], 16);
  for (std::size_t i = 0; i < 16; ++i) std::memset(&f[54 + 4 * i], static_cast<int>(i * 16), 3);
  const BYTE rows[8] = {1, 2, 0, 0, 3, 4, 0, 0};  // bottom row first
  std::memcpy(&f[54 + 64], rows, sizeof rows);
  return f;
}

// ---- An offset to the bits past the end of the file ----

struct OffsetCase {
  const char* name;
  DWORD offset;     // 0: the file's own
  std::size_t cut;  // bytes removed from the end
  ReadFault fault;
};

const OffsetCase kOffsets[] = {
    {"offset_as_written", 0, 0, ReadFault::kNone},
    {"offset_one_past_the_end", 14 + 40 + 64 + 8 + 1, 0, ReadFault::kNone},
    {"offset_far_past_the_end", 0x7FFFFFF0, 0, ReadFault::kNone},
    // The fallback needs the rows to fit after the table.
    {"past_the_end_and_rows_cut_short", 0x7FFFFFF0, 1, ReadFault::kTruncated},
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class BmpOffsetTest : public testing::TestWithParam<OffsetCase> {};

TEST_P(BmpOffsetTest, PastTheEndFallsBackToTheRowsAfterTheTable) {
  const OffsetCase& c = GetParam();
  std::vector<BYTE> file = SmallBmp();
  if (c.offset != 0) StoreU32(&file[10], c.offset);
  file.resize(file.size() - c.cut);

  const DibResult decoded = DecodeBmp(file);
  ASSERT_EQ(ReadFaultName(decoded.fault), ReadFaultName(c.fault));
  if (c.fault == ReadFault::kNone) {
    EXPECT_EQ(Indices(decoded.dib), (std::vector<BYTE>{3, 4, 1, 2}));
  }

  // The same from an open file.
  std::FILE* open = std::tmpfile();
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), open), file.size());
  std::rewind(open);
  const DibResult fromFile = ReadBmpFile(open);
  std::fclose(open);
  EXPECT_EQ(ReadFaultName(fromFile.fault), ReadFaultName(c.fault));
  if (c.fault == ReadFault::kNone) {
    EXPECT_EQ(Indices(fromFile.dib), (std::vector<BYTE>{3, 4, 1, 2}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BmpOffsetTest, testing::ValuesIn(kOffsets),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(LargeFileTest, BmpReadsHeadersTableAndRowsOnly) {
  const std::vector<BYTE> picture = SmallBmp();
  Write(picture);
  DibResult result;
  const std::uint64_t read = ReadWith([](std::FILE* f) { return ReadBmpFile(f); }, result);
  ASSERT_EQ(ReadFaultName(result.fault), "none");
  EXPECT_EQ(Indices(result.dib), (std::vector<BYTE>{3, 4, 1, 2}));
  EXPECT_EQ(result.dib.size(), picture.size() - 14);
  EXPECT_LT(read, 1u << 20) << "of a file of " << kLength << " bytes";
}

}  // namespace
