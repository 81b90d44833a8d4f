// The commands the pty tool takes on its standard input, one a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "sim/fault.h"
#include "sim/sensor_settings.h"

namespace np72::sim::console {

struct SetFault {
  Fault fault;
};
struct SendIdent {
  std::uint8_t device_id;
};
struct SendGarbage {
  std::size_t count;
};
struct CutAnswers {
  std::size_t after;
};
struct DelayAnswers {
  int ms;
};
struct StoreSettings {
  Settings settings;
};
struct SetVersion {
  FirmwareVersion version;
};
struct Vanish {};
struct Stall {};
struct Resume {};
struct Quit {};
struct Blank {};
struct Unknown {};

using Command = std::variant<SetFault, SendIdent, SendGarbage, CutAnswers, DelayAnswers, StoreSettings, SetVersion,
                             Vanish, Stall, Resume, Quit, Blank, Unknown>;

// "fault none|badsum|split|coalesce|garbage|silent|wrongstore", "ident N" (0
// to 255), "garbage N", "cut N" (answers longer than N bytes arrive as their
// first N bytes, then the rest; 0 ends it), "delay MS" (answers go out MS
// late; 0 ends it), "settings ZERO_V PRESSURE_V SETTING T1 T2 T3" (what the
// sensor holds, signed 16-bit each), "version MAJOR MINOR CRC32" (CRC32 in
// hexadecimal), "vanish", "stall", "resume", "quit"; an empty line is Blank,
// anything else Unknown.
Command Parse(std::string_view line);

}  // namespace np72::sim::console
