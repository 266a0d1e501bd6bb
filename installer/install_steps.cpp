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

std::string WithSeparator(const std::string& directory) {
  return !directory.empty() && directory.back() == '/' ? directory : directory + "/";
}

}  // namespace

CInstaller::CInstaller() : m_strSource(DefaultSourcePath()), m_strDest(DefaultDestinationPath()) {
  std::error_code error;
  m_strStartDirectory = std::filesystem::current_path(error).string();
}

void CInstaller::MakeFieldsAbsolute() {
  if (m_strStartDirectory.empty()) return;
  for (std::string* field : {&m_strSource, &m_strDest}) {
    if (field->empty() || field->front() == '/') continue;
    *field = (std::filesystem::path(m_strStartDirectory) / *field).string();
  }
}

BOOL CInstaller::IsValidNameComponent(std::string_view component) {
  const std::size_t dot = component.find('.');
  const std::string_view name = component.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : component.substr(dot + 1);
  constexpr std::string_view kForbidden = " &*:+";
  if (name.empty() || name.size() > 8 || extension.size() > 3) return FALSE;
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

  // The program must stay executable; the user can always rewrite the copy.
  const mode_t mode = (sourceInfo.st_mode & 0777) | S_IWUSR;
  FileHandle destination(
      ::open((WithSeparator(m_strDest) + std::string(name)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, mode));
  if (destination.get() < 0) return FALSE;
  struct stat destinationInfo {};
  if (::fstat(destination.get(), &destinationInfo) != 0) return FALSE;
  // The same file under two names (a hard link): truncating it would destroy the source.
  if (destinationInfo.st_dev == sourceInfo.st_dev && destinationInfo.st_ino == sourceInfo.st_ino) return TRUE;
  if (::ftruncate(destination.get(), 0) != 0 || ::fchmod(destination.get(), mode) != 0) return FALSE;

  std::vector<char> buffer(kCopyBlockBytes);
  long read = 0;
  do {
    read = ReadBlock(source.get(), buffer.data(), buffer.size());
    if (read < 0) return FALSE;
    if (!WriteBlock(destination.get(), buffer.data(), static_cast<std::size_t>(read))) return FALSE;
  } while (read == static_cast<long>(kCopyBlockBytes));
  return destination.Close() ? TRUE : FALSE;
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

std::string DefaultDestinationPath() {
  std::string home;
  if (const char* value = std::getenv("HOME"); value != nullptr && value[0] != '\0') {
    home = value;
  } else if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    home = entry->pw_dir;
  }
  while (!home.empty() && home.back() == '/') home.pop_back();
  return home + "/scrivel";
}
