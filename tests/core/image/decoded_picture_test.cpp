// Reading a picture file whose readers take it whole: the rest of the file after the bytes already
// read, and for a PDF the page question between the decoder's look at the file and its page.

#include "image/decoded_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "image/bmp_reader.h"
#include "tests/support/dib_blocks.h"

namespace {

// A PDF decoder that says how many pages the file has (or why not) and records what it was asked.
class PagesDecoder final : public IPictureDecoder {
 public:
  // Keeps a copy, since a span does not own its bytes and the test compares them after the read
  // has returned. The answer is whatever the test left in `info`, whatever the bytes are.
  PdfInfo InspectPdf(std::span<const BYTE> file) override {
    inspected = std::vector<BYTE>(file.begin(), file.end());
    return info;
  }
  // Ignores the file's bytes and succeeds with a fixed 2 x 1 block, so a fault seen by a PDF test
  // comes from a step before decoding. The choice and the limit are kept as they arrived.
  DibResult DecodePicture(std::span<const BYTE>, const PdfPageChoice& choice, const ReadLimits& limits) override {
    ++decoded;
    page = choice;
    bound = limits.blockBytes;
    return {InfoBlock(2, 1, 24, 0, 0), ReadFault::kNone};
  }

  // Three pages and no fault unless a test sets otherwise before it reads.
  PdfInfo info{3, ReadFault::kNone};
  std::vector<BYTE> inspected;
  int decoded = 0;
  PdfPageChoice page;
  std::uint64_t bound = 0;
};

// `bytes` in a temporary file, of which the first `consumed` were already read.
class OpenFile {
 public:
  // Leaves the stream just after the consumed bytes, where a caller that looked at the signature
  // would be. If no temporary file could be made, `sniffed` stays empty and `file` null, so tests
  // check `file` first.
  OpenFile(const std::vector<BYTE>& bytes, std::size_t consumed) : file(std::tmpfile()) {
    if (file == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    sniffed.resize(consumed);
    // The first resize makes room for the read, and this one trims to the count that `fread`
    // returned, as a file shorter than `consumed` gives fewer.
    sniffed.resize(std::fread(sniffed.data(), 1, consumed, file));
  }
  ~OpenFile() {
    if (file != nullptr) std::fclose(file);
  }
  // The destructor closes the stream, so a copy would close it a second time.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  std::FILE* file;
  std::vector<BYTE> sniffed;
};

// Built through a string_view so that the literal's closing zero byte is not part of the file.
const std::vector<BYTE> kPdf = [] {
  constexpr std::string_view text = "%PDF-1.4\n% a page or three\n";
  return std::vector<BYTE>(text.begin(), text.end());
}();

// The fixture is made anew for each test, so the decoder's records start empty.
class ReadWholePictureTest : public testing::Test {
 protected:
  PagesDecoder decoder;
};

TEST_F(ReadWholePictureTest, ReadsOnFromTheSniffedBytesToTheEnd) {
  GlobalBlock block = InfoBlock(3, 2, 8, 16, 16);
  // Only the signature is filled in. The offset to the rows stays 0, and the rows are still
  // expected right after the table.
  std::vector<BYTE> bmp(kBmpFileHeaderSize, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp.insert(bmp.end(), block.data(), block.data() + block.size());
  OpenFile open(bmp, 2);
  ASSERT_NE(open.file, nullptr);
  PdfPageChoice choice;
  bool asked = false;
  const DecodedRead read = ReadWholePicture(
      open.file, open.sniffed, PictureFormat::kBmp, choice, [&asked](int, PdfPageChoice&) { return asked = true; }, {},
      &decoder);
  ASSERT_EQ(read.picture.fault, ReadFault::kNone);
  EXPECT_FALSE(read.cancelled);
  EXPECT_FALSE(asked) << "only a PDF has pages to ask about";
  EXPECT_TRUE(std::equal(block.data(), block.data() + block.size(), read.picture.dib.data(),
                         read.picture.dib.data() + read.picture.dib.size()));
}

TEST_F(ReadWholePictureTest, APdfsPageQuestionGetsItsPagesAndTheAnswerReachesTheDecoder) {
  OpenFile open(kPdf, 4);
  ASSERT_NE(open.file, nullptr);
  // Differs from the answer given below in both values, so a field that was not passed on would
  // show.
  PdfPageChoice choice{1, 300};
  int pagesAsked = 0;
  const DecodedRead read = ReadWholePicture(
      open.file, open.sniffed, PictureFormat::kPdf, choice,
      [&pagesAsked](int pages, PdfPageChoice& c) {
        pagesAsked = pages;
        EXPECT_EQ(c, (PdfPageChoice{1, 300})) << "the question starts from the caller's choice";
        c = {2, 150};
        return true;
      },
      {4096}, &decoder);
  ASSERT_EQ(read.picture.fault, ReadFault::kNone);
  EXPECT_FALSE(read.cancelled);
  EXPECT_EQ(pagesAsked, 3);
  EXPECT_EQ(decoder.inspected, kPdf) << "the whole file, the sniffed bytes first";
  EXPECT_EQ(decoder.page, (PdfPageChoice{2, 150}));
  EXPECT_EQ(decoder.bound, 4096u);
  EXPECT_EQ(choice, (PdfPageChoice{2, 150})) << "the caller keeps the answer";
}

TEST_F(ReadWholePictureTest, ACancelledQuestionReadsNothingAndKeepsTheChoice) {
  OpenFile open(kPdf, 4);
  ASSERT_NE(open.file, nullptr);
  PdfPageChoice choice{1, 300};
  const DecodedRead read = ReadWholePicture(
      open.file, open.sniffed, PictureFormat::kPdf, choice,
      [](int, PdfPageChoice& c) {
        // Changed before refusing, so that the last check proves an edit made in a cancelled
        // question does not reach the caller.
        c = {3, 72};
        return false;
      },
      {}, &decoder);
  EXPECT_TRUE(read.cancelled);
  EXPECT_FALSE(read.picture.dib);
  EXPECT_EQ(read.picture.fault, ReadFault::kNone) << "nothing to report";
  EXPECT_EQ(decoder.decoded, 0);
  EXPECT_EQ(choice, (PdfPageChoice{1, 300}));
}

TEST_F(ReadWholePictureTest, APdfTheDecoderCannotOpenIsRefusedBeforeTheQuestion) {
  for (const ReadFault fault : {ReadFault::kLocked, ReadFault::kUndecodable}) {
    SCOPED_TRACE(ReadFaultName(fault));
    // One decoder serves both rounds, so its count must still be 0 after the second.
    decoder.info = {0, fault};
    OpenFile open(kPdf, 4);
    ASSERT_NE(open.file, nullptr);
    PdfPageChoice choice;
    bool asked = false;
    const DecodedRead read = ReadWholePicture(
        open.file, open.sniffed, PictureFormat::kPdf, choice, [&asked](int, PdfPageChoice&) { return asked = true; },
        {}, &decoder);
    EXPECT_EQ(read.picture.fault, fault);
    EXPECT_FALSE(read.cancelled);
    EXPECT_FALSE(asked);
    EXPECT_EQ(decoder.decoded, 0);
  }
}

TEST(ReadWholePictureNoDecoderTest, APdfWithoutADecoderIsUnsupportedAndAsksNothing) {
  OpenFile open(kPdf, 4);
  ASSERT_NE(open.file, nullptr);
  PdfPageChoice choice;
  bool asked = false;
  const DecodedRead read = ReadWholePicture(
      open.file, open.sniffed, PictureFormat::kPdf, choice, [&asked](int, PdfPageChoice&) { return asked = true; }, {},
      nullptr);
  EXPECT_EQ(read.picture.fault, ReadFault::kUnsupported);
  EXPECT_FALSE(read.cancelled);
  EXPECT_FALSE(asked);
}

}  // namespace
