// Every file of the PCX corpus: monochrome and 256-colour files from three encoders and hand-made
// edge cases decode to the expected indices and colours in a block of the prescribed layout; other
// kinds and broken files are refused for the reason the corpus gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

#include "image/byte_order.h"
#include "image/dib.h"
#include "image/pcx_reader.h"
#include "tests/support/corpus.h"
#include "tests/support/reference_image.h"

namespace {

const std::string kPcx = std::string(SCRIVEL_CORPUS_DIR) + "/pcx/";

// For refused files the sides, depth and line length are 0 and are not looked at, since the test
// returns before it reaches them.
struct PcxCase {
  const char* file;
  ReadFault fault;       // kNone: decodes
  const char* expected;  // expected/NAME.idx.pgm (and NAME.rgb.ppm for 8 bits); nullptr: nothing to compare
  LONG width;
  LONG height;
  WORD bits;
  // Length of a line in the file, which can differ from the row length in the block: a picture 33
  // wide at 1 bit has lines of 5 or 6 bytes here, but rows of 8.
  std::size_t bytesPerLine;
};

constexpr ReadFault kOk = ReadFault::kNone;

// Two outcomes are easy to get wrong. A picture with no rows (edge_height0_p8) decodes to a header
// and table without pixels. A maximum below its minimum is reported as too large, not as a bad
// header. Several hand-made files name the expected picture of their parent, since they must
// decode to the same pixels.
const PcxCase kCases[] = {
    {"mono_1x1black_im.pcx", kOk, "mono_1x1black_im", 1, 1, 1, 1},
    {"mono_1x1black_netpbm.pcx", kOk, "mono_1x1black_netpbm", 1, 1, 1, 1},
    {"mono_1x1black_pil.pcx", kOk, "mono_1x1black_pil", 1, 1, 1, 2},
    {"mono_1x1colour_netpbm.pcx", kOk, "mono_1x1colour_netpbm", 1, 1, 1, 1},
    {"mono_1x1white_netpbm.pcx", kOk, "mono_1x1white_netpbm", 1, 1, 1, 1},
    {"mono_lines640x480_im.pcx", kOk, "mono_lines640x480_im", 640, 480, 1, 80},
    {"mono_lines640x480_netpbm.pcx", kOk, "mono_lines640x480_netpbm", 640, 480, 1, 80},
    {"mono_lines640x480_pil.pcx", kOk, "mono_lines640x480_pil", 640, 480, 1, 80},
    {"mono_mono33x20_im.pcx", kOk, "mono_mono33x20_im", 33, 20, 1, 5},
    {"mono_mono33x20_netpbm.pcx", kOk, "mono_mono33x20_netpbm", 33, 20, 1, 5},
    {"mono_mono33x20_pil.pcx", kOk, "mono_mono33x20_pil", 33, 20, 1, 6},
    {"mono_wide32767x2_netpbm.pcx", kOk, "mono_wide32767x2_netpbm", 32767, 2, 1, 4096},
    {"mono_wide32767x2_pil.pcx", kOk, "mono_wide32767x2_pil", 32767, 2, 1, 4096},
    {"p8_1x1_im.pcx", kOk, "p8_1x1_im", 1, 1, 8, 1},
    {"p8_1x1_netpbm.pcx", kOk, "p8_1x1_netpbm", 1, 1, 8, 1},
    {"p8_1x1_pil.pcx", kOk, "p8_1x1_pil", 1, 1, 8, 2},
    {"p8_c16_64x32_im.pcx", kOk, "p8_c16_64x32_im", 64, 32, 8, 64},
    {"p8_grad256x16_im.pcx", kOk, "p8_grad256x16_im", 256, 16, 8, 256},
    {"p8_grad256x16_netpbm.pcx", kOk, "p8_grad256x16_netpbm", 256, 16, 8, 256},
    {"p8_grad256x16_pil.pcx", kOk, "p8_grad256x16_pil", 256, 16, 8, 256},
    {"p8_lines640x480_grey_pil.pcx", kOk, "p8_lines640x480_grey_pil", 640, 480, 8, 640},
    {"p8_lines640x480c_im.pcx", kOk, "p8_lines640x480c_im", 640, 480, 8, 640},
    {"p8_lines640x480c_netpbm.pcx", kOk, "p8_lines640x480c_netpbm", 640, 480, 8, 640},
    {"p8_lines640x480c_pil.pcx", kOk, "p8_lines640x480c_pil", 640, 480, 8, 640},
    {"p8_pattern101x37_im.pcx", kOk, "p8_pattern101x37_im", 101, 37, 8, 101},
    {"p8_pattern101x37_netpbm.pcx", kOk, "p8_pattern101x37_netpbm", 101, 37, 8, 101},
    {"p8_pattern101x37_pil.pcx", kOk, "p8_pattern101x37_pil", 101, 37, 8, 102},
    {"p8_pattern101x37_xpos_netpbm.pcx", kOk, "p8_pattern101x37_xpos_netpbm", 101, 37, 8, 101},
    // Hand-made: same pixels as their parents, stored differently.
    {"edge_bpl104_p8.pcx", kOk, "p8_pattern101x37_pil", 101, 37, 8, 104},
    {"edge_c0runs_p8.pcx", kOk, "p8_pattern101x37_pil", 101, 37, 8, 102},
    {"edge_height0_p8.pcx", kOk, nullptr, 101, 0, 8, 102},
    {"edge_lastrun_overflow_1x1_p8.pcx", kOk, "p8_1x1_pil", 1, 1, 8, 2},
    {"edge_lastrun_overflow_p8.pcx", kOk, "p8_pattern101x37_pil", 101, 37, 8, 102},
    {"edge_nomarker_p8.pcx", kOk, "p8_pattern101x37_netpbm", 101, 37, 8, 101},
    {"edge_padbits_mono33.pcx", kOk, "mono_mono33x20_pil", 33, 20, 1, 6},

    {"refuse_24bit_im.pcx", ReadFault::kUnsupported, nullptr, 0, 0, 0, 0},
    {"refuse_24bit_netpbm.pcx", ReadFault::kUnsupported, nullptr, 0, 0, 0, 0},
    {"refuse_24bit_pil.pcx", ReadFault::kUnsupported, nullptr, 0, 0, 0, 0},
    {"refuse_32bit_rgba_im.pcx", ReadFault::kUnsupported, nullptr, 0, 0, 0, 0},
    {"refuse_c16_1bit4planes_netpbm.pcx", ReadFault::kUnsupported, nullptr, 0, 0, 0, 0},
    {"refuse_c16_4bit_netpbm.pcx", ReadFault::kUnsupported, nullptr, 0, 0, 0, 0},
    {"refuse_c4_1bit2planes_netpbm.pcx", ReadFault::kUnsupported, nullptr, 0, 0, 0, 0},
    {"refuse_c4_1bit3planes_netpbm.pcx", ReadFault::kUnsupported, nullptr, 0, 0, 0, 0},
    {"refuse_c4_2bit_netpbm.pcx", ReadFault::kUnsupported, nullptr, 0, 0, 0, 0},
    {"refuse_mono_1bit4planes_netpbm.pcx", ReadFault::kUnsupported, nullptr, 0, 0, 0, 0},
    {"refuse_monochrome_24bit_im.pcx", ReadFault::kUnsupported, nullptr, 0, 0, 0, 0},

    {"bad_bpl0_p8.pcx", ReadFault::kBadHeader, nullptr, 0, 0, 0, 0},
    {"bad_bpl_small_mono.pcx", ReadFault::kBadHeader, nullptr, 0, 0, 0, 0},
    {"bad_bpl_small_p8.pcx", ReadFault::kBadHeader, nullptr, 0, 0, 0, 0},
    {"bad_bplneg_p8.pcx", ReadFault::kBadHeader, nullptr, 0, 0, 0, 0},
    {"bad_empty.pcx", ReadFault::kTooShort, nullptr, 0, 0, 0, 0},
    {"bad_header_only_mono.pcx", ReadFault::kTruncated, nullptr, 0, 0, 0, 0},
    {"bad_p8_895.pcx", ReadFault::kTooShort, nullptr, 0, 0, 0, 0},
    {"bad_p8_nopalette.pcx", ReadFault::kTooShort, nullptr, 0, 0, 0, 0},
    {"bad_short100.pcx", ReadFault::kTooShort, nullptr, 0, 0, 0, 0},
    {"bad_trunc_in_run_p8.pcx", ReadFault::kTruncated, nullptr, 0, 0, 0, 0},
    {"bad_trunc_lastbyte_mono640.pcx", ReadFault::kTruncated, nullptr, 0, 0, 0, 0},
    {"bad_trunc_mid_mono640.pcx", ReadFault::kTruncated, nullptr, 0, 0, 0, 0},
    {"bad_trunc_mid_p8.pcx", ReadFault::kTruncated, nullptr, 0, 0, 0, 0},
    {"bad_width32768_mono.pcx", ReadFault::kTooLarge, nullptr, 0, 0, 0, 0},
    {"bad_xmax_lt_xmin.pcx", ReadFault::kTooLarge, nullptr, 0, 0, 0, 0},
    {"bad_ymax_lt_ymin.pcx", ReadFault::kTooLarge, nullptr, 0, 0, 0, 0},
};

void PrintTo(const PcxCase& c, std::ostream* os) { *os << c.file; }

// Makes a test name from the file name by dropping the four characters of ".pcx" and replacing
// what GoogleTest does not accept with underscores. File names that differ just in such characters
// would collide.
std::string CaseName(const testing::TestParamInfo<PcxCase>& info) {
  std::string name(info.param.file, std::string_view(info.param.file).size() - 4);
  // The cast matters: isalnum is undefined for a negative char.
  std::replace_if(
      name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
}

class PcxCorpusTest : public testing::TestWithParam<PcxCase> {
 protected:
  void SetUp() override {
    const PcxCase& c = GetParam();
    for (const std::string& file :
         {std::string("pcx/") + c.file,
          c.expected == nullptr ? std::string() : std::string("pcx/expected/") + c.expected + ".idx.pgm"}) {
      if (const std::string missing = file.empty() ? std::string() : MissingCorpusFile(file); !missing.empty()) {
        GTEST_SKIP() << missing;
      }
    }
  }
};

TEST_P(PcxCorpusTest, DecodesOrRefusesAsTheCorpusSays) {
  const PcxCase& c = GetParam();
  const std::vector<std::uint8_t> file = ReadFileBytes(kPcx + c.file);
  const DibResult result = DecodePcx(file);
  // Comparing the names makes a failure show the two reasons as words.
  ASSERT_EQ(ReadFaultName(result.fault), ReadFaultName(c.fault));
  // A block must be there exactly when there is no fault, so callers can test either.
  ASSERT_EQ(static_cast<bool>(result.dib), c.fault == kOk);
  if (!result.dib) return;
  const GlobalBlock& dib = result.dib;
  const BYTE* h = dib.data();

  // Information header: size 40, the sides, one plane, the file's depth, everything else 0.
  EXPECT_EQ(LoadU32(h), 40u);
  EXPECT_EQ(ImageWidth(dib), c.width);
  EXPECT_EQ(ImageHeight(dib), c.height);
  EXPECT_EQ(LoadU16(h + 12), 1u);
  EXPECT_EQ(BitCount(dib), c.bits);
  // These are the six 4-byte fields from offset 16 to 36. Among them is the number of colours
  // used, where 0 means the full table for the depth.
  for (std::size_t field = 16; field < 40; field += 4) EXPECT_EQ(LoadU32(h + field), 0u) << "offset " << field;

  // Rows of the length the display and the colour map step by, whatever the file's lines hold.
  const auto stride = static_cast<std::size_t>(DibRowBytes(c.width, c.bits));
  // Four bytes for each of the 2^bits colours: 8 bytes at 1 bit and 1024 at 8 bits.
  const std::size_t tableBytes = std::size_t{4} << c.bits;
  // For the 33 x 20 monochrome picture this is 40 + 8 + 20 * 8 = 208 bytes. The size is asserted
  // because the loops below walk the rows by it and would otherwise run past the block.
  ASSERT_EQ(dib.size(), 40 + tableBytes + static_cast<std::size_t>(c.height) * stride);
  ASSERT_TRUE(DibFitsBlock(dib));
  const BYTE* rows = PixelData(dib);
  for (LONG row = 0; row < c.height; ++row) {
    // Padding is checked from where the file's line ends. At 101 pixels the row is 104 bytes, so a
    // 101-byte line leaves 3 bytes that must be 0. A line as long as the row or longer leaves an
    // empty range, which passes; the minimum keeps `pad` from going beyond the row.
    const BYTE* pad = rows + static_cast<std::size_t>(row) * stride + std::min(c.bytesPerLine, stride);
    EXPECT_TRUE(std::all_of(pad, rows + (static_cast<std::size_t>(row) + 1) * stride, [](BYTE b) { return b == 0; }))
        << "row padding is zero";
  }
  if (c.bits == 1) {
    // Two entries of blue, green, red and a zero byte. Index 0 must be black and index 1 white,
    // because the expected indices rely on that order.
    const BYTE mono[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    EXPECT_TRUE(std::equal(mono, mono + 8, h + 40)) << "black, then white";
  }

  // The file with no rows stops here, after its header and size have been checked.
  if (c.expected == nullptr) return;
  const std::optional<IndexImage> indices = ReadPgm(kPcx + "expected/" + c.expected + ".idx.pgm");
  ASSERT_TRUE(indices);
  const std::optional<IndexImage> decoded = DibIndices(dib);
  ASSERT_TRUE(decoded);
  // The sides are compared first, since a list of values alone cannot tell a 2 x 3 picture from a
  // 3 x 2 one.
  ASSERT_EQ(decoded->width, indices->width);
  ASSERT_EQ(decoded->height, indices->height);
  EXPECT_TRUE(decoded->values == indices->values) << "palette indices differ";
  // The two colours of a 1-bit picture were already checked above. At 8 bits the colours are
  // compared as well as the indices, because right indices with a wrong table would still show the
  // wrong picture.
  if (c.bits == 8) {
    const std::optional<RgbImage> colours = ReadPpm(kPcx + "expected/" + c.expected + ".rgb.ppm");
    ASSERT_TRUE(colours);
    const std::optional<RgbImage> shown = DibColors(dib);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->pixels == colours->pixels) << "colours through the table differ";
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, PcxCorpusTest, testing::ValuesIn(kCases), CaseName);

// Lines padded beyond the picture's row: a corpus picture encoded again with longer lines, their
// padding a byte that shows up if it is ever taken for pixels.
struct PaddedCase {
  const char* name;
  const char* parent;
  // Must be at least the bytes the picture's row needs, because EncodeWithLines writes those in
  // full and only then pads up to this length.
  WORD bytesPerLine;
};

// The 101-wide picture has 104-byte rows in the block. Lines of 105 bytes exceed that by a single
// byte and lines of 112 by eight. At 1 bit, 640 pixels take 80 bytes, so 88 leaves eight to drop.
const PaddedCase kPadded[] = {
    {"p8_101_wide_112_per_line", "p8_pattern101x37_pil.pcx", 112},
    {"p8_101_wide_105_per_line", "p8_pattern101x37_pil.pcx", 105},
    {"mono_640_wide_88_per_line", "mono_lines640x480_im.pcx", 88},
};

// Builds a PCX file from the decoded parent: its header with a new line length, the rows encoded
// again with padding, and for 8 bits its palette. It does no real compression, so the output can
// be longer than the parent. The parent file must have decoded, which also means that it holds a
// whole header.
std::vector<BYTE> EncodeWithLines(const std::vector<BYTE>& parentFile, const GlobalBlock& parent, WORD bytesPerLine) {
  const LONG width = ImageWidth(parent);
  const LONG height = ImageHeight(parent);
  const unsigned bits = BitCount(parent);
  const auto stride = static_cast<std::size_t>(DibRowBytes(width, bits));
  // Bytes of a row that carry pixels, rounded up: 101 at 8 bits and 80 for 640 pixels at 1 bit.
  // The block's own padding after them is left out.
  const auto used = static_cast<std::size_t>((width * static_cast<LONG>(bits) + 7) / 8);
  std::vector<BYTE> file(parentFile.begin(), parentFile.begin() + kPcxHeaderSize);
  StoreU16(&file[66], bytesPerLine);
  // In PCX data a byte with its two top bits set is a run count. A value from 0xC0 up must
  // therefore be written as a run of one, so 0xC5 becomes 0xC1 0xC5, while smaller values stand
  // for themselves.
  auto put = [&file](BYTE b) {
    if (b >= 0xC0) file.push_back(0xC1);
    file.push_back(b);
  };
  for (LONG y = height - 1; y >= 0; --y) {  // the block's last row is the file's first line
    const BYTE* row = PixelData(parent) + static_cast<std::size_t>(y) * stride;
    for (std::size_t i = 0; i < used; ++i) put(row[i]);
    // 0xA5 lies below 0xC0, so each padding byte takes one byte in the file.
    for (std::size_t i = used; i < bytesPerLine; ++i) put(0xA5);
  }
  // The palette is the last 769 bytes of the file: a marker byte and 256 colours of 3 bytes. It is
  // copied as it stands, so the parent must end with it.
  if (bits == 8) file.insert(file.end(), parentFile.end() - 769, parentFile.end());
  return file;
}

void PrintTo(const PaddedCase& c, std::ostream* os) { *os << c.name; }

class PcxPaddedLinesTest : public testing::TestWithParam<PaddedCase> {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingCorpusFile(std::string("pcx/") + GetParam().parent); !missing.empty()) {
      GTEST_SKIP() << missing;
    }
  }
};

TEST_P(PcxPaddedLinesTest, RowsKeepTheDibRowLength) {
  const PaddedCase& c = GetParam();
  const std::vector<std::uint8_t> parentFile = ReadFileBytes(kPcx + c.parent);
  // The parent decoded from its original lines is the reference, so no expected picture is needed
  // for these cases.
  const DibResult parent = DecodePcx(parentFile);
  ASSERT_TRUE(parent.dib);
  const DibResult padded = DecodePcx(EncodeWithLines(parentFile, parent.dib, c.bytesPerLine));
  ASSERT_EQ(ReadFaultName(padded.fault), "none");

  const auto stride = static_cast<std::size_t>(DibRowBytes(ImageWidth(parent.dib), BitCount(parent.dib)));
  // Longer lines must not make the block larger. For the 101 x 37 picture it stays 40 + 1024 + 37
  // * 104 = 4912 bytes whether the file has 105 or 112 bytes per line.
  EXPECT_EQ(padded.dib.size(),
            PixelDataOffset(padded.dib) + stride * static_cast<std::size_t>(ImageHeight(parent.dib)));
  const std::optional<IndexImage> want = DibIndices(parent.dib);
  const std::optional<IndexImage> got = DibIndices(padded.dib);
  ASSERT_TRUE(want && got);
  std::size_t wrong = 0;
  // Counts the wrong pixels, which tells a single slip from a drift through the whole picture.
  // Both lists are indexed by the parent's length, which relies on the copied header declaring the
  // same sides.
  for (std::size_t i = 0; i < want->values.size(); ++i) wrong += want->values[i] != got->values[i] ? 1 : 0;
  EXPECT_EQ(wrong, 0u) << "of " << want->values.size() << " pixels";
  if (BitCount(parent.dib) == 8) {
    EXPECT_TRUE(DibColors(parent.dib)->pixels == DibColors(padded.dib)->pixels);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PcxPaddedLinesTest, testing::ValuesIn(kPadded),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
