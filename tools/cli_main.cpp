// scrivel-cli: the digitizer's pictures and data without a window, on the same core code.

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "cli_commands.h"
#include "platform/framework/atomic_file.h"
#include "resources/resource_tables.h"

namespace {

constexpr CliCommand kCommands[] = {
    {"info", kInfoUsage, kInfoHelp, &SetUpInfo},
    {"convert", kConvertUsage, kConvertHelp, &SetUpConvert},
    {"digitize", kDigitizeUsage, kDigitizeHelp, &SetUpDigitize},
    {"calibrate", kCalibrateUsage, kCalibrateHelp, &SetUpCalibrate},
    {"merge", kMergeUsage, kMergeHelp, &SetUpMerge},
};

constexpr const char* kExitStatuses =
    "Exit status: 0 done; 1 the work failed (a picture, a calibration file or an output could not be\n"
    "used, or a picture of a batch failed), with the reason on standard error; 2 bad arguments.\n";

std::string UsageLine(const CliCommand& c) {
  return "usage: scrivel-cli " + std::string(c.name) + " " + std::string(c.usage) + "\n";
}

std::string CommandList() {
  std::string text;
  for (const CliCommand& c : kCommands) text += UsageLine(c);
  return text;
}

const CliCommand* CommandNamed(const std::string& name) {
  for (const CliCommand& c : kCommands) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

// CLI11's help: a command's usage, what it does and the exit statuses; for the program (or
// "help"), every command's usage.
std::string HelpText(const CLI::App* app, const std::string& /*name*/, CLI::AppFormatMode /*mode*/) {
  if (const CliCommand* c = CommandNamed(app->get_name())) return UsageLine(*c) + std::string(c->help) + kExitStatuses;
  return CommandList() + "Each command's own help: scrivel-cli COMMAND --help\n" + kExitStatuses;
}

int ProgramUsageError(const std::string& what) {
  std::fprintf(stderr, "scrivel-cli: %s\n%s", what.c_str(), CommandList().c_str());
  return kExitUsage;
}

int PrintHelp(const CLI::App& app) {
  std::fputs(app.help().c_str(), stdout);
  return kExitOk;
}

// "help" alone is the program's help; "help COMMAND" the command's.
int HelpCommand(const CLI::App& app, const CLI::App& help, const std::vector<std::string>& topics) {
  if (topics.empty() && help.remaining().empty()) return PrintHelp(app);
  const std::string topic = topics.empty() ? help.remaining()[0] : topics[0];
  const CliCommand* c = CommandNamed(topic);
  if (c == nullptr) return ProgramUsageError("unknown command " + topic);
  std::fputs(app.get_subcommand(std::string(c->name))->help().c_str(), stdout);
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  // The document's messages, which a digitize prints, are the program's own texts.
  SetProgramResources(ScrivelResources());
  // Messages to standard error, no recent files; GIF, TIFF, WebP, PDF and the rarer PNG and JPEG
  // pictures through Qt Gui and Poppler, in a module loaded when the first of them arrives.
  AppContext context(StandardErrorPrompt(), nullptr, &DecoderModule());
  const CAppContextScope installed(context);
  // An interrupted batch leaves no half-written temporary file beside its outputs.
  RemoveTemporariesOnSignals({SIGINT, SIGTERM, SIGHUP});

  CLI::App app("", "scrivel-cli");
  app.formatter_fn(&HelpText);
  app.set_version_flag("--version", std::string("scrivel-cli ") + SCRIVEL_VERSION);
  // Names CLI11 does not know are reported here, with the usage. One command a run: after it, a
  // picture may be named "info".
  app.allow_extras();
  app.require_subcommand(0, 1);
  std::deque<CommandOptions> options;
  std::vector<CliRun> runs;
  for (const CliCommand& c : kCommands)
    runs.push_back(c.setUp(options.emplace_back(*app.add_subcommand(std::string(c.name)))));
  CLI::App* help = app.add_subcommand("help");
  std::vector<std::string> topics;
  CommandOptions helpOptions(*help);
  helpOptions.Positionals("COMMAND", topics);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return PrintHelp(app);
  } catch (const CLI::CallForVersion& e) {
    std::printf("%s\n", e.what());
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    // A command's options before its --help do not matter.
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (app.get_help_ptr()->count() > 0 || (!chosen.empty() && chosen[0]->get_help_ptr()->count() > 0)) {
      return PrintHelp(app);
    }
    // CLI11 finds a value missing only when the arguments run out before it.
    const std::string what = dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr
                                 ? "missing value after " + std::string(argv[argc - 1])
                                 : e.what();
    const CliCommand* c = chosen.empty() ? nullptr : CommandNamed(chosen[0]->get_name());
    return c != nullptr ? UsageError(c->name, c->usage, what) : ProgramUsageError(what);
  }

  if (const std::vector<std::string> extras = app.remaining(); !extras.empty()) {
    return ProgramUsageError("unknown command " + extras[0]);
  }
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  if (chosen.empty()) return ProgramUsageError("missing command");
  if (chosen[0] == help) return HelpCommand(app, *help, topics);
  std::size_t i = 0;
  while (kCommands[i].name != chosen[0]->get_name()) ++i;
  if (const std::string fault = options[i].Fault(); !fault.empty()) {
    return UsageError(kCommands[i].name, kCommands[i].usage, fault);
  }
  const int status = runs[i](context);
  std::fflush(stdout);
  return status;
}
