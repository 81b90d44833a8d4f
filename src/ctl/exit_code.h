// What np72ctl's exit code tells a script.
#pragma once

namespace np72::ctl {

enum class ExitCode : int {
  Done = 0,
  Other = 1,            // anything below does not cover
  Usage = 2,            // bad arguments; no sensor, or several and none chosen
  PortUnavailable = 3,  // the port cannot be opened
  NoAnswer = 4,         // the sensor did not answer in time
  Mismatch = 5,         // the sensor's answer differs from what was written
  SettingsFile = 6,     // a settings file that cannot be read, or is refused
};

// The table printed under --help and documented beside it.
inline constexpr const char* kExitCodeHelp =
    "Exit codes:\n"
    "  0  done\n"
    "  1  anything else\n"
    "  2  usage: bad arguments; no sensor, or several and none chosen\n"
    "  3  the port cannot be opened\n"
    "  4  no answer from the sensor in time\n"
    "  5  the sensor's answer differs from what was written\n"
    "  6  a settings file that cannot be read, or is refused\n";

}  // namespace np72::ctl
