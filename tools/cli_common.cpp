#include "cli_common.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/lumbra_doc.h"

std::optional<ParsedArgs> ParseArgs(CliArgs args, std::span<const CliOption> options, std::string& error) {
  ParsedArgs parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const CliOption* option = nullptr;
    for (const CliOption& o : options) {
      if (o.name == arg) option = &o;
    }
    if (option == nullptr) {
      error = "unknown option " + arg;
      return std::nullopt;
    }
    if (!option->takesValue) {
      parsed.flags.insert(arg);
      continue;
    }
    if (i + 1 == args.size()) {
      error = "missing value after " + arg;
      return std::nullopt;
    }
    parsed.values[arg] = args[++i];
  }
  return parsed;
}

int UsageError(std::string_view command, std::string_view usage, std::string_view what) {
  std::fprintf(stderr, "usage: scrivel-cli %.*s %.*s (%.*s)\n", static_cast<int>(command.size()), command.data(),
               static_cast<int>(usage.size()), usage.data(), static_cast<int>(what.size()), what.data());
  return kExitUsage;
}

bool LoadPicture(CLumbraDoc& doc, const std::string& path) { return doc.LoadBitmapFile(path) != FALSE; }

bool WriteFileReplacing(const std::string& path, std::span<const unsigned char> bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  auto fail = [&path](int error) {
    std::fprintf(stderr, "scrivel-cli: cannot write %s: %s\n", path.c_str(), std::strerror(error));
    return false;
  };
  if (fd < 0) return fail(errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temp.c_str());
      return fail(error);
    }
    done += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file private; a written picture is as readable as any other new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, static_cast<mode_t>(0666 & ~mask));
  if (::close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return fail(error);
  }
  return true;
}
