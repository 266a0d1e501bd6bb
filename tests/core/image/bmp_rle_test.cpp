// The run-length codes of 8- and 4-bit BMP files: runs, absolute blocks, deltas and ends of line
// and picture, and every code that would reach outside the picture refused.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "image/bmp_reader.h"
#include "tests/support/reader_files.h"
#include "tests/support/reference_image.h"

namespace {

std::vector<BYTE> Rle8(LONG width, LONG height, const std::vector<BYTE>& codes) {
  return MakeBmp(width, height, 8, 1, 16, codes);
}

struct RleCase {
  const char* name;
  std::vector<BYTE> codes;  // for a 4 x 2 RLE8 picture
  ReadFault fault;
  std::vector<BYTE> indices;  // top row first, when it decodes
};

void PrintTo(const RleCase& c, std::ostream* os) { *os << c.name; }

const RleCase kRleCases[] = {
    {"runs_and_end_of_lines", {4, 1, 0, 0, 4, 2, 0, 1}, ReadFault::kNone, {2, 2, 2, 2, 1, 1, 1, 1}},
    {"absolute_block_padded", {0, 3, 5, 6, 7, 0, 1, 8, 0, 0, 0, 1}, ReadFault::kNone, {0, 0, 0, 0, 5, 6, 7, 8}},
    {"delta_skips_to_index_0", {0, 2, 1, 1, 3, 9, 0, 1}, ReadFault::kNone, {0, 9, 9, 9, 0, 0, 0, 0}},
    {"end_of_line_after_last_row", {4, 1, 0, 0, 4, 2, 0, 0, 0, 1}, ReadFault::kNone, {2, 2, 2, 2, 1, 1, 1, 1}},
    {"no_end_code_after_last_row", {4, 1, 0, 0, 4, 2, 0, 0}, ReadFault::kNone, {2, 2, 2, 2, 1, 1, 1, 1}},
    {"run_past_the_row", {5, 1, 0, 1}, ReadFault::kBadRle, {}},
    {"run_after_the_row_ended", {4, 1, 1, 1, 0, 1}, ReadFault::kBadRle, {}},
    {"absolute_past_the_row", {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}, ReadFault::kBadRle, {}},
    {"delta_above_the_picture", {0, 2, 0, 2, 0, 1}, ReadFault::kBadRle, {}},
    {"delta_right_of_the_row", {0, 2, 5, 0, 0, 1}, ReadFault::kBadRle, {}},
    {"run_below_the_picture", {0, 0, 0, 0, 1, 1, 0, 1}, ReadFault::kBadRle, {}},
    {"data_ends_mid_picture", {4, 1, 0, 0}, ReadFault::kTruncated, {}},
    {"absolute_block_cut_off", {0, 4, 1, 2}, ReadFault::kTruncated, {}},
    {"delta_cut_off", {0, 2, 1}, ReadFault::kTruncated, {}},
};

class RleTest : public testing::TestWithParam<RleCase> {};

TEST_P(RleTest, EveryCodeStaysInsideThePicture) {
  const DibResult r = DecodeBmp(Rle8(4, 2, GetParam().codes));
  ASSERT_EQ(ReadFaultName(r.fault), ReadFaultName(GetParam().fault));
  if (!r.dib) return;
  const std::optional<IndexImage> indices = DibIndices(r.dib);
  ASSERT_TRUE(indices);
  EXPECT_EQ(indices->values, GetParam().indices);
}

INSTANTIATE_TEST_SUITE_P(Codes, RleTest, testing::ValuesIn(kRleCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Rle4Test, NibblesAlternateAndOddRunsEndOnTheHighNibble) {
  // 6 x 1: a run of 3 of (1, 2), then an absolute block of 3 (3, 4, 5) padded to two bytes.
  const DibResult r = DecodeBmp(MakeBmp(6, 1, 4, 2, 16, {3, 0x12, 0, 3, 0x34, 0x50, 0, 1}));
  ASSERT_EQ(r.fault, ReadFault::kNone);
  EXPECT_EQ(DibIndices(r.dib)->values, (std::vector<BYTE>{1, 2, 1, 3, 4, 5}));
}

}  // namespace
