// scrivel-cli: the digitizer's pictures and data without a window, on the same core code.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_commands.h"
#include "platform/framework/atomic_file.h"
#include "resources/resource_tables.h"

namespace {

constexpr CliCommand kCommands[] = {
    {"info", kInfoUsage, kInfoHelp, &RunInfo},
    {"convert", kConvertUsage, kConvertHelp, &RunConvert},
    {"digitize", kDigitizeUsage, kDigitizeHelp, &RunDigitize},
    {"calibrate", kCalibrateUsage, kCalibrateHelp, &RunCalibrate},
};

constexpr const char* kExitStatuses =
    "Exit status: 0 done; 1 the work failed (a picture, a calibration file or an output could not be\n"
    "used, or a picture of a batch failed), with the reason on standard error; 2 bad arguments.\n";

void PrintCommands(std::FILE* to) {
  for (const CliCommand& c : kCommands) {
    std::fprintf(to, "usage: scrivel-cli %.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                 static_cast<int>(c.usage.size()), c.usage.data());
  }
}

void PrintHelp(const CliCommand& c) {
  std::printf("usage: scrivel-cli %.*s %.*s\n%.*s%s", static_cast<int>(c.name.size()), c.name.data(),
              static_cast<int>(c.usage.size()), c.usage.data(), static_cast<int>(c.help.size()), c.help.data(),
              kExitStatuses);
}

// --help or -h among a command's options (before "--") asks for its help instead of a run.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] == "--help" || args[i] == "-h") return true;
  }
  return false;
}

const CliCommand* CommandNamed(const std::string& name) {
  for (const CliCommand& c : kCommands) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // The document's messages, which a digitize prints, are the program's own texts.
  SetProgramResources(ScrivelResources());
  // GIF, TIFF, WebP, PDF and the rarer PNG and JPEG pictures through Qt Gui and Poppler, in a
  // module loaded when the first of them arrives.
  UseDecoderModule();
  // An interrupted batch leaves no half-written temporary file beside its outputs.
  RemoveTemporariesOnSignals({SIGINT, SIGTERM, SIGHUP});
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) {
    std::fprintf(stderr, "scrivel-cli: missing command\n");
    PrintCommands(stderr);
    return kExitUsage;
  }
  if (args[0] == "--version") {
    std::printf("scrivel-cli %s\n", SCRIVEL_VERSION);
    return kExitOk;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    if (args.size() > 1 && args[0] == "help") {
      if (const CliCommand* c = CommandNamed(args[1])) {
        PrintHelp(*c);
        return kExitOk;
      }
      std::fprintf(stderr, "scrivel-cli: unknown command %s\n", args[1].c_str());
      PrintCommands(stderr);
      return kExitUsage;
    }
    PrintCommands(stdout);
    std::printf("Each command's own help: scrivel-cli COMMAND --help\n%s", kExitStatuses);
    return kExitOk;
  }
  if (const CliCommand* c = CommandNamed(args[0])) {
    if (AsksForHelp(args)) {
      PrintHelp(*c);
      return kExitOk;
    }
    const int status = c->run(CliArgs(args).subspan(1));
    std::fflush(stdout);
    return status;
  }
  std::fprintf(stderr, "scrivel-cli: unknown command %s\n", args[0].c_str());
  PrintCommands(stderr);
  return kExitUsage;
}
