// The settings file: one sensor's six values with its firmware and serial, as
// JSON a person can read and a script can check. Its layout is versioned: a
// file names its "format" and "version", and one this np72ctl does not know
// is refused, never guessed at.
#pragma once

#include <string>
#include <string_view>

#include "ctl/sensor_values.h"

namespace np72::ctl {

inline constexpr std::string_view kSettingsFormat = "np72ctl-settings";
inline constexpr int kSettingsFormatVersion = 1;

struct SettingsRecord {
  std::string saved_at;          // local time, ISO 8601
  std::string usb_serial;        // empty when the host knew none
  std::string firmware_version;  // "1.5"
  std::string crc32;             // "0x80000001"
  // The voltages stand in the file in whole mV, as the window shows them.
  SensorSettings settings;
};

std::string SettingsFileText(const SettingsRecord& record);

// Checks the file whole: its format and version, every field present with its
// type and range, none unknown. Throws CtlError (SettingsFile) naming the file
// (`where`) and the field.
SettingsRecord ParseSettingsFile(std::string_view text, std::string_view where);

// Throws CtlError (SettingsFile) when the file cannot be read or is refused.
SettingsRecord ReadSettingsFile(const std::string& path);
// Replaces the file whole or leaves it as it was; throws CtlError (Other).
void WriteSettingsFile(const std::string& path, const SettingsRecord& record);

}  // namespace np72::ctl
