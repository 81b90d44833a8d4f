// The command frames np72ctl sends, and what it may do with each.
#pragma once

#include <string_view>

#include "ctl/sensor_values.h"
#include "protocol/frames.h"

namespace np72::ctl {

ShortFrame ShortCommand(CommandCode code);
LongFrame WriteSettingsCommand(const WritableSettings& values);

// What the command is called in messages: "read settings", "calibration".
std::string_view CommandName(CommandCode code);

// Only a command that changes nothing in the sensor is sent again when its
// answer does not come: the sensor may have carried out any other.
bool SafeToRepeat(CommandCode code);

}  // namespace np72::ctl
