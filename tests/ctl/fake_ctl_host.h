// A CtlHost whose one port leads to the simulated sensor, on a clock of its
// own: waiting costs no time, and answers arrive as late as a test says.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ctl_host.h"
#include "sim/sensor_model.h"

namespace np72::testing {

using Bytes = std::vector<std::uint8_t>;

class FakeCtlHost final : public CtlHost, public CtlPort {
 public:
  FakeCtlHost();

  // CtlHost
  std::vector<PluggedSensor> Sensors() override { return sensors; }
  CtlPort& Port() override { return *this; }
  std::int64_t MonotonicMs() override { return now_ms; }
  // Local time on the fake clock, which starts at 10:00 in UTC+01:00.
  std::string LocalTimestamp() override;
  bool Interrupted() override;

  // CtlPort
  PortOpenResult Open(const std::string& port) override;
  void Close() override { open = false; }
  bool Write(std::span<const std::uint8_t> bytes, int timeout_ms) override;
  std::ptrdiff_t Read(std::span<std::uint8_t> into, int timeout_ms) override;

  // Bytes that reach the host `after_ms` from now, as if the sensor sent them unasked.
  void Arrive(Bytes bytes, std::int64_t after_ms = 0);

  sim::SensorModel sensor;
  std::vector<PluggedSensor> sensors{{"/dev/ttyACM0", "NP72000123"}};
  PortOpenResult open_result;
  std::int64_t now_ms = 1000;
  bool open = false;
  std::string opened_port;
  std::vector<Bytes> written;  // every write, whole, in order

  // How long each answer takes; the front of `latencies_ms` serves first, then `latency_ms`.
  std::int64_t latency_ms = 20;
  std::deque<std::int64_t> latencies_ms;
  // What the sensor sends just before each answer (an IdentFrame, garbage).
  Bytes before_each_answer;
  // What the sensor sends just before its next answer only.
  Bytes before_next_answer;
  // Changes a command on its way, as a sensor that stores something else would.
  std::function<void(Bytes&)> alter_command;
  bool writes_fail = false;
  bool gone = false;
  // Ctrl+C comes when the fake clock reaches this.
  std::optional<std::int64_t> interrupt_at_ms;

 private:
  struct Arrival {
    std::int64_t at_ms;
    Bytes bytes;
  };
  std::deque<Arrival> arrivals_;  // in the order of their times
};

}  // namespace np72::testing
