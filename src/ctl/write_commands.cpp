// set and defaults: the four writable values, written once and confirmed.
#include <optional>

#include "ctl/commands.h"
#include "ctl/connection.h"
#include "ctl/ctl_error.h"
#include "ctl/sensor_queries.h"
#include "ctl/setting_names.h"
#include "ctl/value_parse.h"
#include "ctl/value_text.h"

namespace np72::ctl {

namespace {

// As in WritableField, any setting not listed falls to pressure_setting. Callers pass only
// writable settings.
const std::optional<std::string>& Typed(const Options& options, Setting setting) {
  switch (setting) {
    case Setting::Threshold1: return options.threshold1;
    case Setting::Threshold2: return options.threshold2;
    case Setting::Threshold3: return options.threshold3;
    default: return options.pressure_setting;
  }
}

// The values of `set`, each checked, before the port is opened: nothing
// reaches the sensor unless all of them are good.
std::vector<std::pair<Setting, std::int16_t>> ParsedValues(const Options& options) {
  std::vector<std::pair<Setting, std::int16_t>> values;
  for (const SettingName& name : kSettingNames) {
    if (!IsWritable(name.setting)) continue;
    // Only options that were typed are parsed, in table order. The first bad option in that order
    // is the one reported.
    if (const auto& text = Typed(options, name.setting)) {
      values.emplace_back(name.setting, ParseSigned16(*text, name.option));
    }
  }
  if (values.empty()) {
    throw CtlError(ExitCode::Usage,
                   "set needs at least one of --pressure-setting, --threshold1, --threshold2, --threshold3");
  }
  return values;
}

void ReportWritten(const Options& options, Report& report, const WritableSettings& written,
                   const SensorSettings& stored) {
  Json result = ResultObject(options.command);
  result["written"] = WritableJson(written);
  result["settings"] = SettingsJson(stored);
  report.Line(result, "written and confirmed by the sensor:\n" + SettingsText(stored));
}

}  // namespace

// All typed values are parsed before the Connection is made, so a bad value never opens the port.
void Set(const Options& options, CtlHost& host, Report& report) {
  const auto values = ParsedValues(options);
  Connection connection(options, host);
  // The current values are read first so that set changes only the typed ones. For example, `set
  // --threshold1 5` keeps the other three as the sensor holds them.
  WritableSettings written = ReadSettings(connection.session).writable;
  for (const auto& [setting, value] : values) WritableField(written, setting) = value;
  // The report shows both the four values sent and the six the sensor answered with.
  ReportWritten(options, report, written, WriteConfirmed(connection.session, written));
}

void Defaults(const Options& options, CtlHost& host, Report& report) {
  Connection connection(options, host);
  // defaults skips the read, since all four values come from kDefaultSettings.
  ReportWritten(options, report, kDefaultSettings, WriteConfirmed(connection.session, kDefaultSettings));
}

}  // namespace np72::ctl
