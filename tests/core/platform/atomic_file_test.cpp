// WriteFileAtomically: a failed write keeps the earlier file, links stay links, FIFOs and devices
// are written as they are, and a replaced file keeps its permission bits.

#include "platform/framework/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, so a test can compare Names() with the exact list of
// files it expects.
class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("scrivel-atomic-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns the bytes untranslated. A missing file gives an empty string, so comparing with
  // expected text fails for it too.
  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Every name in the folder: a temporary file left behind shows up here.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Follows symbolic links, as stat does, and drops the file type bits: 0100640 & 07777 is 0640.
  static mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
  }

  fs::path dir_;
};

// Files may grow to `bytes` at most while this lives: writes beyond fail with EFBIG, as on a
// full disk, for root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // A write past the limit raises SIGXFSZ, which by default ends the process; with it ignored,
    // the write returns EFBIG instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the handler: the other way round, a write between the two could end
  // the process.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(AtomicFileTest, NewFileGetsTheBytesAndTheUsualMode) {
  // The mask is set here so the result does not depend on the user's: 0666 less 022 is 0644. It
  // belongs to the whole process, so it is put back right after the write.
  const mode_t mask = ::umask(022);
  EXPECT_EQ(WriteFileAtomically((dir_ / "new.txt").string(), "1  2\r\n"), 0);
  ::umask(mask);
  EXPECT_EQ(ReadAll(dir_ / "new.txt"), "1  2\r\n");
  EXPECT_EQ(ModeOf(dir_ / "new.txt"), 0644u);
  EXPECT_EQ(Names(), std::vector<std::string>{"new.txt"});
}

TEST_F(AtomicFileTest, ReplacedFileKeepsItsPermissionBits) {
  const mode_t modes[] = {0600, 0640, 0755, 0444};
  for (mode_t mode : modes) {
    const fs::path path = dir_ / "data.txt";
    // The old text is longer than the new, since an overwrite in place without truncation would
    // leave its tail behind.
    WriteText(path, "old contents, longer than the new\n");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    // 0444 & 0200 is 0, so an ordinary user stops here with the read-only file left in the folder.
    // That mode has to stay last in the list: a later turn's WriteText could not open the file.
    if ((mode & 0200) == 0 && ::geteuid() != 0) continue;  // only root writes a read-only file
    EXPECT_EQ(WriteFileAtomically(path.string(), "new\n"), 0) << std::oct << mode;
    EXPECT_EQ(ReadAll(path), "new\n");
    EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    EXPECT_EQ(Names(), std::vector<std::string>{"data.txt"});
    fs::remove(path);
  }
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const fs::path path = dir_ / "data.txt";
  WriteText(path, "precious\n");
  int error = 0;
  {
    // The 4096 bytes cannot fit in 64, so the write fails partway. The limit ends with this block,
    // before the checks, so it cannot cut off test output that goes to a file.
    FileSizeLimit limit(64);
    error = WriteFileAtomically(path.string(), std::string(4096, 'x'));
  }
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(ReadAll(path), "precious\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"data.txt"});
}

TEST_F(AtomicFileTest, ReadOnlyFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  const fs::path path = dir_ / "kept.txt";
  WriteText(path, "kept\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // A rename needs write permission only on the folder, which the test has; EACCES therefore shows
  // that the file's own mode was respected.
  EXPECT_EQ(WriteFileAtomically(path.string(), "new\n"), EACCES);
  EXPECT_EQ(ReadAll(path), "kept\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"kept.txt"});
}

TEST_F(AtomicFileTest, MissingFolderFailsWithoutCreatingAnything) {
  EXPECT_EQ(WriteFileAtomically((dir_ / "missing" / "data.txt").string(), "x"), ENOENT);
  EXPECT_TRUE(Names().empty());
}

struct LinkCase {
  const char* name;
  // Null stands for the absolute path of `file`. The chain row builds its links by hand and does
  // not use this value.
  const char* linkTarget;  // as stored in the link
  const char* file;        // where the file is, below the test folder
  bool fileExists;
};

TEST_F(AtomicFileTest, SymbolicLinkIsFollowedAndStaysALink) {
  const LinkCase cases[] = {
      {"absolute", nullptr, "real.txt", true},
      {"relative", "sub/real.txt", "sub/real.txt", true},
      {"chain", "second", "second-target.txt", true},
      {"dangling", "sub/later.txt", "sub/later.txt", false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    const fs::path file = dir_ / c.file;
    if (c.fileExists) {
      WriteText(file, "old\n");
      ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    }
    const fs::path link = dir_ / "link.txt";
    if (std::string(c.name) == "chain") {
      // link.txt leads to `second`, which leads to second-target.txt: following just one step
      // would replace `second` with a plain file.
      fs::create_symlink("second-target.txt", dir_ / "second");
      fs::create_symlink("second", link);
    } else {
      // A relative target is resolved from the link's folder, not from the current directory:
      // "sub/real.txt" means dir_/sub/real.txt.
      fs::create_symlink(c.linkTarget != nullptr ? fs::path(c.linkTarget) : file, link);
    }

    EXPECT_EQ(WriteFileAtomically(link.string(), "new\n"), 0);
    // is_symlink looks at the name itself; had a new file been renamed over the link, it would be
    // false.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(file), "new\n");
    if (c.fileExists) {
      EXPECT_EQ(ModeOf(file), 0640u);
    }
    // No temporary file beside the link or beside the file.
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(AtomicFileTest, FailedWriteThroughALinkKeepsFileAndLink) {
  const fs::path file = dir_ / "real.txt";
  WriteText(file, "precious\n");
  fs::create_symlink(file, dir_ / "link.txt");
  int error = 0;
  {
    FileSizeLimit limit(64);
    error = WriteFileAtomically((dir_ / "link.txt").string(), std::string(4096, 'x'));
  }
  EXPECT_EQ(error, EFBIG);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(ReadAll(file), "precious\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST_F(AtomicFileTest, FifoIsWrittenDirectlyAndStaysAFifo) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader that is already there lets the writer open the FIFO without waiting.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // The 17 bytes fit in the pipe's buffer, so the write returns although nothing is read until
  // afterwards.
  EXPECT_EQ(WriteFileAtomically(fifo.string(), "through the pipe\n"), 0);
  char buffer[64] = {};
  const ssize_t got = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "through the pipe\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});
}

TEST_F(AtomicFileTest, FullDeviceReportsTheErrorAndStaysADevice) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not available";
  const fs::path link = dir_ / "full-link";
  fs::create_symlink("/dev/full", link);
  for (const std::string& path : {std::string("/dev/full"), link.string()}) {
    // Each write to /dev/full fails with ENOSPC. Reaching it by a link as well checks that the
    // error comes from the device and that neither name is replaced.
    EXPECT_EQ(WriteFileAtomically(path, "x\n"), ENOSPC) << path;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Names(), std::vector<std::string>{"full-link"});
}

TEST_F(AtomicFileTest, NullDeviceIsWrittenAndStaysADevice) {
  EXPECT_EQ(WriteFileAtomically("/dev/null", "gone\n"), 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Standard output or error redirected to a file (`>> log.txt`, `> log.txt`): every name for that
// file is written through the descriptor, after what it holds, and the file is neither truncated
// nor replaced by another one.
TEST_F(AtomicFileTest, OwnStandardStreamIsWrittenThroughItsDescriptor) {
  struct Row {
    int fd;
    bool append;       // opened for appending, else at its end by its offset
    std::string name;  // "" the file's own path, "link" a symbolic link to it
  };
  const Row rows[] = {
      {STDOUT_FILENO, true, "/dev/stdout"},
      {STDOUT_FILENO, true, "/proc/self/fd/1"},
      {STDOUT_FILENO, true, "/dev/fd/1"},
      {STDOUT_FILENO, true, ""},
      {STDOUT_FILENO, true, "link"},
      {STDOUT_FILENO, false, "/dev/stdout"},
      {STDOUT_FILENO, false, ""},
      {STDERR_FILENO, true, "/dev/stderr"},
      {STDERR_FILENO, false, "/proc/self/fd/2"},
  };
  const fs::path log = dir_ / "log.txt";
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.fd) + (row.append ? " appending, " : " at its offset, ") + row.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteText(log, "earlier\n");
    if (row.name == "link") fs::create_symlink("log.txt", dir_ / "link");
    const std::string path = row.name.empty() ? log.string() : row.name == "link" ? (dir_ / "link").string() : row.name;
    struct stat before {};
    ASSERT_EQ(::stat(log.c_str(), &before), 0);

    // Empties stdio's buffers while they still lead to the old stream; the text would otherwise
    // land in log.txt.
    std::fflush(nullptr);
    const int saved = ::dup(row.fd);
    const int file = ::open(log.c_str(), O_WRONLY | (row.append ? O_APPEND : 0));
    ASSERT_GE(saved, 0);
    ASSERT_GE(file, 0);
    // Without O_APPEND the offset starts at 0 and the write would cover "earlier\n"; moved to 8,
    // it lands after it. The descriptor made by dup2 shares this offset.
    if (!row.append) ::lseek(file, 0, SEEK_END);
    ::dup2(file, row.fd);
    ::close(file);
    // The result is only stored here: a failing check would print into the log, and an ASSERT
    // would return with the stream still redirected.
    const int error = WriteFileAtomically(path, "new\n");
    std::fflush(nullptr);
    ::dup2(saved, row.fd);
    ::close(saved);

    EXPECT_EQ(error, 0);
    EXPECT_EQ(ReadAll(log), "earlier\nnew\n");
    struct stat after {};
    ASSERT_EQ(::stat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Names().size(), row.name == "link" ? 2u : 1u);
  }
}

// Writers on several threads at once, as a batch's workers write: each new or replaced file holds
// its own bytes, a file that all of them replace holds one writer's bytes whole, and no temporary
// file is left.
TEST_F(AtomicFileTest, WritersOnManyThreadsEachGetTheirOwnFile) {
  constexpr int kThreads = 8;
  constexpr int kFilesEach = 24;
  auto name = [](int thread, int file) {
    char text[32];
    std::snprintf(text, sizeof text, "t%d-%d.dat", thread, file);
    return std::string(text);
  };
  // The letter tells the writer and the length tells the file: thread 2, file 3 gives 1111 times
  // 'c' and a newline.
  auto bytes = [](int thread, int file) {
    return std::string(static_cast<std::size_t>(1000 + 37 * file), static_cast<char>('a' + thread)) + "\n";
  };
  // Every other file is there already, to be replaced.
  for (int t = 0; t < kThreads; ++t) {
    for (int f = 0; f < kFilesEach; f += 2) WriteText(dir_ / name(t, f), "old\n");
  }
  WriteText(dir_ / "shared.dat", "old\n");
  // One slot per write, 8 * 25 = 200, starting at -1 so that a write that never ran counts as a
  // failure.
  std::vector<int> errors(kThreads * (kFilesEach + 1), -1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is copied because the loop changes it; the rest may be references since the threads are
    // joined before those objects go.
    threads.emplace_back([&, t] {
      for (int f = 0; f < kFilesEach; ++f) {
        // Threads write to separate slots, so no lock is needed: thread 2, file 3 uses 2 * 25 + 3
        // = 53, and that thread's shared write uses 74.
        errors[static_cast<std::size_t>(t * (kFilesEach + 1) + f)] =
            WriteFileAtomically((dir_ / name(t, f)).string(), bytes(t, f));
      }
      errors[static_cast<std::size_t>(t * (kFilesEach + 1) + kFilesEach)] =
          WriteFileAtomically((dir_ / "shared.dat").string(), bytes(t, 0));
    });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(std::count(errors.begin(), errors.end(), 0), static_cast<long>(errors.size()));
  std::vector<std::string> expected{"shared.dat"};
  for (int t = 0; t < kThreads; ++t) {
    for (int f = 0; f < kFilesEach; ++f) {
      expected.push_back(name(t, f));
      EXPECT_EQ(ReadAll(dir_ / name(t, f)), bytes(t, f)) << name(t, f);
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  // Whichever thread finishes last wins, so the eight possible texts are all allowed; a mixed or
  // cut-off one matches none.
  std::set<std::string> whole;
  for (int t = 0; t < kThreads; ++t) whole.insert(bytes(t, 0));
  EXPECT_EQ(whole.count(ReadAll(dir_ / "shared.dat")), 1u);
}

}  // namespace
