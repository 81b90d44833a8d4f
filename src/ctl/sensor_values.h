// What the sensor's answers hold, decoded, in the units of the wire.
#pragma once

#include <cstdint>

namespace np72::ctl {

// The four values a settings write stores.
struct WritableSettings {
  std::int16_t pressure_setting = 0;
  std::int16_t threshold1 = 0;
  std::int16_t threshold2 = 0;
  std::int16_t threshold3 = 0;
  bool operator==(const WritableSettings&) const = default;
};

inline constexpr WritableSettings kDefaultSettings{2000, 0, 100, 2000};

// The six values the sensor keeps; the two voltages are its own calibration.
struct SensorSettings {
  std::int16_t zero_voltage = 0;      // 0.1 mV
  std::int16_t pressure_voltage = 0;  // 0.1 mV
  WritableSettings writable;
  bool operator==(const SensorSettings&) const = default;
};

struct Reading {
  std::int16_t sensor_voltage = 0;  // 0.1 mV
  std::int16_t pressure = 0;        // 0.01 kPa
  std::uint8_t flags = 0;
};

struct Firmware {
  std::int16_t major = 0;
  std::int16_t minor = 0;
  std::uint32_t crc32 = 0;
};

// The answer to one command: which fields hold something depends on its kind.
struct Answer {
  std::uint8_t code = 0;
  SensorSettings settings;  // a settings answer; a short zero adjustment fills the voltages
  Reading reading;
  Firmware firmware;
};

}  // namespace np72::ctl
