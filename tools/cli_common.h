#pragma once
// What the commands of scrivel-cli share: their arguments on the command line (CLI11), usage
// errors, and loading a picture as the window does. The program installs no user prompt: the
// framework's default writes every message to standard error and answers each question No (or
// Cancel), so nothing is ever saved or discarded unasked.
//
// Errors here: every fault is a line on standard error and an exit status (the README's table);
// CLI11's parse exceptions are caught in main and become the usage error.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/picture_decoders.h"
#include "platform/framework/user_prompt.h"

class CLumbraDoc;
namespace CLI {
class App;
}

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// A command's arguments, declared on its CLI11 subcommand. Each handler runs as its option is
// parsed, so the handlers see the options in the order typed (digitize's actions run in that
// order); the first fault a handler reports is kept, and a fault ends the run before it starts
// (so a handler may leave its target changed when it refuses a value). Options may stand anywhere
// among the positional arguments; "--" ends them.
class CommandOptions {
 public:
  using Take = std::function<std::string(const std::string& value)>;
  enum class Times { kAny, kOnce };

  explicit CommandOptions(CLI::App& command) : command_(command) {}
  CommandOptions(const CommandOptions&) = delete;
  CommandOptions& operator=(const CommandOptions&) = delete;

  // Every argument that is not an option, in order, into `into` once the parse is over.
  void Positionals(const std::string& name, std::vector<std::string>& into);
  void Flag(const std::string& name, std::function<void()> set);
  // `take` returns empty when it took `value`, else what is wrong, naming the option.
  void Value(const std::string& name, Take take);
  // `take` returns whether it took `value`; else the fault is "bad NAME VALUE: want WANT". With
  // kOnce a second NAME is "NAME given twice".
  void Value(const std::string& name, std::string want, std::function<bool(const std::string& value)> take,
             Times times = Times::kAny);

  // After the parse, the first fault: an unknown option, else the first a handler reported;
  // empty when there is none.
  std::string Fault() const;

 private:
  bool Note(std::string fault);

  CLI::App& command_;
  std::string fault_;
};

// Prints "scrivel-cli COMMAND: WHAT", then "usage: scrivel-cli COMMAND USAGE", on standard error;
// returns kExitUsage.
int UsageError(std::string_view command, std::string_view usage, std::string_view what);

// `text` as a whole number within `low`..`high` into `number`, as the window's fields read it.
bool ParseWhole(std::string_view text, int low, int high, int& number);

// The options every command takes for a PDF, into `choice`: which page (--page, from 1) and the
// resolution (--dpi, 72..1200), as the window's PDF question asks them.
void AddPdfOptions(CommandOptions& options, PdfPageChoice& choice);

// A file a run reads: its path as given and what it is to the run ("the picture").
struct RunInput {
  std::string path;
  std::string_view role;
};
// Empty when none of `outputs` is the same file (device and inode, through links) as one of
// `inputs`; else what is wrong, naming both. An output that does not exist yet is none of them.
std::string OutputThatIsAnInput(std::span<const std::string> outputs, std::span<const RunInput> inputs);

// Loads the picture at `path` into `doc` through the document's own loader; a PDF's page and
// resolution are `pdf`.
bool LoadPicture(CLumbraDoc& doc, const std::string& path, const PdfPageChoice& pdf = {});

// Writes `bytes` to `path` as the window's Save does (WriteFileAtomically): a failed write leaves
// any earlier file as it was, and links, FIFOs and devices stay what they are. false with a
// message on standard error.
bool WriteFileReplacing(const std::string& path, std::span<const unsigned char> bytes);
// The line WriteFileReplacing prints when `error` (an errno value) kept `bytes` from `path`.
std::string WriteFailureMessage(const std::string& path, int error);
