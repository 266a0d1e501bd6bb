// scrivel-cli: the digitizer's pictures and data without a window, on the same core code.

#include <cstdio>
#include <string>
#include <vector>

#include "cli_commands.h"

namespace {

constexpr CliCommand kCommands[] = {
    {"info", kInfoUsage, &RunInfo},
    {"convert", kConvertUsage, &RunConvert},
    {"digitize", kDigitizeUsage, &RunDigitize},
    {"calibrate", kCalibrateUsage, &RunCalibrate},
};

void PrintCommands(std::FILE* to) {
  for (const CliCommand& c : kCommands) {
    std::fprintf(to, "usage: scrivel-cli %.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                 static_cast<int>(c.usage.size()), c.usage.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // GIF, TIFF, WebP, PDF and the rarer PNG and JPEG pictures through Qt Gui and Poppler, in a
  // module loaded when the first of them arrives.
  UseDecoderModule();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) {
    std::fprintf(stderr, "scrivel-cli: missing command\n");
    PrintCommands(stderr);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintCommands(stdout);
    return kExitOk;
  }
  for (const CliCommand& c : kCommands) {
    if (args[0] != c.name) continue;
    const int status = c.run(CliArgs(args).subspan(1));
    std::fflush(stdout);
    return status;
  }
  std::fprintf(stderr, "scrivel-cli: unknown command %s\n", args[0].c_str());
  PrintCommands(stderr);
  return kExitUsage;
}
