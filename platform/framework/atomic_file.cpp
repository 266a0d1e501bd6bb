#include "platform/framework/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The temporary files not yet renamed into place, for a signal handler to remove. A handler may
// only read plain memory and call async-signal-safe functions (unlink, signal, raise), so the
// names live in fixed slots claimed with lock-free atomics rather than in a container. A write
// beyond the slots goes on unregistered: it is only at risk of being left by a signal.
constexpr int kTemporarySlots = 256;
enum : int { kSlotFree = 0, kSlotFilling = 1, kSlotLive = 2 };
struct TemporarySlot {
  std::atomic<int> state{kSlotFree};
  char name[PATH_MAX];
};
TemporarySlot g_temporaries[kTemporarySlots];
// Set by the handler: from then on no writer creates a temporary.
std::atomic<bool> g_removingTemporaries{false};
// Writers between seeing the flag clear and knowing whether their file exists. The handler waits
// for them before it looks, since the process may end before such a writer could remove its file.
std::atomic<int> g_creatingTemporaries{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// The slot now holding `name`, or -1 when every slot is taken or the name is too long.
int RegisterTemporary(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTemporarySlots; ++i) {
    int expected = kSlotFree;
    if (!g_temporaries[i].state.compare_exchange_strong(expected, kSlotFilling)) continue;
    std::memcpy(g_temporaries[i].name, name.c_str(), name.size() + 1);
    g_temporaries[i].state.store(kSlotLive);
    return i;
  }
  return -1;
}

void ForgetTemporary(int slot) {
  if (slot >= 0) g_temporaries[slot].state.store(kSlotFree);
}

extern "C" void RemoveTemporariesAndEnd(int signal) {
  g_removingTemporaries.store(true);
  // Bounded: the writer waited for may be the very thread this handler interrupted.
  for (long spins = 0; g_creatingTemporaries.load() > 0 && spins < 20'000'000; ++spins) {
  }
  for (TemporarySlot& slot : g_temporaries) {
    if (slot.state.load() == kSlotLive) ::unlink(slot.name);
  }
  // Blocked until the handler returns, then delivered with the default action: the exit status
  // says which signal ended the process, as it would have without the handler.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at, whether or not it exists yet.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(n));
    path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
  }
  return path;
}

// The process's own standard output or error, written as it stands: no truncation, and
// a descriptor opened for appending appends. What stdio holds for it goes first.
int WriteToDescriptor(int fd, std::string_view bytes) {
  std::fflush(fd == STDOUT_FILENO ? stdout : stderr);
  int error = WriteAll(fd, bytes);
  struct stat st {};
  if (error == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) != 0) error = errno;
  return error;
}

// FIFOs and devices: no temporary file can stand in for them.
int WriteDirectly(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = WriteAll(fd, bytes);
  struct stat st {};
  if (error == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// A new file beside `target`, named after it, created with 0666 less the umask, and registered in
// `slot` for the signal handler until ForgetTemporary.
int CreateTemporary(const std::string& target, std::string& temporary, int& slot) {
  const std::size_t slash = target.find_last_of('/');
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // Room for the dot and the suffix within a file name's 255 bytes.
  if (name.size() > 200) name.resize(200);
  const std::string stem = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." + name;
  // Shared by every thread that writes: two writers beside each other never try the same name.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u.tmp", static_cast<long>(::getpid()),
                  counter.fetch_add(1, std::memory_order_relaxed));
    temporary = stem + suffix;
    // Registered before it exists, so that no moment passes with a file the handler cannot see.
    slot = RegisterTemporary(temporary);
    g_creatingTemporaries.fetch_add(1);
    if (g_removingTemporaries.load()) {
      g_creatingTemporaries.fetch_sub(1);
      ForgetTemporary(slot);
      return -EINTR;
    }
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const int openError = errno;
    g_creatingTemporaries.fetch_sub(1);
    if (fd >= 0 && g_removingTemporaries.load()) {
      // The handler may have looked before the file was there.
      ::unlink(temporary.c_str());
      ::close(fd);
      ForgetTemporary(slot);
      return -EINTR;
    }
    if (fd >= 0) return fd;
    ForgetTemporary(slot);
    slot = -1;
    if (openError != EEXIST) return -openError;
  }
  return -EEXIST;
}

}  // namespace

int WriteFileAtomically(const std::string& path, std::string_view bytes) {
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists) {
    // By the file, not the name: /dev/stdout, /dev/fd/1 and the redirected file's own path lead
    // to the file behind the descriptor, which a rename would replace and an open would truncate.
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
      struct stat stream {};
      if (::fstat(fd, &stream) == 0 && stream.st_dev == existing.st_dev && stream.st_ino == existing.st_ino) {
        return WriteToDescriptor(fd, bytes);
      }
    }
  }
  if (exists && !S_ISREG(existing.st_mode)) return WriteDirectly(path, bytes);
  // A file the user may not write is not replaced behind its back by a rename.
  if (exists && ::access(path.c_str(), W_OK) != 0) return errno;

  const std::string target = FollowLinks(path);
  if (exists) {
    // A name the links do not lead to (such as /proc/self/fd/N of a deleted file) is written as named.
    struct stat found {};
    if (::lstat(target.c_str(), &found) != 0 || found.st_dev != existing.st_dev || found.st_ino != existing.st_ino) {
      return WriteDirectly(path, bytes);
    }
  }

  std::string temporary;
  int slot = -1;
  const int fd = CreateTemporary(target, temporary, slot);
  if (fd < 0) return -fd;
  int error = WriteAll(fd, bytes);
  if (error == 0 && exists) {
    // The owner first: changing it clears set-id bits that the mode then restores.
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(fd, existing.st_uid, existing.st_gid);
    }
    if (::fchmod(fd, existing.st_mode & 07777) != 0) error = errno;
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  ForgetTemporary(slot);
  if (error != 0) return error;
  // The rename itself reaches the disk with the folder.
  const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return 0;
}

void RemoveTemporariesOnSignals(std::initializer_list<int> signalNumbers) {
  for (const int signal : signalNumbers) {
    struct sigaction action {};
    action.sa_handler = &RemoveTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}
