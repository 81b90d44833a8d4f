// read: the current measurement, polled again and again, as text, CSV or JSON lines.
#include "ctl/command_frames.h"
#include "ctl/commands.h"
#include "ctl/connection.h"
#include "ctl/ctl_error.h"
#include "ctl/reading_line.h"

namespace np72::ctl {

void Read(const Options& options, CtlHost& host, Report& report) {
  Connection connection(options, host);
  if (options.csv) report.Text(CsvHeader());
  std::optional<std::int64_t> first_ms;
  try {
    for (int taken = 0; options.count == 0 || taken < options.count; ++taken) {
      const std::int64_t asked_ms = host.MonotonicMs();
      const Reading reading = connection.session.Ask(ShortCommand(CmdPollCurrent)).reading;
      const std::int64_t now_ms = host.MonotonicMs();
      if (!first_ms) first_ms = now_ms;
      const ReadingLine line{host.LocalTimestamp(), now_ms - *first_ms, reading};
      report.Line(ReadingJson(line), options.csv ? CsvRow(line) : ReadingText(line));
      if (options.count == 0 || taken + 1 < options.count) {
        connection.session.WaitUntil(asked_ms + options.interval_ms);
      }
    }
  } catch (const Interrupted&) {
    // Ctrl+C ends a read as the user meant: every line printed is whole.
  }
}

}  // namespace np72::ctl
