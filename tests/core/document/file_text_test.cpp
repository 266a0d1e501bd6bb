// The program's own small files read whole: every byte as it is, and a file that cannot be read or
// is larger than the limit refused with the reason.

#include "document/file_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class FileTextTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("scrivel-file-text-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  std::filesystem::path dir_;
};

TEST_F(FileTextTest, GivesEveryByteAsItIs) {
  // Longer than one read, with a NUL, a CR LF and a lone CR in it.
  std::string bytes(200'000, 'a');
  bytes.replace(65'535, 6, std::string("\0\r\nx\ry", 6));
  std::string error = "untouched";
  const std::optional<std::string> read = ReadOwnFile(Write("big.scvproj", bytes), error);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, bytes);
  EXPECT_EQ(error, "untouched");
  EXPECT_EQ(ReadOwnFile(Write("empty.scvproj", ""), error), std::string());
}

TEST_F(FileTextTest, AFileUpToTheLimitIsReadAndOneByteMoreIsRefused) {
  constexpr std::size_t kLimit = std::size_t{1} << 20;
  std::string error;
  const std::string bytes(kLimit, 'p');
  EXPECT_EQ(ReadOwnFile(Write("at.scvproj", bytes), error, kLimit), bytes);
  EXPECT_EQ(ReadOwnFile(Write("over.scvproj", bytes + "p"), error, kLimit), std::nullopt);
  EXPECT_EQ(error, "larger than 1 MiB");
}

TEST_F(FileTextTest, AFileThatCannotBeReadGivesTheSystemsReason) {
  std::string error;
  EXPECT_EQ(ReadOwnFile((dir_ / "gone.scvproj").string(), error), std::nullopt);
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_EQ(ReadOwnFile(dir_.string(), error), std::nullopt);
  EXPECT_EQ(error, "Is a directory");
}

}  // namespace
