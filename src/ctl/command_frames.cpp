/*
 * Builds the short and long command frames np72ctl sends, each starting with FrameHeader and the
 * command code, with Seal applied after every field is written. It also names each command for
 * messages and tells which commands may be sent again.
 */
#include "ctl/command_frames.h"

namespace np72::ctl {

ShortFrame ShortCommand(CommandCode code) {
  ShortFrame frame{FrameHeader, code};
  Seal(frame);
  return frame;
}

LongFrame WriteSettingsCommand(const WritableSettings& values) {
  // Only the four writable values go into the frame; nothing here writes the two voltages.
  LongFrame frame{FrameHeader, CmdWriteSettings};
  WriteSigned16(frame, offset::PressureSetting, values.pressure_setting);
  WriteSigned16(frame, offset::Threshold1, values.threshold1);
  WriteSigned16(frame, offset::Threshold2, values.threshold2);
  WriteSigned16(frame, offset::Threshold3, values.threshold3);
  Seal(frame);
  return frame;
}

std::string_view CommandName(CommandCode code) {
  switch (code) {
    case CmdWriteSettings: return "write settings";
    case CmdPollCurrent: return "read current data";
    case CmdZeroAdjust: return "zero adjustment";
    case CmdSetZero: return "set zero";
    case CmdCalibrate: return "calibration";
    case CmdReadSettings: return "read settings";
    case CmdReadVersion: return "read version";
    case CmdShortZeroAdjust: return "short zero adjustment";
  }
  // A code outside the eight handled cases falls out of the switch and is called plainly
  // "command".
  return "command";
}

bool SafeToRepeat(CommandCode code) {
  // Only the three pure reads qualify; each command that adjusts, calibrates or writes returns
  // false here.
  return code == CmdPollCurrent || code == CmdReadSettings || code == CmdReadVersion;
}

}  // namespace np72::ctl
