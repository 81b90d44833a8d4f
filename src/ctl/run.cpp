/*
 * Parses np72ctl's command line with CLI11 and runs the chosen command. Commands is a table giving
 * each subcommand its description, the function that runs it and the function that defines its
 * options. DefineOptions adds the global options and one subcommand per entry, all binding into
 * one Options. RunNp72ctl parses, reports parse errors as Usage, checks what CLI11 cannot,
 * dispatches by name and turns each thrown error into an exit code through Report.
 */
#include "ctl/run.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>
#include <vector>

#include "ctl/commands.h"
#include "ctl/ctl_error.h"

namespace np72 {

namespace {

using ctl::ExitCode;
using ctl::Options;
using ctl::Report;
using Command = std::function<void(const Options&, CtlHost&, Report&)>;

// Each command with its own options; `define` adds them to its subcommand.
struct CommandEntry {
  const char* name;
  const char* description;
  Command run;
  // Called once per entry while the parser is built, with the entry's own subcommand and the
  // shared Options.
  std::function<void(CLI::App&, Options&)> define;
};

void NoOptions(CLI::App&, Options&) {}

void ReadOptions(CLI::App& command, Options& options) {
  command.add_option("--count", options.count, "how many readings; 0, the default, reads until Ctrl+C")
      ->check(CLI::Range(0, 1000000000));
  command.add_option("--interval", options.interval_ms, "time from one reading's question to the next, in ms (500)")
      ->check(CLI::Range(0, 3600000));
  command.add_flag("--csv", options.csv, "comma-separated values with a header row");
}

void SetOptions(CLI::App& command, Options& options) {
  // The values stay as typed strings here; range and number checks happen in Set before anything
  // is sent.
  command.add_option("--pressure-setting", options.pressure_setting, "the pressure setting, -32768 to 32767");
  command.add_option("--threshold1", options.threshold1, "threshold 1, -32768 to 32767");
  command.add_option("--threshold2", options.threshold2, "threshold 2, -32768 to 32767");
  command.add_option("--threshold3", options.threshold3, "threshold 3, -32768 to 32767");
}

void SaveOptions(CLI::App& command, Options& options) {
  // FILE is positional and required, so a save without it fails as a Usage parse error.
  command.add_option("FILE", options.file, "the settings file to write")->required();
}

void LoadOptions(CLI::App& command, Options& options) {
  command.add_option("FILE", options.file, "the settings file to read")->required();
  command.add_flag("--dry-run", options.dry_run, "show the difference, write nothing");
  command.add_flag("--force", options.force, "load a file saved from another firmware version");
}

const std::vector<CommandEntry>& Commands() {
  static const std::vector<CommandEntry> commands = {
      {"list", "the sensors plugged in: port and USB serial of each", ctl::List, NoOptions},
      {"info", "port, USB serial, firmware version, CRC32 and the six settings", ctl::Info, NoOptions},
      {"read", "readings: time, seconds since the first, pressure, voltage, flags", ctl::Read, ReadOptions},
      {"settings", "the six settings", ctl::Settings, NoOptions},
      {"set", "write any of the four writable settings; the rest keep their values", ctl::Set, SetOptions},
      {"defaults", "write the default settings: 2000, 0, 100, 2000", ctl::Defaults, NoOptions},
      {"save", "save the sensor's settings to a file", ctl::Save, SaveOptions},
      {"load", "write a settings file's four writable values, after showing the difference", ctl::Load, LoadOptions},
      {"zero", "zero adjustment", ctl::ZeroAdjust, NoOptions},
      {"set-zero", "set zero", ctl::SetZero, NoOptions},
      {"calibrate", "calibration", ctl::Calibrate, NoOptions},
      {"short-zero", "short zero adjustment", ctl::ShortZeroAdjust, NoOptions},
      {"version", "firmware version and CRC32", ctl::Version, NoOptions},
  };
  return commands;
}

void DefineOptions(CLI::App& app, Options& options) {
  app.description("np72ctl: the NP72 pressure sensor from scripts and test stations.");
  app.footer(ctl::kExitCodeHelp);
  // At most one subcommand, and none is allowed so that --help alone parses; a missing command is
  // caught after parsing.
  app.require_subcommand(0, 1);
  // With fallthrough, a global option such as --json is still accepted after the subcommand name.
  app.fallthrough();
  // A script's empty variable must not stand for "the one plugged in".
  const CLI::Validator named([](std::string& text) { return text.empty() ? "may not be empty" : ""; }, "", "named");
  auto* serial = app.add_option("--serial", options.serial, "the sensor with this USB serial (NP72...)")->check(named);
  auto* port = app.add_option("--port", options.port, "the sensor on this port (/dev/ttyACM0, COM5)")->check(named);
  // Giving both --serial and --port is a parse error, so ChooseSensor never sees both.
  serial->excludes(port);
  app.add_option("--timeout", options.timeout_ms, "how long to wait for each answer, in ms (1000)")
      ->check(CLI::Range(1, 600000));
  app.add_option("--retries", options.retries, "how often a read or poll is asked again (2)")
      ->check(CLI::Range(0, 100));
  app.add_flag("--json", options.json, "one JSON object a line");
  // Every subcommand binds into the same Options, so only the chosen subcommand's fields take
  // values from the arguments.
  for (const CommandEntry& command : Commands())
    command.define(*app.add_subcommand(command.name, command.description), options);
}

// Under --json even a usage error is a JSON line, whether or not parsing got that far.
bool AskedForJson(std::span<const std::string> args) {
  // Any argument exactly equal to "--json" counts, wherever it stands.
  return std::find(args.begin(), args.end(), "--json") != args.end();
}

int Failed(Report& report, ExitCode code, const std::string& message) {
  report.Error(code, message);
  return static_cast<int>(code);
}

}  // namespace

int RunNp72ctl(std::span<const std::string> args, CtlHost& host, std::ostream& out, std::ostream& err) {
  Options options;
  CLI::App app{"", "np72ctl"};
  DefineOptions(app, options);
  try {
    // CLI11's parse of a vector takes the arguments in reverse order, so they are reversed first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp& help) {
    // CLI11 prints the help to out and returns its own exit code for it.
    return app.exit(help, out, err);
  } catch (const CLI::ParseError& error) {
    // After a failed parse options.json may not be set, so JSON mode is read from the raw
    // arguments.
    Report report(out, err, AskedForJson(args));
    return Failed(report, ExitCode::Usage, std::string(error.what()) + " (np72ctl --help)");
  }
  Report report(out, err, options.json);
  if (app.get_subcommands().empty()) return Failed(report, ExitCode::Usage, "no command given (np72ctl --help)");
  // --csv belongs to read and --json is global, so the parser cannot see the clash; it is checked
  // here, before any port is opened.
  if (options.csv && options.json) return Failed(report, ExitCode::Usage, "--csv and --json exclude each other");
  // At most one subcommand can be present, so the first is the chosen one.
  options.command = app.get_subcommands().front()->get_name();
  try {
    for (const auto& command : Commands()) {
      // Names in the table are unique, so exactly one entry runs for a parsed subcommand.
      if (options.command == command.name) command.run(options, host, report);
    }
  } catch (const ctl::CtlError& error) {
    // This catch comes before std::exception because CtlError derives from it; Interrupted also
    // lands here and keeps its Other code.
    return Failed(report, error.Code(), error.what());
  } catch (const std::exception& error) {
    // Any other standard exception ends the run as Other, with its message.
    return Failed(report, ExitCode::Other, error.what());
  }
  return static_cast<int>(ExitCode::Done);
}

}  // namespace np72
