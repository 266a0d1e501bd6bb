// Reading on from the bytes a caller already read from a file's start, so that a pipe, which cannot
// seek back, reads as the file does.

#include "image/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "image/bmp_reader.h"
#include "image/pcx_reader.h"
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

}  // namespace
