// save and load: a sensor's settings to a file, and a file's into a sensor.
#include <algorithm>

#include "ctl/commands.h"
#include "ctl/connection.h"
#include "ctl/ctl_error.h"
#include "ctl/sensor_queries.h"
#include "ctl/setting_names.h"
#include "ctl/settings_file.h"
#include "ctl/value_text.h"

namespace np72::ctl {

namespace {

// Right-aligns text in width columns; std::min keeps the space count from wrapping when the text
// is already wider, so "12345678901" in 8 comes back unpadded and "42" gets six spaces.
std::string PaddedLeft(const std::string& text, std::size_t width) {
  return std::string(width - std::min(width, text.size()), ' ') + text;
}

// The six values side by side, as JSON and as a table for people; the two
// voltages are the unit's own calibration, shown and never written.
Json Difference(const SensorSettings& in_file, const SensorSettings& in_sensor, std::string& table) {
  Json values = Json::array();
  table = "value                     file  sensor\n";
  for (const SettingName& name : kSettingNames) {
    const int file_value = ShownValue(in_file, name.setting);
    const int sensor_value = ShownValue(in_sensor, name.setting);
    const bool differs = file_value != sensor_value;
    values.push_back(Json{{"name", name.key},
                          {"file", file_value},
                          {"sensor", sensor_value},
                          {"differs", differs},
                          {"writable", IsWritable(name.setting)}});
    std::string line = name.label;
    // resize pads a short label to 22 columns and cuts a longer one, so the two 8-wide numbers
    // line up under the header.
    line.resize(22, ' ');
    line += PaddedLeft(std::to_string(file_value), 8) + PaddedLeft(std::to_string(sensor_value), 8);
    // A differing value that cannot be written is flagged so the table does not suggest that load
    // will change it.
    if (differs) line += IsWritable(name.setting) ? "  differs" : "  differs, not written";
    table += line + "\n";
  }
  return values;
}

}  // namespace

// Firmware and settings are both read over the one connection before the file is written, so a
// failed read leaves no file, and a failed write throws before any result line.
void Save(const Options& options, CtlHost& host, Report& report) {
  Connection connection(options, host);
  const Firmware firmware = ReadFirmware(connection.session);
  SettingsRecord record;
  record.settings = ReadSettings(connection.session);
  record.saved_at = host.LocalTimestamp();
  record.usb_serial = connection.sensor.serial;
  record.firmware_version = VersionText(firmware);
  record.crc32 = Crc32Text(firmware.crc32);
  WriteSettingsFile(options.file, record);
  Json result = ResultObject(options.command);
  result["file"] = options.file;
  result["serial"] = record.usb_serial;
  result["firmware_version"] = record.firmware_version;
  result["crc32"] = record.crc32;
  result["settings"] = SettingsJson(record.settings);
  report.Line(result, "saved to " + options.file + ":\n" + SettingsText(record.settings));
}

void Load(const Options& options, CtlHost& host, Report& report) {
  // The file is read before any sensor is chosen, so an unreadable or refused file fails without
  // opening a port.
  const SettingsRecord record = ReadSettingsFile(options.file);
  Connection connection(options, host);
  const std::string firmware = VersionText(ReadFirmware(connection.session));
  // The version texts must match exactly; --force skips the check.
  if (firmware != record.firmware_version && !options.force) {
    throw CtlError(ExitCode::SettingsFile, options.file + ": saved from firmware " + record.firmware_version +
                                               ", the sensor runs " + firmware + "; refused (--force loads it anyway)");
  }
  // The settings read here feed the difference table and are what --dry-run reports as the
  // sensor's settings.
  const SensorSettings before = ReadSettings(connection.session);
  Json result = ResultObject(options.command);
  result["file"] = options.file;
  result["file_firmware_version"] = record.firmware_version;
  result["sensor_firmware_version"] = firmware;
  std::string table;
  result["values"] = Difference(record.settings, before, table);
  // Under --json the table is not printed; the same rows are in the values array.
  report.Text(table);
  if (options.dry_run) {
    result["written"] = false;
    result["settings"] = SettingsJson(before);
    report.Line(result, "dry run: nothing written\n");
    return;
  }
  // Only the file's writable part is passed, so its two voltages are never written; after holds
  // the settings WriteConfirmed returns, which the result reports.
  const SensorSettings after = WriteConfirmed(connection.session, record.settings.writable);
  result["written"] = true;
  result["settings"] = SettingsJson(after);
  report.Line(result, "the four writable values written and confirmed by the sensor\n");
}

}  // namespace np72::ctl
