/*
 * Turns a command's arguments into calls of its handlers, and holds the helpers that check, load
 * and write files. Options are registered with CLI11 as callbacks that run during the parse, and
 * their faults gather in one string instead of being thrown. A command therefore asks Fault()
 * after the parse and before it starts work. The file helpers report a failed write on standard
 * error, and the check of outputs against inputs belongs before the first write.
 */
#include "cli_common.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "document/lumbra_doc.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/number_text.h"

void CommandOptions::Positionals(const std::string& name, std::vector<std::string>& into) {
  // A least count no command line reaches: CLI11 ends a subcommand at a "--" that comes after its
  // positional arguments have their least count, where "--" should end only its options.
  command_.add_option(name, into)->expected(1 << 30)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

void CommandOptions::Flag(const std::string& name, std::function<void()> set) {
  auto take = [this, name, set = std::move(set)](const CLI::results_t& values) {
    // CLI11 reads "--flag" as "true"; a flag given a value ("--xlog=no") is no flag of ours.
    if (values.front() != "true") return Note("unknown option " + name + "=" + values.front());
    set();
    return true;
  };
  // expected(0) lets the flag stand without taking the next argument. trigger_on_parse runs the
  // callback at each occurrence, in the order typed, where CLI11 would otherwise run it once after
  // the parse.
  command_.add_option(name, CLI::callback_t(std::move(take)))->expected(0)->trigger_on_parse();
}

void CommandOptions::Value(const std::string& name, Take take) {
  auto handler = [this, take = std::move(take)](const CLI::results_t& values) { return Note(take(values.front())); };
  command_.add_option(name, CLI::callback_t(std::move(handler)))->trigger_on_parse();
}

void CommandOptions::Value(const std::string& name, std::string want,
                           std::function<bool(const std::string& value)> take, Times times) {
  Value(name,
        [name, want = std::move(want), take = std::move(take), times,
         seen = false](const std::string& value) mutable -> std::string {
          // `seen` lives in the closure, hence the mutable lambda. It is set before the value is
          // tried, so a second use is a fault even when the first value was refused.
          if (times == Times::kOnce && std::exchange(seen, true)) return name + " given twice";
          return take(value) ? std::string() : "bad " + name + " " + value + ": want " + want;
        });
}

bool CommandOptions::Note(std::string fault) {
  // An empty `fault` means the value was taken and leaves fault_ empty; once a fault is stored,
  // later ones are dropped.
  if (fault_.empty()) fault_ = std::move(fault);
  return true;  // false would have CLI11 throw a fault of its own wording
}

std::string CommandOptions::Fault() const {
  // What CLI11 did not recognise, and the "--" that ended the options.
  for (const std::string& extra : command_.remaining()) {
    // An unknown option is told ahead of a handler's fault, even one that came earlier on the
    // line.
    if (extra != "--") return "unknown option " + extra;
  }
  return fault_;
}

int UsageError(std::string_view command, std::string_view usage, std::string_view what) {
  // A string_view need not end in a null character, so each is printed with its length, which
  // printf wants as an int.
  std::fprintf(stderr, "scrivel-cli %.*s: %.*s\nusage: scrivel-cli %.*s %.*s\n", static_cast<int>(command.size()),
               command.data(), static_cast<int>(what.size()), what.data(), static_cast<int>(command.size()),
               command.data(), static_cast<int>(usage.size()), usage.data());
  return kExitUsage;
}

bool ParseWhole(std::string_view text, int low, int high, int& number) {
  // The range is tested on the number already stored, so a refused value such as page 0 stays in
  // `number`.
  return ParseInt16Strict(text, number) && number >= low && number <= high;
}

void AddPdfOptions(CommandOptions& options, PdfPageChoice& choice) {
  options.Value("--page", "a page number from 1",
                [&choice](const std::string& value) { return ParseWhole(value, 1, 32767, choice.page); });
  options.Value("--dpi", "a resolution from 72 to 1200",
                [&choice](const std::string& value) { return ParseWhole(value, kMinPdfDpi, kMaxPdfDpi, choice.dpi); });
}

std::string OutputThatIsAnInput(std::span<const std::string> outputs, std::span<const RunInput> inputs) {
  std::map<std::pair<dev_t, ino_t>, const RunInput*> files;
  for (const RunInput& input : inputs) {
    struct stat st {};
    // Files are compared by device and inode, so "a.bmp" and "./a.bmp" count as one. An input that
    // cannot be examined is left out, and of two inputs that are the same file emplace keeps the
    // first, which the message then names. The map points into `inputs`.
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
