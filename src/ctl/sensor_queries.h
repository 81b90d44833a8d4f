// What most commands ask the sensor, and the confirmed settings write.
#pragma once

#include "ctl/sensor_session.h"
#include "ctl/sensor_values.h"

namespace np72::ctl {

// Both are safe to repeat.
SensorSettings ReadSettings(SensorSession& session);
Firmware ReadFirmware(SensorSession& session);

// Writes the four values, once, and returns the settings the sensor answers
// with. Throws CtlError (Mismatch) when the four that come back are not those
// written, naming each that differs.
SensorSettings WriteConfirmed(SensorSession& session, const WritableSettings& values);

}  // namespace np72::ctl
