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

// One valid response of a random kind whose values are plain random bytes.
Bytes DrawPlainResponse(const Draw& draw);

// The settings answer whose bytes 6 to 13 pass for a current-data answer.
Bytes LookAlikeSettings();

// Responses sent one after the other, and where each begins in the stream.
struct SentStream {
  std::vector<Bytes> frames;
  std::vector<std::size_t> starts;
  Bytes bytes;

  void Add(const Bytes& frame);
  // What the receive path shows of them all, in order.
  std::vector<std::string> Expected() const;
  // The frame that holds the byte at `at` (the last one for the stream's end).
  std::size_t FrameAt(std::size_t at) const;
};

// One fault on the way: a bit flipped, a byte inserted before `at`, or the
// byte at `at` deleted.
enum class FaultKind { Flip, Insert, Delete };
struct Fault {
  FaultKind kind;
  std::size_t at;
  std::uint8_t value;  // Flip: the bit; Insert: the byte
};
// A fault of the kind at `at`; an inserted byte is a frame's header or code far
// more often than chance.
Fault DrawFault(const Draw& draw, FaultKind kind, std::size_t at);
// A fault of any kind anywhere in a stream of `size` bytes.
Fault DrawFault(const Draw& draw, std::size_t size);
Bytes WithFault(std::span<const std::uint8_t> stream, const Fault& fault);

// Whether everything shown is one of the sent responses, in the order sent.
// A long dump that no view follows is a damaged frame's: it shows only that
// bytes came.
bool OnlySentInOrder(const std::vector<std::string>& shown, const std::vector<std::string>& sent);

// Whether bytes that begin a frame lie before `start` and the frame they begin
// reaches past it: garbage that begins like a frame, which may cost the
// response whose start it covers, or pass for a frame across that start.
bool ReachedByAFrameStart(std::span<const std::uint8_t> stream, std::size_t start);

// What the receive path shows of one valid response, in order: its dump, then
// its view.
std::vector<std::string> ExpectedOutputs(std::span<const std::uint8_t> frame);
// The same for responses one after the other.
std::vector<std::string> ExpectedOf(const std::vector<Bytes>& frames);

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
