// What the receive path shows: its eight outputs, carried out by the window.
#pragma once

#include <cstdint>

#include "protocol/frames.h"

namespace np72 {

class ResponseOutputs {
 public:
  // The number of bytes pending when a receive event came.
  virtual void ShowCount(int count) = 0;
  // An 8-byte frame whose checksum passed.
  virtual void ShowShortDump(const ShortFrame& frame) = 0;
  // Every 18-byte frame examined, good or bad.
  virtual void ShowLongDump(const LongFrame& frame) = 0;

  virtual void ShowIdent(std::uint8_t device_id) = 0;
  virtual void ShowCurrentData(std::int16_t sensor_voltage, std::int16_t pressure, std::uint8_t status_flags) = 0;
  virtual void ShowShortZeroAdjust(std::int16_t zero_voltage, std::int16_t pressure_voltage) = 0;
  virtual void ShowSettings(std::int16_t zero_voltage, std::int16_t pressure_voltage, std::int16_t pressure_setting,
                            std::int16_t threshold1, std::int16_t threshold2, std::int16_t threshold3) = 0;
  virtual void ShowVersion(std::uint16_t crc_low, std::uint16_t crc_high, std::int16_t version_major,
                           std::int16_t version_minor) = 0;

 protected:
  ~ResponseOutputs() = default;
};

}  // namespace np72
