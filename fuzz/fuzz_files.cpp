// The BMP and PCX readers of open files, through a regular file and through a pipe, as the loader
// hands them over: each must come to what the decoder of the same bytes in memory comes to, the
// same fault or a block of the same bytes, whatever it reads, skips or budgets on the way.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "fuzz_check.h"
#include "image/bitmap_loader.h"
#include "image/picture_reader.h"
#include "image/picture_signature.h"
#include "platform/framework/file_exception.h"

namespace {

void Same(const DibResult& expected, const DibResult& got, const char* path) {
  if (got.fault != expected.fault) {
    std::fprintf(stderr, "%s: %s, in memory %s\n", path, std::string(ReadFaultName(got.fault)).c_str(),
                 std::string(ReadFaultName(expected.fault)).c_str());
    std::abort();
  }
  if (got.dib.size() != expected.dib.size() ||
      (got.dib.size() != 0 && std::memcmp(got.dib.data(), expected.dib.data(), got.dib.size()) != 0)) {
    std::fprintf(stderr, "%s: a block other than the one read in memory\n", path);
    std::abort();
  }
}

// The bytes as an open file: a regular one (in memory, so nothing touches the disk) or the read
// end of a pipe, fed by a thread until the reader stops reading.
class OpenBytes {
 public:
  OpenBytes(std::span<const BYTE> bytes, bool pipe) {
    if (!pipe) {
      const int fd = ::memfd_create("fuzz_files", 0);
      if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
          ::lseek(fd, 0, SEEK_SET) != 0) {
        std::abort();
      }
      file_ = ::fdopen(fd, "rb");
    } else {
      int ends[2];
      if (::pipe(ends) != 0) std::abort();
      file_ = ::fdopen(ends[0], "rb");
      if (file_ == nullptr) std::abort();
      // Bytes the pipe can hold are all in it before the reader starts: a read that waited on the
      // writer could be cut short by libFuzzer's timer signal (EINTR), a failure of the harness.
      const int room = ::fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)));
      if (room >= 0 && bytes.size() <= static_cast<std::size_t>(room)) {
        if (!bytes.empty() && ::write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
          std::abort();
        }
        ::close(ends[1]);
        return;
      }
      writer_ = std::thread([bytes, fd = ends[1]] {
        std::size_t done = 0;
        while (done < bytes.size()) {
          const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
          if (n <= 0) break;  // the reader has closed its end
          done += static_cast<std::size_t>(n);
        }
        ::close(fd);
      });
    }
    if (file_ == nullptr) std::abort();
  }
  OpenBytes(const OpenBytes&) = delete;
  OpenBytes& operator=(const OpenBytes&) = delete;
  ~OpenBytes() {
    Close();
    if (writer_.joinable()) writer_.join();
  }

  std::FILE* file() const { return file_; }
  PictureFilePtr Take() {
    std::FILE* file = file_;
    file_ = nullptr;
    return PictureFilePtr(file);
  }
  void Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }

 private:
  std::FILE* file_ = nullptr;
  std::thread writer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const BYTE> bytes(data, size);
  // A picture named by its path as PCX, or not: the choice for bytes that show no format.
  const std::string path = size != 0 && (data[0] & 1) != 0 ? "FUZZ.PCX" : "fuzz.bmp";
  const PictureFormat format = ChoosePictureFormat(bytes.first(std::min(size, kSignatureBytes)), path);
  const PictureReaders& readers = ReadersOf(format);
  if (!readers.readsOpenFile) return 0;  // read whole, as in memory
  const PictureReader reader = readers.readers[0];
  const std::optional<DibResult> inMemory = reader(PictureInput::Bytes(bytes), kFuzzLimits);
  if (!inMemory) std::abort();  // a reader of open files never leaves one to another
  CheckRead(inMemory);
  const DibResult& decoded = *inMemory;

  // A reader that stops before the end closes the pipe under its writer, which is told so by EPIPE.
  static const bool ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)ignored;
  for (const bool pipe : {false, true}) {
    try {
      {
        // The reader on its own, given the first bytes as already read.
        OpenBytes open(bytes, pipe);
        const std::size_t consumed = std::min<std::size_t>(size, pipe ? 2 : 0);
        BYTE first[2] = {};
        if (consumed != 0 && std::fread(first, 1, consumed, open.file()) != consumed) std::abort();
        const std::span<const BYTE> head(first, consumed);
        const std::optional<DibResult> fromFile = reader(PictureInput::Open(open.file(), head), kFuzzLimits);
        if (!fromFile) std::abort();
        Same(decoded, *fromFile, pipe ? "reader, pipe" : "reader, regular file");
      }
      {
        // The loader's way, which tells the format from the first bytes itself.
        OpenBytes open(bytes, pipe);
        PictureFilePtr file = open.Take();
        PdfPageChoice pdf;
        const PictureRead read = ReadPictureFile(
            file, path, pdf, [](int, PdfPageChoice&) { return false; }, kFuzzLimits);
        if (read.format != format) std::abort();
        Same(decoded, read.picture, pipe ? "loader, pipe" : "loader, regular file");
      }
    } catch (const CFileException& e) {
      std::fprintf(stderr, "a read error from bytes in memory (%s): errno %ld\n", pipe ? "pipe" : "regular file",
                   static_cast<long>(e.m_lOsError));
      std::abort();
    }
  }
  return 0;
}
