#include "installer/install_steps.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "installer/desktop_menu.h"
#include "installer/install_resources.h"
#include "installer/resource.h"

namespace {

constexpr std::size_t kCopyBlockBytes = 1000;

// A file descriptor closed on every path. Closing a written file can still report a failed
// write, so the destination is closed explicitly and checked.
class FileHandle {
 public:
  explicit FileHandle(int fd) : m_fd(fd) {}
  ~FileHandle() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return m_fd; }
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int m_fd;
};

// Fills `buffer` up to its size unless the file ends first; -1 on a read error.
long ReadBlock(int fd, char* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

bool WriteBlock(int fd, const char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A new file with a unique name made from `pattern` (ending in XXXXXX), removed again unless it
// is renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string pattern)
      : m_path(std::move(pattern)), m_file(::mkostemp(m_path.data(), O_CLOEXEC)) {
    if (m_file.get() < 0) m_path.clear();
  }
  ~TemporaryFile() {
    if (!m_path.empty()) ::unlink(m_path.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  int get() const { return m_file.get(); }
  bool Close() { return m_file.Close(); }
  bool RenameTo(const std::string& path) {
    if (::rename(m_path.c_str(), path.c_str()) != 0) return false;
    m_path.clear();
    return true;
  }

 private:
  std::string m_path;
  FileHandle m_file;
};

// Makes a rename in `directory` last; a file system that cannot sync a directory keeps the
// rename anyway, so a failure here is no failure of the copy.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Characters, not bytes: a UTF-8 sequence counts once; a byte that begins no valid sequence counts
// as a character of its own.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 1;
    std::size_t j = 1;
    while (j < length && i + j < text.size() && (static_cast<unsigned char>(text[i + j]) & 0xC0) == 0x80) ++j;
    i += j == length ? length : 1;
  }
  return count;
}

std::string WithSeparator(const std::string& directory) {
  return !directory.empty() && directory.back() == '/' ? directory : directory + "/";
}

}  // namespace

CInstaller::CInstaller() : m_strSource(DefaultSourcePath()), m_strDest(DefaultDestinationPath()) {
  std::error_code error;
  m_strStartDirectory = std::filesystem::current_path(error).string();
}

void CInstaller::MakeFieldsAbsolute() {
  for (std::string* field : {&m_strSource, &m_strDest}) {
    // "~" and "~/..." name the home directory, as a shell would take them.
    if (*field == "~" || field->starts_with("~/")) {
      if (const std::string home = HomeDirectory(); !home.empty()) *field = home + field->substr(1);
    }
    if (m_strStartDirectory.empty() || field->empty() || field->front() == '/') continue;
    *field = (std::filesystem::path(m_strStartDirectory) / *field).string();
  }
}

BOOL CInstaller::IsValidNameComponent(std::string_view component) {
  const std::size_t dot = component.find('.');
  const std::string_view name = component.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : component.substr(dot + 1);
  constexpr std::string_view kForbidden = " &*:+";
  const std::size_t nameLength = CharacterCount(name);
  if (nameLength == 0 || nameLength > 8 || CharacterCount(extension) > 3) return FALSE;
  if (name.find_first_of(kForbidden) != std::string_view::npos) return FALSE;
  if (extension.find_first_of(kForbidden) != std::string_view::npos) return FALSE;
  return TRUE;
}

BOOL CInstaller::CreateTargetDirectory() {
  std::string p = m_strDest;
  if (p.empty()) return FALSE;
  if (p.back() == '/') p.pop_back();

  std::vector<std::string> components;
  while (true) {
    const std::size_t slash = p.rfind('/');
    if (slash == std::string::npos) break;
    components.insert(components.begin(), p.substr(slash + 1));
    p.resize(slash);
  }
  const bool absolute = p.empty();
  if (!absolute) components.insert(components.begin(), p);
  if (absolute && ::chdir("/") != 0) return FALSE;

  // Full paths of the directories made here, most recent last, so that undo removes exactly
  // them whatever ".." or links the path walked through.
  std::vector<std::string> created;
  const auto undo = [&created] {
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
      const std::filesystem::path directory(*it);
      if (::chdir(directory.parent_path().c_str()) != 0) continue;
      ::rmdir(it->c_str());
    }
  };

  for (const std::string& component : components) {
    // "a//b" names the same directory as "a/b".
    if (component.empty()) continue;
    if (::chdir(component.c_str()) == 0) continue;
    // Only names the installer gives a new directory follow the 8.3 rule; existing ones may
    // have any name.
    if (!IsValidNameComponent(component) || ::mkdir(component.c_str(), 0777) != 0) {
      undo();
      return FALSE;
    }
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) {
      ::rmdir(component.c_str());
      undo();
      return FALSE;
    }
    created.push_back(WithSeparator(here) + component);
    if (::chdir(component.c_str()) != 0) {
      undo();
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CInstaller::SourceIsDestination() const {
  // Same device and inode: one directory, whatever the spelling, links or case of the paths.
  struct stat source {};
  struct stat destination {};
  if (m_strSource.empty() || m_strDest.empty()) return FALSE;
  if (::stat(m_strSource.c_str(), &source) != 0 || ::stat(m_strDest.c_str(), &destination) != 0) return FALSE;
  return source.st_dev == destination.st_dev && source.st_ino == destination.st_ino ? TRUE : FALSE;
}

BOOL CInstaller::CopyAllFiles() {
  if (SourceIsDestination()) return TRUE;
  for (std::string_view name : DistributionFiles()) {
    if (!CopyOneFile(name)) return FALSE;
  }
  return TRUE;
}

BOOL CInstaller::CopyOneFile(std::string_view name) {
  SetStatusText(std::string(InstallerString(IDS_COPYING)) + std::string(name));
  // An empty field names no directory (and not the root).
  if (m_strSource.empty() || m_strDest.empty()) return FALSE;

  FileHandle source(::open((WithSeparator(m_strSource) + std::string(name)).c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) return FALSE;
  struct stat sourceInfo {};
  if (::fstat(source.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) return FALSE;

  const std::string target = WithSeparator(m_strDest) + std::string(name);
  // The same file under two names (a hard link): it is already in place.
  struct stat targetInfo {};
  if (::stat(target.c_str(), &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
      targetInfo.st_ino == sourceInfo.st_ino) {
    return TRUE;
  }

  // The new copy is written beside the old one and takes its name only when complete, so a full
  // disk or any other failure leaves the installed file whole, and a running program's file is
  // replaced rather than written into.
  TemporaryFile temporary(WithSeparator(m_strDest) + "." + std::string(name) + ".XXXXXX");
  if (temporary.get() < 0) return FALSE;
  // The program must stay executable; the user can always rewrite the copy.
  const mode_t mode = (sourceInfo.st_mode & 0777) | S_IWUSR;
  if (::fchmod(temporary.get(), mode) != 0) return FALSE;

  std::vector<char> buffer(kCopyBlockBytes);
  long read = 0;
  do {
    read = ReadBlock(source.get(), buffer.data(), buffer.size());
    if (read < 0) return FALSE;
    if (!WriteBlock(temporary.get(), buffer.data(), static_cast<std::size_t>(read))) return FALSE;
  } while (read == static_cast<long>(kCopyBlockBytes));
  if (::fsync(temporary.get()) != 0 || !temporary.Close()) return FALSE;
  if (!temporary.RenameTo(target)) return FALSE;
  SyncDirectory(m_strDest);
  return TRUE;
}

BOOL CInstaller::InstallFilesAndGroup() {
  if (!CopyAllFiles()) return FALSE;
  return CreateProgramGroup();
}

std::string DefaultSourcePath() {
  std::error_code error;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return std::filesystem::current_path(error).string();
  const std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : program.substr(0, slash);
}

std::string DefaultDestinationPath() { return HomeDirectory() + "/scrivel"; }

std::string HomeDirectory() {
  std::string home;
  if (const char* value = std::getenv("HOME"); value != nullptr && value[0] != '\0') {
    home = value;
  } else if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    home = entry->pw_dir;
  }
  while (!home.empty() && home.back() == '/') home.pop_back();
  return home;
}
