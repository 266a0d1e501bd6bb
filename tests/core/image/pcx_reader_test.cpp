// The PCX reader on hand-made files: runs carried across lines, every byte of the block written,
// long lines against a plain decode, runs of count 0 from a file and a pipe, and of a file much
// larger than its picture only the header, what its lines can take and the palette read.

#include "image/pcx_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "image/byte_order.h"
#include "image/dib.h"
#include "tests/support/reader_files.h"
#include "tests/support/reference_image.h"
#include "tests/support/test_pictures.h"

namespace fs = std::filesystem;

namespace {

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

// ---- Runs of count 0 ----

struct EmptyRunCase {
  const char* name;
  unsigned bits;             // 8: 2 x 2 with a palette; 1: 16 x 2, no palette
  std::size_t before;        // empty runs before the first line
  std::size_t between;       // empty runs after the first line
  std::vector<BYTE> ending;  // what follows: the lines' last bytes
  ReadFault fault;
};

const EmptyRunCase kEmptyRuns[] = {
    {"few_before_the_lines", 8, 3, 0, {3, 4}, ReadFault::kNone},
    {"more_than_the_lines_take", 8, 100, 0, {3, 4}, ReadFault::kNone},
    {"between_the_lines", 8, 0, 100, {3, 4}, ReadFault::kNone},
    {"beyond_a_megabyte", 8, 600'000, 600'000, {3, 4}, ReadFault::kNone},
    {"monochrome", 1, 100, 100, {0x0F, 0x3C}, ReadFault::kNone},
    {"and_no_last_line", 8, 100, 100, {}, ReadFault::kTruncated},
    {"and_a_count_without_its_value", 8, 100, 100, {3, 0xC0}, ReadFault::kTruncated},
    {"monochrome_and_no_last_line", 1, 0, 100, {}, ReadFault::kTruncated},
};

void PrintTo(const EmptyRunCase& c, std::ostream* os) { *os << c.name; }

std::vector<BYTE> PcxWithEmptyRuns(const EmptyRunCase& c) {
  std::vector<BYTE> f(kPcxHeaderSize, 0);
  f[0] = kPcxManufacturer;
  f[1] = 5;
  f[2] = 1;
  f[3] = static_cast<BYTE>(c.bits);
  StoreU16(&f[8], c.bits == 8 ? 1 : 15);  // Xmax
  StoreU16(&f[10], 1);                    // Ymax
  f[65] = 1;
  StoreU16(&f[66], 2);
  const auto empty = [&f](std::size_t runs) {
    for (std::size_t i = 0; i < runs; ++i) f.insert(f.end(), {0xC0, static_cast<BYTE>(i)});
  };
  empty(c.before);
  f.insert(f.end(), {0xC1, 0xC7, 2});  // the first line, its first byte as a run of one
  empty(c.between);
  f.insert(f.end(), c.ending.begin(), c.ending.end());
  if (c.bits == 8) {
    f.push_back(12);
    for (std::size_t i = 0; i < kPcxPaletteSize; ++i) f.push_back(static_cast<BYTE>(i * 7));
  }
  return f;
}

class PcxEmptyRunTest : public testing::TestWithParam<EmptyRunCase> {
 protected:
  void TearDown() override { fs::remove(path_); }
  fs::path path_ = fs::temp_directory_path() / ("scrivel-empty-runs-" + std::to_string(::getpid()));
};

TEST_P(PcxEmptyRunTest, FileAndPipeReadWhatTheDecoderReads) {
  const EmptyRunCase& c = GetParam();
  const std::vector<BYTE> bytes = PcxWithEmptyRuns(c);
  const DibResult decoded = DecodePcx(bytes);
  ASSERT_EQ(ReadFaultName(decoded.fault), ReadFaultName(c.fault));
  {
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  for (const bool piped : {false, true}) {
    SCOPED_TRACE(piped ? "pipe" : "regular file");
    std::FILE* file = piped ? ::popen(("cat '" + path_.string() + "'").c_str(), "r") : std::fopen(path_.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The loader has read the first two bytes to tell the format.
    BYTE first[2];
    ASSERT_EQ(std::fread(first, 1, 2, file), 2u);
    const DibResult read = ReadPcxFile(file, first);
    if (piped) {
      ::pclose(file);
    } else {
      std::fclose(file);
    }
    ASSERT_EQ(ReadFaultName(read.fault), ReadFaultName(c.fault));
    ASSERT_EQ(read.dib.size(), decoded.dib.size());
    EXPECT_TRUE(std::equal(decoded.dib.data(), decoded.dib.data() + decoded.dib.size(), read.dib.data()));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PcxEmptyRunTest, testing::ValuesIn(kEmptyRuns),
                         [](const auto& row) { return std::string(row.param.name); });

// A file read whole into a mapping of its own gives its pages back as the lines are decoded: what
// the decoder reads is never among them. Noise of every value, so that runs of one and of many, of
// one byte and of two, cross every page boundary.
TEST(PcxReadBehindTest, AFileOfManyPagesReadsAsItsBytesDecode) {
  Canvas canvas(4000, 2500);
  std::mt19937 random(2500);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const auto r = random();
      canvas.Set(x, y, static_cast<BYTE>(r % 3 == 0 ? (x / 17) & 0xFF : (r >> 8) & 0xFF));
    }
  }
  PcxFormat format;
  format.bits = 8;
  format.palette = GreyRamp();
  const std::vector<BYTE> bytes = PcxBytes(canvas, format);
  ASSERT_GE(bytes.size(), GlobalBlock::kLargeBlock);  // a mapping of its own, so released behind
  const DibResult decoded = DecodePcx(bytes);
  ASSERT_EQ(ReadFaultName(decoded.fault), "none");
  const fs::path path = fs::temp_directory_path() / ("scrivel-read-behind-" + std::to_string(::getpid()));
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  BYTE first[2];
  ASSERT_EQ(std::fread(first, 1, 2, file), 2u);
  const DibResult read = ReadPcxFile(file, first);
  std::fclose(file);
  fs::remove(path);
  ASSERT_EQ(ReadFaultName(read.fault), "none");
  ASSERT_EQ(read.dib.size(), decoded.dib.size());
  EXPECT_TRUE(std::equal(decoded.dib.data(), decoded.dib.data() + decoded.dib.size(), read.dib.data()));
}

TEST_F(LargeFileTest, PcxReadsHeaderWhatItsLinesCanTakeAndThePalette) {
  // A 1 x 1 256-colour picture of index 0xC5 (stored as a run of one), and its palette at the end.
  std::vector<BYTE> header(kPcxHeaderSize, 0);
  header[0] = kPcxManufacturer;
  header[1] = 5;
  header[2] = 1;
  header[3] = 8;
  header[65] = 1;
  StoreU16(&header[66], 2);
  header.insert(header.end(), {0xC1, 0xC5, 0x07});
  std::vector<BYTE> palette(1 + kPcxPaletteSize, 0);
  palette[0] = 12;
  palette[1 + 3 * 0xC5] = 200;  // red of entry 0xC5
  Write(header, palette);

  DibResult result;
  const std::uint64_t read = ReadWith([](std::FILE* f) { return ReadPcxFile(f); }, result);
  ASSERT_EQ(ReadFaultName(result.fault), "none");
  EXPECT_EQ(Indices(result.dib), (std::vector<BYTE>{0xC5}));
  const std::optional<RgbImage> colours = DibColors(result.dib);
  ASSERT_TRUE(colours);
  EXPECT_EQ(colours->At(0, 0), (Rgb{200, 0, 0}));
  EXPECT_LT(read, 1u << 20) << "of a file of " << kLength << " bytes";
}

}  // namespace
