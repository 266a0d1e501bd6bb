// Every truncation of real BMP and PCX files: each prefix is refused or reads as the whole file's
// pixels, and the sanitizer build watches that no reader reads past the prefix it is given.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "image/bmp_reader.h"
#include "image/dib.h"
#include "image/pcx_reader.h"
#include "tests/support/corpus.h"
#include "tests/support/reference_image.h"

namespace {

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
