#include "ctl/run.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "ctl/commands.h"
#include "ctl/ctl_error.h"

namespace np72 {

namespace {

using ctl::ExitCode;
using ctl::Options;
using ctl::Report;
using Command = std::function<void(const Options&, CtlHost&, Report&)>;

struct CommandEntry {
  const char* name;
  const char* description;
  Command run;
};

const std::vector<CommandEntry>& Commands() {
  static const std::vector<CommandEntry> commands = {
      {"list", "The sensors plugged in: port and USB serial of each.", ctl::List},
  };
  return commands;
}

void DefineOptions(CLI::App& app, Options& options) {
  app.description("np72ctl: the NP72 pressure sensor from scripts and test stations.");
  app.footer(ctl::kExitCodeHelp);
  app.require_subcommand(1);
  app.fallthrough();
  auto* serial = app.add_option("--serial", options.serial, "the sensor with this USB serial (NP72...)");
  auto* port = app.add_option("--port", options.port, "the sensor on this port (/dev/ttyACM0, COM5)");
  serial->excludes(port);
  app.add_option("--timeout", options.timeout_ms, "how long to wait for each answer, in ms (default 1000)")
      ->check(CLI::Range(1, 600000));
  app.add_option("--retries", options.retries, "how often a read or poll is asked again (default 2)")
      ->check(CLI::Range(0, 100));
  app.add_flag("--json", options.json, "one JSON object a line");
  for (const CommandEntry& command : Commands()) app.add_subcommand(command.name, command.description);
}

// Under --json even a usage error is a JSON line, whether or not parsing got that far.
bool AskedForJson(std::span<const std::string> args) {
  return std::find(args.begin(), args.end(), "--json") != args.end();
}

}  // namespace

int RunNp72ctl(std::span<const std::string> args, CtlHost& host, std::ostream& out, std::ostream& err) {
  Options options;
  CLI::App app{"", "np72ctl"};
  DefineOptions(app, options);
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help, out, err);
  } catch (const CLI::ParseError& error) {
    Report(out, err, AskedForJson(args)).Error(ExitCode::Usage, error.what());
    return static_cast<int>(ExitCode::Usage);
  }
  options.command = app.get_subcommands().front()->get_name();
  Report report(out, err, options.json);
  try {
    for (const auto& command : Commands()) {
      if (options.command == command.name) command.run(options, host, report);
    }
  } catch (const ctl::CtlError& error) {
    report.Error(error.Code(), error.what());
    return static_cast<int>(error.Code());
  } catch (const std::exception& error) {
    report.Error(ExitCode::Other, error.what());
    return static_cast<int>(ExitCode::Other);
  }
  return static_cast<int>(ExitCode::Done);
}

}  // namespace np72
