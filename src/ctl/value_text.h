// How np72ctl writes the sensor's values: as the window shows them, with the
// C locale's '.' whatever the user's settings, so scripts read them alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ctl/report.h"
#include "ctl/sensor_values.h"
#include "ctl/setting_names.h"
#include "protocol/frames.h"

namespace np72::ctl {

// A voltage in 0.1 mV as whole mV, truncated toward zero: -15 gives -1.
int WholeMv(std::int16_t tenths);
// A number with exactly `decimals` decimals: 301 hundredths give "3.01".
std::string Fixed(double value, int decimals);
// "0x80000001": upper case, eight digits.
std::string Crc32Text(std::uint32_t crc32);
// "1.5"
std::string VersionText(const Firmware& firmware);

// The six values under their JSON keys, voltages in whole mV.
Json SettingsJson(const SensorSettings& settings);
// One value on a line of its own, for people: "threshold 1: 0".
std::string SettingText(const SensorSettings& settings, const SettingName& name);
// The six values, one a line, for people.
std::string SettingsText(const SensorSettings& settings);
// The four writable values under their JSON keys.
Json WritableJson(const WritableSettings& values);

struct FlagName {
  const char* name;
  std::uint8_t mask;
};
// The five flags of a reading, in the order of their bits.
inline constexpr std::array<FlagName, 5> kFlagNames{{
    {"settings_error", SettingsError},
    {"threshold1_exceeded", Threshold1Exceeded},
    {"threshold2_exceeded", Threshold2Exceeded},
    {"threshold3_exceeded", Threshold3Exceeded},
    {"firmware_fault", FirmwareFault},
}};

// Each of the five flags true or false under its name.
Json FlagsJson(std::uint8_t flags);

}  // namespace np72::ctl
