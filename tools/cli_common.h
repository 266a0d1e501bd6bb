#pragma once
// What the commands of scrivel-cli share: argument parsing, usage errors, and loading a picture as
// the window does. The program installs no user prompt: the framework's default writes every
// message to standard error and answers each question No (or Cancel), so nothing is ever saved or
// discarded unasked.

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/picture_decoders.h"
#include "platform/framework/user_prompt.h"

class CLumbraDoc;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

using CliArgs = std::span<const std::string>;

struct CliOption {
  std::string_view name;  // "-o", "--colormap"
  bool takesValue;
};

struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string, std::less<>> values;  // options with a value
  std::set<std::string, std::less<>> flags;                // options without one
};

// Options may stand anywhere among the positional arguments; "--" ends them. nullopt for an
// unknown option or a missing value, with `error` saying which.
std::optional<ParsedArgs> ParseArgs(CliArgs args, std::span<const CliOption> options, std::string& error);

// Prints "scrivel-cli COMMAND: WHAT", then "usage: scrivel-cli COMMAND USAGE", on standard error;
// returns kExitUsage.
int UsageError(std::string_view command, std::string_view usage, std::string_view what);

// The options every command takes for a PDF: which page (from 1) and the resolution (72..1200
// dpi), as the window's PDF question asks them.
inline constexpr CliOption kPdfOptions[] = {{"--page", true}, {"--dpi", true}};
inline constexpr std::string_view kPdfUsage = "[--page N] [--dpi D]";

// `value` for option `name` ("--page", "--dpi") into `choice`; empty on success, else what is
// wrong, naming the option.
std::string ParsePdfOption(std::string_view name, std::string_view value, PdfPageChoice& choice);
// The same for what ParseArgs found of kPdfOptions.
std::string ParsePdfOptions(const ParsedArgs& parsed, PdfPageChoice& choice);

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
