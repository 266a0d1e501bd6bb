#pragma once
// Picture files made in code for the tests of the BMP and PCX readers, and a file much larger than
// the picture at its start, to count what a reader reads of it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "image/byte_order.h"
#include "image/read_fault.h"
#include "platform/framework/global_block.h"
#include "platform/framework/types.h"
#include "tests/support/reference_image.h"

// A BMP file with a 40-byte header, a table of `entries` grey entries, and `data` as its bits.
inline std::vector<BYTE> MakeBmp(LONG width, LONG height, WORD bits, DWORD compression, std::size_t entries,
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

// The pixel values of a 1-, 4- or 8-bit block, rows top first; empty for any other block.
inline std::vector<BYTE> Indices(const GlobalBlock& dib) {
  const std::optional<IndexImage> image = DibIndices(dib);
  return image ? image->values : std::vector<BYTE>{};
}

// Bytes this process has read through read(2) and its kin so far.
inline std::uint64_t BytesReadSoFar() {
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
    if (!std::filesystem::exists("/proc/self/io")) GTEST_SKIP() << "no read counter on this system";
    path_ = std::filesystem::temp_directory_path() / ("scrivel-large-" + std::to_string(::getpid()));
  }
  void TearDown() override { std::filesystem::remove(path_); }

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
  std::filesystem::path path_;
};
