// Reading pictures from open files as the loader hands them over: the bytes it read to tell the
// format are passed on (so pipes work), an offset to the bits past the end falls back to the rows
// after the table, and only what the picture needs is read of a file much larger than it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "image/bmp_reader.h"
#include "image/byte_order.h"
#include "image/dib.h"
#include "image/pcx_reader.h"
#include "tests/support/corpus.h"
#include "tests/support/reference_image.h"

namespace fs = std::filesystem;

namespace {

const std::string kCorpus = SCRIVEL_CORPUS_DIR;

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

std::vector<BYTE> Indices(const GlobalBlock& dib) {
  const std::optional<IndexImage> image = DibIndices(dib);
  return image ? image->values : std::vector<BYTE>{};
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

// ---- The bytes already read are handed on ----

TEST(FileSourceTest, ReadersGoOnFromTheBytesTheCallerAlreadyRead) {
  for (const char* name : {"bmpsuite/g/pal8.bmp", "pcx/p8_pattern101x37_pil.pcx", "pcx/mono_lines640x480_im.pcx"}) {
    SCOPED_TRACE(name);
    if (const std::string missing = MissingCorpusFile(name); !missing.empty()) GTEST_SKIP() << missing;
    const std::string path = kCorpus + "/" + name;
    const bool pcx = std::string(name).ends_with(".pcx");
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    const DibResult whole = pcx ? DecodePcx(bytes) : DecodeBmp(bytes);
    ASSERT_TRUE(whole.dib);
    // Through a pipe, which cannot seek back over the two bytes read before the reader starts.
    std::FILE* pipe = ::popen(("cat '" + path + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    BYTE first[2];
    ASSERT_EQ(std::fread(first, 1, 2, pipe), 2u);
    const DibResult piped = pcx ? ReadPcxFile(pipe, first) : ReadBmpFile(pipe, first);
    ::pclose(pipe);
    ASSERT_EQ(ReadFaultName(piped.fault), "none");
    ASSERT_EQ(piped.dib.size(), whole.dib.size());
    EXPECT_TRUE(std::equal(whole.dib.data(), whole.dib.data() + whole.dib.size(), piped.dib.data()));
  }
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

// ---- A small picture in a large file ----

// Bytes this process has read through read(2) and its kin so far.
std::uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

class LargeFileTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists("/proc/self/io")) GTEST_SKIP() << "no read counter on this system";
    path_ = fs::temp_directory_path() / ("scrivel-large-" + std::to_string(::getpid()));
  }
  void TearDown() override { fs::remove(path_); }

  // `picture` at the start of a sparse file of kLength bytes, `ending` at its very end.
  void Write(const std::vector<BYTE>& picture, const std::vector<BYTE>& ending = {}) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, picture.data(), picture.size()), static_cast<ssize_t>(picture.size()));
    ASSERT_EQ(::ftruncate(fd, kLength - static_cast<off_t>(ending.size())), 0);
    ASSERT_EQ(::pwrite(fd, ending.data(), ending.size(), kLength - static_cast<off_t>(ending.size())),
              static_cast<ssize_t>(ending.size()));
    ::close(fd);
  }

  // Reads the file through `read` and tells how many of its bytes were read.
  template <typename Reader>
  std::uint64_t ReadWith(Reader read, DibResult& result) {
    std::FILE* file = std::fopen(path_.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return 0;
    const std::uint64_t before = BytesReadSoFar();
    result = read(file);
    const std::uint64_t after = BytesReadSoFar();
    std::fclose(file);
    return after - before;
  }

  static constexpr off_t kLength = off_t{1} << 30;  // sparse: no disk is used for it
  fs::path path_;
};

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
