#include "cli_common.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/lumbra_doc.h"
#include "platform/framework/atomic_file.h"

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
  const int error =
      WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (error == 0) return true;
  std::fprintf(stderr, "scrivel-cli: cannot write %s: %s\n", path.c_str(), std::strerror(error));
  return false;
}
