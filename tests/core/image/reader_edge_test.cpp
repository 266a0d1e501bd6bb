// Hand-made pictures for what the corpora do not show: run-length codes at the picture's edges,
// runs carried across PCX lines, the smallest files, and every truncation of real files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "image/bmp_reader.h"
#include "image/byte_order.h"
#include "image/dib.h"
#include "image/pcx_reader.h"
#include "tests/support/corpus.h"
#include "tests/support/reference_image.h"

namespace {

// A BMP file with a 40-byte header, a table of `entries` grey entries, and `data` as its bits.
std::vector<BYTE> MakeBmp(LONG width, LONG height, WORD bits, DWORD compression, std::size_t entries,
                          const std::vector<BYTE>& data) {
  std::vector<BYTE> f(14 + 40 + entries * 4);
  f[0] = 'B';
  f[1] = 'M';
  StoreU32(&f[10], static_cast<DWORD>(f.size()));
  StoreU32(&f[14], 40);
  StoreU32(&f[18], static_cast<DWORD>(width));
  StoreU32(&f[22], static_cast<DWORD>(height));
  StoreU16(&f[26], 1);
  StoreU16(&f[28], bits);
  StoreU32(&f[30], compression);
  StoreU32(&f[46], static_cast<DWORD>(entries));
  for (std::size_t i = 0; i < entries; ++i) std::memset(&f[54 + 4 * i], static_cast<int>(i * 16), 3);
  f.resize(f.size() + data.size());
  std::copy(data.begin(), data.end(), f.end() - static_cast<std::ptrdiff_t>(data.size()));
  StoreU32(&f[2], static_cast<DWORD>(f.size()));
  return f;
}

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

TEST(BmpEdgeTest, TopDownRowsAreFlipped) {
  // 1 x 2, 24 bits, top row red then bottom row blue, stored top-down.
  const DibResult r = DecodeBmp(MakeBmp(1, -2, 24, 0, 0, {0, 0, 255, 0, 255, 0, 0, 0}));
  ASSERT_EQ(r.fault, ReadFault::kNone);
  EXPECT_EQ(ImageHeight(r.dib), 2);
  const std::optional<RgbImage> colours = DibColors(r.dib);
  EXPECT_EQ(colours->At(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(colours->At(0, 1), (Rgb{0, 0, 255}));
}

TEST(BmpEdgeTest, SixteenBitFieldsAreScaledToFullRange) {
  // 5-6-5: 0xFFFF is white and 0x0821 the smallest step of each field.
  std::vector<BYTE> bits = {0xFF, 0xFF, 0x21, 0x08};
  std::vector<BYTE> file = MakeBmp(2, 1, 16, 3, 0, {});
  const BYTE masks[12] = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
  file.insert(file.end(), masks, masks + 12);
  file.insert(file.end(), bits.begin(), bits.end());
  StoreU32(&file[10], 14 + 40 + 12);
  const DibResult r = DecodeBmp(file);
  ASSERT_EQ(r.fault, ReadFault::kNone);
  const std::optional<RgbImage> c = DibColors(r.dib);
  EXPECT_EQ(c->At(0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(c->At(1, 0), (Rgb{8, 4, 8}));
}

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

TEST(BmpEdgeTest, IndexedPictureWithoutTableIsRefused) {
  // Colours used 0 asks for 256 entries: without an offset they would run past the end.
  std::vector<BYTE> file = MakeBmp(1, 1, 8, 0, 0, {0, 0, 0, 0});
  StoreU32(&file[10], 0);
  EXPECT_EQ(DecodeBmp(file).fault, ReadFault::kTruncated);
  // With the offset right after the header there is room for no entry at all.
  StoreU32(&file[10], 54);
  EXPECT_EQ(DecodeBmp(file).fault, ReadFault::kBadHeader);
}

std::vector<BYTE> Pcx(LONG width, LONG height, BYTE bits, WORD bytesPerLine, const std::vector<BYTE>& data) {
  std::vector<BYTE> f(kPcxHeaderSize, 0);
  f[0] = kPcxManufacturer;
  f[1] = 5;
  f[2] = 1;
  f[3] = bits;
  StoreU16(&f[8], static_cast<WORD>(width - 1));
  StoreU16(&f[10], static_cast<WORD>(height - 1));
  f[65] = 1;
  StoreU16(&f[66], bytesPerLine);
  f.resize(f.size() + data.size());
  std::copy(data.begin(), data.end(), f.end() - static_cast<std::ptrdiff_t>(data.size()));
  if (bits == 8) f.resize(f.size() + kPcxPaletteSize, 0);
  return f;
}

TEST(PcxEdgeTest, RunLongerThanItsLineCarriesIntoTheNextLine) {
  // Two 3-byte lines from one run of 5 and a literal.
  const DibResult r = DecodePcx(Pcx(3, 2, 8, 3, {0xC5, 7, 9}));
  ASSERT_EQ(r.fault, ReadFault::kNone);
  EXPECT_EQ(DibIndices(r.dib)->values, (std::vector<BYTE>{7, 7, 7, 7, 7, 9}));
}

TEST(PcxEdgeTest, HeaderFieldsAndRowPaddingAreWrittenNotLeftOver) {
  // The block is not zero-filled before decoding: leave dirt in memory of the block's size first,
  // so that a byte the decoder forgets to write shows as 0xEE. 5 pixels: 6 bytes a line, 8 a row.
  const std::vector<BYTE> file = Pcx(5, 3, 8, 6, {0xC6, 4, 0xC6, 5, 0xC6, 6});
  for (int round = 0; round < 4; ++round) {
    {
      GlobalBlock dirt = GlobalBlock::AllocForWrite(kInfoHeaderSize + 1024 + 3 * 8);
      ASSERT_TRUE(dirt);
      std::fill(dirt.data(), dirt.data() + dirt.size(), BYTE{0xEE});
    }
    const DibResult r = DecodePcx(file);
    ASSERT_EQ(r.fault, ReadFault::kNone);
    const BYTE* d = r.dib.data();
    for (std::size_t i = 16; i < kInfoHeaderSize; ++i) EXPECT_EQ(d[i], 0) << "header byte " << i;
    const BYTE* rows = d + kInfoHeaderSize + 1024;
    for (std::size_t row = 0; row < 3; ++row) {
      EXPECT_EQ(rows[row * 8 + 5], 6 - row) << "the line's sixth byte is kept";
      EXPECT_EQ(rows[row * 8 + 6], 0) << "padding of row " << row;
      EXPECT_EQ(rows[row * 8 + 7], 0) << "padding of row " << row;
    }
  }
}

struct RandomPcxCase {
  const char* name;
  LONG width;
  BYTE bits;
  WORD bytesPerLine;
};

void PrintTo(const RandomPcxCase& c, std::ostream* os) { *os << c.name; }

class RandomPcxTest : public ::testing::TestWithParam<RandomPcxCase> {};

// Lines long enough for the decoder's wide stores, coded with every kind of byte: literals, runs of
// 0 to 63 (runs crossing line ends among them), a run ending exactly at the data's end. Checked
// against a plain byte-by-byte decode written here.
TEST_P(RandomPcxTest, LongLinesDecodeAsTheyReadByteByByte) {
  const RandomPcxCase& c = GetParam();
  const LONG height = 37;
  std::mt19937 random(static_cast<unsigned>(c.width * 131 + c.bytesPerLine));
  std::vector<BYTE> data;
  std::vector<BYTE> lineBytes;  // what the file's lines hold, all lines one after the other
  const std::size_t total = static_cast<std::size_t>(c.bytesPerLine) * static_cast<std::size_t>(height);
  while (lineBytes.size() < total) {
    const auto kind = static_cast<unsigned>(random() % 4);
    const auto value = static_cast<BYTE>(random());
    if (kind == 0 && value < 0xC0) {
      data.push_back(value);
      lineBytes.push_back(value);
    } else {
      const auto count = static_cast<unsigned>(kind == 1 ? 1 + random() % 63 : random() % 4);  // 0 stores nothing
      data.push_back(static_cast<BYTE>(0xC0 | count));
      data.push_back(value);
      lineBytes.insert(lineBytes.end(), count, value);
    }
  }
  const DibResult r = DecodePcx(Pcx(c.width, height, c.bits, c.bytesPerLine, data));
  ASSERT_EQ(r.fault, ReadFault::kNone);
  const auto stride = static_cast<std::size_t>(DibRowBytes(c.width, c.bits));
  const std::size_t kept = std::min<std::size_t>(c.bytesPerLine, stride);
  const BYTE* rows = r.dib.data() + kInfoHeaderSize + (std::size_t{4} << c.bits);
  for (LONG line = 0; line < height; ++line) {
    const BYTE* row = rows + static_cast<std::size_t>(height - 1 - line) * stride;
    const BYTE* expected = lineBytes.data() + static_cast<std::size_t>(line) * c.bytesPerLine;
    ASSERT_TRUE(std::equal(row, row + kept, expected)) << "line " << line;
    ASSERT_TRUE(std::all_of(row + kept, row + stride, [](BYTE b) { return b == 0; })) << "padding of line " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RandomPcxTest,
                         ::testing::Values(RandomPcxCase{"Lines8BitFitTheirRows", 300, 8, 300},
                                           RandomPcxCase{"Lines8BitShorterThanRows", 301, 8, 302},
                                           RandomPcxCase{"Lines8BitLongerThanRows", 101, 8, 112},
                                           RandomPcxCase{"Lines1BitWide", 1000, 1, 126},
                                           RandomPcxCase{"LinesJustOverTheWideStore", 65, 8, 66}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PcxEdgeTest, DataTooShortForTheDeclaredLinesIsRefusedBeforeDecoding) {
  // 32767 x 32767 from four bytes: the block would be a gigabyte.
  EXPECT_EQ(DecodePcx(Pcx(32767, 32767, 8, 32767, {0xFF, 0, 0xFF, 0})).fault, ReadFault::kTruncated);
}

TEST(PcxEdgeTest, ReadPcxRunReportsTheEndBetweenCountAndValue) {
  const BYTE data[] = {0x41, 0xC3, 0x42, 0xC2};
  PcxStream stream{data, data + sizeof data};
  PcxRun run;
  ASSERT_TRUE(ReadPcxRun(stream, run));
  EXPECT_EQ(run.value, 0x41);
  EXPECT_EQ(run.count, 1u);
  ASSERT_TRUE(ReadPcxRun(stream, run));
  EXPECT_EQ(run.value, 0x42);
  EXPECT_EQ(run.count, 3u);
  EXPECT_FALSE(ReadPcxRun(stream, run));
}

// Every prefix of a real file is refused or decodes into a consistent block; the sanitizer build
// watches the reads.
struct TruncationCase {
  const char* file;
  bool pcx;
};

void PrintTo(const TruncationCase& c, std::ostream* os) { *os << c.file; }

const TruncationCase kTruncations[] = {
    {"bmpsuite/g/pal8rle.bmp", false},     {"bmpsuite/g/pal4rle.bmp", false}, {"bmpsuite/g/rgb32bf.bmp", false},
    {"bmpsuite/g/pal8v5.bmp", false},      {"bmpsuite/g/pal8os2.bmp", false}, {"bmpsuite/q/pal8rletrns.bmp", false},
    {"bmpsuite/g/pal8topdown.bmp", false}, {"bmpsuite/q/pal2.bmp", false},    {"pcx/p8_pattern101x37_pil.pcx", true},
    {"pcx/mono_mono33x20_im.pcx", true},
};

class TruncationTest : public testing::TestWithParam<TruncationCase> {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingCorpusFile(GetParam().file); !missing.empty()) GTEST_SKIP() << missing;
  }
};

TEST_P(TruncationTest, EveryPrefixIsRefusedOrConsistent) {
  const std::vector<BYTE> whole = ReadFileBytes(std::string(SCRIVEL_CORPUS_DIR) + "/" + GetParam().file);
  ASSERT_FALSE(whole.empty());
  auto decode = [](std::span<const BYTE> bytes) { return GetParam().pcx ? DecodePcx(bytes) : DecodeBmp(bytes); };
  const DibResult full = decode(whole);
  ASSERT_TRUE(full.dib);
  const std::span<const BYTE> expected(full.dib.data(), full.dib.size());
  for (std::size_t n = 0; n < whole.size(); ++n) {
    // A copy of exactly n bytes, so that the sanitizer sees any read past them.
    const std::vector<BYTE> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    const DibResult r = decode(prefix);
    if (!r.dib) continue;
    // Only what follows the pixels may be missing (RLE codes after the last row, a palette that a
    // monochrome file does not use): the pixels are the same. A 256-colour PCX takes its palette
    // from wherever its last 768 bytes are, so only its rows are compared.
    const std::size_t from = GetParam().pcx ? PixelDataOffset(r.dib) : 0;
    ASSERT_EQ(r.dib.size(), expected.size()) << n << " bytes";
    ASSERT_TRUE(
        std::ranges::equal(std::span<const BYTE>(r.dib.data(), r.dib.size()).subspan(from), expected.subspan(from)))
        << n << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, TruncationTest, testing::ValuesIn(kTruncations), [](const auto& row) {
  std::string name = row.param.file;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

}  // namespace
