// Valid responses of every kind, drawn so that their bytes look like frames,
// what the receive path must show of each, and a recording of what it showed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "protocol/byte_source.h"
#include "protocol/response_outputs.h"

namespace np72::testing {

using Bytes = std::vector<std::uint8_t>;
// Any source of random numbers: a seeded engine in a test, the input in a fuzzer.
using Draw = std::function<std::uint32_t()>;

// One valid response (checksum sealed) of a random kind. Its payload is drawn
// to be awkward: header and code bytes, whole valid responses and the start of
// a long frame inside it, and the settings answer 605, 0, 136, 2000.
Bytes DrawResponse(const Draw& draw);

// The settings answer whose bytes 6 to 13 pass for a current-data answer.
Bytes LookAlikeSettings();

// Whether a frame whose checksum passes begins before `start` and reaches past
// it: garbage and the bytes after it that pass for a frame, which no receiver
// can tell from a real one.
bool OverlappedByALookAlike(std::span<const std::uint8_t> stream, std::size_t start);

// What the receive path shows of one valid response, in order: its dump, then
// its view.
std::vector<std::string> ExpectedOutputs(std::span<const std::uint8_t> frame);

// Every output but the count, one text each.
class RecordingOutputs final : public ResponseOutputs {
 public:
  void ShowCount(int count) override { counts.push_back(count); }
  void ShowShortDump(const ShortFrame& frame) override;
  void ShowLongDump(const LongFrame& frame) override;
  void ShowIdent(std::uint8_t device_id) override;
  void ShowCurrentData(std::int16_t sensor_voltage, std::int16_t pressure, std::uint8_t status_flags) override;
  void ShowShortZeroAdjust(std::int16_t zero_voltage, std::int16_t pressure_voltage) override;
  void ShowSettings(std::int16_t zero_voltage, std::int16_t pressure_voltage, std::int16_t pressure_setting,
                    std::int16_t threshold1, std::int16_t threshold2, std::int16_t threshold3) override;
  void ShowVersion(std::uint16_t crc_low, std::uint16_t crc_high, std::int16_t version_major,
                   std::int16_t version_minor) override;

  std::vector<int> counts;
  std::vector<std::string> shown;
};

// The port's input queue: bytes arrive, the receive path reads them.
class QueuedBytes final : public ByteSource {
 public:
  std::size_t Read(std::span<std::uint8_t> into) override;
  // Appends the bytes; returns the count the receive event reports.
  int Arrive(std::span<const std::uint8_t> bytes);

  std::deque<std::uint8_t> pending;
};

}  // namespace np72::testing
