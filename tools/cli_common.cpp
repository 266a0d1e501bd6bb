#include "cli_common.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "document/lumbra_doc.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/number_text.h"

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
  std::fprintf(stderr, "scrivel-cli %.*s: %.*s\nusage: scrivel-cli %.*s %.*s\n", static_cast<int>(command.size()),
               command.data(), static_cast<int>(what.size()), what.data(), static_cast<int>(command.size()),
               command.data(), static_cast<int>(usage.size()), usage.data());
  return kExitUsage;
}

std::string ParsePdfOption(std::string_view name, std::string_view value, PdfPageChoice& choice) {
  int number = 0;
  if (name == "--page") {
    if (!ParseInt16Strict(value, number) || number < 1) {
      return "bad --page " + std::string(value) + ": want a page number from 1";
    }
    choice.page = number;
  } else {
    if (!ParseInt16Strict(value, number) || number < kMinPdfDpi || number > kMaxPdfDpi) {
      return "bad --dpi " + std::string(value) + ": want a resolution from 72 to 1200";
    }
    choice.dpi = number;
  }
  return {};
}

std::string ParsePdfOptions(const ParsedArgs& parsed, PdfPageChoice& choice) {
  for (const CliOption& option : kPdfOptions) {
    const auto found = parsed.values.find(option.name);
    if (found == parsed.values.end()) continue;
    if (std::string error = ParsePdfOption(option.name, found->second, choice); !error.empty()) return error;
  }
  return {};
}

std::string OutputThatIsAnInput(std::span<const std::string> outputs, std::span<const RunInput> inputs) {
  std::map<std::pair<dev_t, ino_t>, const RunInput*> files;
  for (const RunInput& input : inputs) {
    struct stat st {};
    if (::stat(input.path.c_str(), &st) == 0) files.emplace(std::pair(st.st_dev, st.st_ino), &input);
  }
  for (const std::string& output : outputs) {
    struct stat st {};
    if (::stat(output.c_str(), &st) != 0) continue;
    const auto found = files.find(std::pair(st.st_dev, st.st_ino));
    if (found == files.end()) continue;
    return "the output " + output + " is " + std::string(found->second->role) + " " + found->second->path +
           ": it would be replaced by what is read from it";
  }
  return {};
}

bool LoadPicture(CLumbraDoc& doc, const std::string& path, const PdfPageChoice& pdf) {
  // The document's PDF question starts from these; without a window they stand as the answer.
  doc.m_pdfPage = pdf;
  return doc.LoadBitmapFile(path) != FALSE;
}

bool WriteFileReplacing(const std::string& path, std::span<const unsigned char> bytes) {
  const int error =
      WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (error == 0) return true;
  std::fputs(WriteFailureMessage(path, error).c_str(), stderr);
  return false;
}

std::string WriteFailureMessage(const std::string& path, int error) {
  return "scrivel-cli: cannot write " + path + ": " + std::strerror(error) + "\n";
}
