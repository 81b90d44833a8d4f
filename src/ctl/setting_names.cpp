/*
 * Gives the number shown for a setting. The two voltages go from tenths to whole mV, and the
 * writable four are read through WritableField, the single switch that selects their storage.
 */
#include "ctl/setting_names.h"

#include "ctl/value_text.h"

namespace np72::ctl {

int ShownValue(const SensorSettings& settings, Setting setting) {
  switch (setting) {
    case Setting::ZeroVoltage: return WholeMv(settings.zero_voltage);
    case Setting::PressureVoltage: return WholeMv(settings.pressure_voltage);
    default: {
      // WritableField takes a non-const reference, so it reads from a copy. Nothing is changed.
      WritableSettings values = settings.writable;
      return WritableField(values, setting);
    }
  }
}

std::int16_t& WritableField(WritableSettings& values, Setting setting) {
  switch (setting) {
    case Setting::Threshold1: return values.threshold1;
    case Setting::Threshold2: return values.threshold2;
    case Setting::Threshold3: return values.threshold3;
    default: return values.pressure_setting;
  }
}

}  // namespace np72::ctl
