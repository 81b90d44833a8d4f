// Which answer each command gets from the sensor: one kind, carrying the
// command's own code (an IdentFrame answers no command).
#pragma once

#include <cstdint>
#include <span>

#include "protocol/frames.h"

namespace np72 {

constexpr ResponseKind AnswerKindOf(CommandCode command) {
  switch (command) {
    case CmdPollCurrent: return ResponseKind::CurrentData;
    case CmdReadVersion: return ResponseKind::Version;
    case CmdShortZeroAdjust: return ResponseKind::ShortZeroAdjust;
    case CmdWriteSettings:
    case CmdZeroAdjust:
    case CmdSetZero:
    case CmdCalibrate:
    case CmdReadSettings: return ResponseKind::Settings;
  }
  return ResponseKind::None;
}

// Whether a frame whose checksum passed is the answer to `command`.
inline bool Answers(std::span<const std::uint8_t> frame, CommandCode command) {
  return KindOf(frame) == AnswerKindOf(command) && frame[offset::Code] == command;
}

}  // namespace np72
