// The commands that ask the sensor one thing and print its answer.
#include "ctl/command_frames.h"
#include "ctl/commands.h"
#include "ctl/connection.h"
#include "ctl/sensor_queries.h"
#include "ctl/setting_names.h"
#include "ctl/value_text.h"

namespace np72::ctl {

namespace {

// Shared by info and version so both print the same two lines.
std::string FirmwareText(const Firmware& firmware) {
  return "firmware version: " + VersionText(firmware) + "\nCRC32: " + Crc32Text(firmware.crc32) + "\n";
}

// A command whose answer is the sensor's settings after it.
void SettingsCommand(const Options& options, CtlHost& host, Report& report, CommandCode code) {
  // The connection is opened and the command sent in one step; a missing answer throws before
  // anything is printed.
  Connection connection(options, host);
  // The command itself is what Ask sends; its answer's settings are the sensor's state after the
  // command, so nothing is read separately.
  const SensorSettings settings = connection.session.Ask(ShortCommand(code)).settings;
  Json result = ResultObject(options.command);
  result["settings"] = SettingsJson(settings);
  // For CmdCalibrate the text begins "calibration done; the sensor's settings now:".
  report.Line(result, std::string(CommandName(code)) + " done; the sensor's settings now:\n" + SettingsText(settings));
}

}  // namespace

void Info(const Options& options, CtlHost& host, Report& report) {
  // Firmware and settings are asked one after the other on the same connection, so a sensor that
  // fails to answer either fails the whole command.
  Connection connection(options, host);
  const Firmware firmware = ReadFirmware(connection.session);
  const SensorSettings settings = ReadSettings(connection.session);
  Json result = ResultObject(options.command);
  result["port"] = connection.sensor.port;
  // The serial is empty when --port named a port the host does not list.
  result["serial"] = connection.sensor.serial;
  result["firmware_version"] = VersionText(firmware);
  result["crc32"] = Crc32Text(firmware.crc32);
  result["settings"] = SettingsJson(settings);
  report.Line(result, "port: " + connection.sensor.port + "\nserial: " + connection.sensor.serial + "\n" +
                          FirmwareText(firmware) + SettingsText(settings));
}

void Settings(const Options& options, CtlHost& host, Report& report) {
  Connection connection(options, host);
  const SensorSettings settings = ReadSettings(connection.session);
  Json result = ResultObject(options.command);
  result["settings"] = SettingsJson(settings);
  report.Line(result, SettingsText(settings));
}

void Version(const Options& options, CtlHost& host, Report& report) {
  Connection connection(options, host);
  const Firmware firmware = ReadFirmware(connection.session);
  Json result = ResultObject(options.command);
  result["firmware_version"] = VersionText(firmware);
  result["crc32"] = Crc32Text(firmware.crc32);
  report.Line(result, FirmwareText(firmware));
}

void ZeroAdjust(const Options& options, CtlHost& host, Report& report) {
  SettingsCommand(options, host, report, CmdZeroAdjust);
}

void SetZero(const Options& options, CtlHost& host, Report& report) {
  SettingsCommand(options, host, report, CmdSetZero);
}

void Calibrate(const Options& options, CtlHost& host, Report& report) {
  SettingsCommand(options, host, report, CmdCalibrate);
}

void ShortZeroAdjust(const Options& options, CtlHost& host, Report& report) {
  // Not routed through SettingsCommand, because its answer cannot be reported as a full set of
  // settings.
  Connection connection(options, host);
  const SensorSettings settings = connection.session.Ask(ShortCommand(CmdShortZeroAdjust)).settings;
  // The answer holds the two voltages only.
  Json result = ResultObject(options.command);
  std::string text = "short zero adjustment done\n";
  for (const SettingName& name : kSettingNames) {
    // Skipping the writable settings leaves exactly the two values this answer fills.
    if (IsWritable(name.setting)) continue;
    // These keys go at the top level of the result, not under a settings object as the other
    // commands put them.
    result[name.key] = ShownValue(settings, name.setting);
    text += SettingText(settings, name);
  }
  report.Line(result, text);
}

}  // namespace np72::ctl
