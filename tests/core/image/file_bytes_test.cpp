// Reading on from the bytes a caller already read from a file's start, so that a pipe, which cannot
// seek back, reads as the file does: handing out, appending, skipping, and a read error thrown.

#include "image/file_bytes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "image/bmp_reader.h"
#include "image/pcx_reader.h"
#include "platform/framework/file_exception.h"
#include "tests/support/corpus.h"
#include "tests/support/reference_image.h"

namespace {

const std::string kCorpus = SCRIVEL_CORPUS_DIR;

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

// ---- FileBytes itself, on a regular file and on a pipe ----

// The bytes 0, 1, 2, ... of a file of `size` bytes, as std::FILE: a temporary file, or a pipe
// from `cat` when `piped`.
class OpenBytes {
 public:
  OpenBytes(std::size_t size, bool piped) : piped_(piped) {
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<BYTE>(i * 7));
    path_ = std::filesystem::temp_directory_path() /
            ("scrivel-file-bytes-" + std::to_string(::getpid()) + (piped ? "-pipe" : "-file"));
    std::FILE* out = std::fopen(path_.c_str(), "wb");
    if (out != nullptr) {
      if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
    }
    file = piped ? ::popen(("cat '" + path_.string() + "'").c_str(), "r") : std::fopen(path_.c_str(), "rb");
  }
  ~OpenBytes() {
    if (file != nullptr) piped_ ? ::pclose(file) : std::fclose(file);
    std::filesystem::remove(path_);
  }
  OpenBytes(const OpenBytes&) = delete;
  OpenBytes& operator=(const OpenBytes&) = delete;

  std::vector<BYTE> bytes;
  std::FILE* file = nullptr;

 private:
  bool piped_;
  std::filesystem::path path_;
};

TEST(FileBytesTest, HandsOutTheConsumedBytesFirstThenTheFile) {
  for (const bool piped : {false, true}) {
    SCOPED_TRACE(piped ? "pipe" : "regular file");
    OpenBytes open(100, piped);
    ASSERT_NE(open.file, nullptr);
    BYTE first[3];
    ASSERT_EQ(std::fread(first, 1, 3, open.file), 3u);
    FileBytes in(open.file, first);
    if (piped) {
      EXPECT_FALSE(in.Length());
    } else {
      EXPECT_EQ(in.Length(), 100u) << "counted from the first consumed byte";
    }
    BYTE got[5];
    ASSERT_EQ(in.Read(got, 2), 2u);
    ASSERT_EQ(in.Read(got + 2, 3), 3u) << "the last consumed byte, then two from the file";
    EXPECT_TRUE(std::equal(got, got + 5, open.bytes.begin()));
    EXPECT_EQ(in.Position(), 5u);

    std::vector<BYTE> rest = {0xAA};
    in.Append(rest, 1000);
    ASSERT_EQ(rest.size(), 1u + 95u) << "no more than the file holds";
    EXPECT_EQ(rest[0], 0xAA) << "appended after what was there";
    EXPECT_TRUE(std::equal(rest.begin() + 1, rest.end(), open.bytes.begin() + 5));
    EXPECT_EQ(in.Position(), 100u);
    EXPECT_EQ(in.Read(got, 5), 0u);
  }
}

TEST(FileBytesTest, SkipsForwardOnlyAndTheSameWayInAPipeAsInAFile) {
  for (const bool piped : {false, true}) {
    SCOPED_TRACE(piped ? "pipe" : "regular file");
    // More than one chunk of what a pipe reads and drops.
    OpenBytes open(200'000, piped);
    ASSERT_NE(open.file, nullptr);
    BYTE first[2];
    ASSERT_EQ(std::fread(first, 1, 2, open.file), 2u);
    FileBytes in(open.file, first);
    in.SkipTo(1);  // inside the consumed bytes
    BYTE b = 0;
    ASSERT_EQ(in.Read(&b, 1), 1u);
    EXPECT_EQ(b, open.bytes[1]);
    in.SkipTo(150'001);
    ASSERT_EQ(in.Read(&b, 1), 1u);
    EXPECT_EQ(b, open.bytes[150'001]);
    EXPECT_EQ(in.Position(), 150'002u);
    in.SkipTo(10);  // behind: nothing moves
    ASSERT_EQ(in.Read(&b, 1), 1u);
    EXPECT_EQ(b, open.bytes[150'002]);
    in.SkipTo(1'000'000);  // beyond the end: the end
    EXPECT_EQ(in.Read(&b, 1), 0u);
  }
}

TEST(FileBytesTest, AReadErrorThrowsAndTheEndDoesNot) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("scrivel-file-bytes-" + std::to_string(::getpid()) + "-write-only");
  std::FILE* writeOnly = std::fopen(path.c_str(), "wb");
  ASSERT_NE(writeOnly, nullptr);
  FileBytes in(writeOnly, {});
  BYTE b = 0;
  EXPECT_THROW(in.Read(&b, 1), CFileException);
  std::fclose(writeOnly);
  std::filesystem::remove(path);

  OpenBytes empty(0, false);
  ASSERT_NE(empty.file, nullptr);
  FileBytes atEnd(empty.file, {});
  EXPECT_EQ(atEnd.Read(&b, 1), 0u);
}

TEST(ReadRemainingBytesTest, AppendsTheRestOfAFileOrAPipe) {
  for (const bool piped : {false, true}) {
    SCOPED_TRACE(piped ? "pipe" : "regular file");
    OpenBytes open(150'000, piped);
    ASSERT_NE(open.file, nullptr);
    BYTE first[4];
    ASSERT_EQ(std::fread(first, 1, 4, open.file), 4u);
    std::vector<BYTE> bytes(first, first + 4);
    ASSERT_TRUE(ReadRemainingBytes(open.file, bytes));
    EXPECT_EQ(bytes, open.bytes);
  }
}

}  // namespace
