// The six settings under the names np72ctl gives them: one table for the
// JSON keys, the settings file, the texts and the options of `set`.
#pragma once

#include <array>
#include <cstdint>

#include "ctl/sensor_values.h"

namespace np72::ctl {

enum class Setting { ZeroVoltage, PressureVoltage, PressureSetting, Threshold1, Threshold2, Threshold3 };

struct SettingName {
  Setting setting;
  const char* key;     // JSON key and settings-file field
  const char* label;   // for people
  const char* option;  // the option of `set`; empty for the two voltages, which are never written
};

inline constexpr std::array<SettingName, 6> kSettingNames{{
    {Setting::ZeroVoltage, "zero_voltage_mv", "zero voltage, mV", ""},
    {Setting::PressureVoltage, "pressure_voltage_mv", "pressure voltage, mV", ""},
    {Setting::PressureSetting, "pressure_setting", "pressure setting", "--pressure-setting"},
    {Setting::Threshold1, "threshold1", "threshold 1", "--threshold1"},
    {Setting::Threshold2, "threshold2", "threshold 2", "--threshold2"},
    {Setting::Threshold3, "threshold3", "threshold 3", "--threshold3"},
}};

constexpr bool IsWritable(Setting setting) {
  return setting != Setting::ZeroVoltage && setting != Setting::PressureVoltage;
}

// The value as the window shows it: the voltages in whole mV, the rest unscaled.
int ShownValue(const SensorSettings& settings, Setting setting);

// One of the four writable values; `setting` must be writable.
std::int16_t& WritableField(WritableSettings& values, Setting setting);

}  // namespace np72::ctl
