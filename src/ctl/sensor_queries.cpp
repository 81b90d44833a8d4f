/*
 * Wraps the session's Ask for the two reads and the settings write. WriteConfirmed compares the
 * four writable values in the answer with those sent, and on any difference it throws one message
 * that names each differing key.
 */
#include "ctl/sensor_queries.h"

#include "ctl/command_frames.h"
#include "ctl/ctl_error.h"
#include "ctl/setting_names.h"

namespace np72::ctl {

SensorSettings ReadSettings(SensorSession& session) {
  return session.Ask(ShortCommand(CmdReadSettings)).settings;
}

Firmware ReadFirmware(SensorSession& session) {
  return session.Ask(ShortCommand(CmdReadVersion)).firmware;
}

SensorSettings WriteConfirmed(SensorSession& session, const WritableSettings& values) {
  const SensorSettings stored = session.Ask(WriteSettingsCommand(values)).settings;
  if (stored.writable == values) return stored;
  std::string message = "the sensor's answer differs from what was written:";
  for (const SettingName& name : kSettingNames) {
    if (!IsWritable(name.setting)) continue;
    // Zero voltages wrap the written values so ShownValue reads them as it reads the answer. For
    // example, threshold2 written as 100 and answered as 90 appends " threshold2 90 where 100 was
    // written;".
    const int written = ShownValue(SensorSettings{0, 0, values}, name.setting);
    const int answered = ShownValue(stored, name.setting);
    if (written != answered) {
      // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on one long chain of +.
      message += ' ';
      message += name.key;
      message += ' ' + std::to_string(answered);
      message += " where " + std::to_string(written) + " was written;";
    }
  }
  // Drops the last ';'. At least one piece was appended, because the two differ only in the
  // writable fields the loop covers.
  message.pop_back();
  throw CtlError(ExitCode::Mismatch, message);
}

}  // namespace np72::ctl
