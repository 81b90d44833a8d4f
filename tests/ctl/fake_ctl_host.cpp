/*
 * Simulates the serial link on a fake clock. Write records each command, lets alter_command change
 * it, passes it to the sensor model and queues the model's answers after a latency. Read moves the
 * clock to the next arrival, the deadline or a pending interrupt, whichever is first, then hands
 * out queued bytes. Time passes only through these calls, so a test finishes at once whatever
 * timeouts it uses.
 */
#include "fake_ctl_host.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace np72::testing {

FakeCtlHost::FakeCtlHost() {
  sensor.HoldPressure(1000);
}

std::string FakeCtlHost::LocalTimestamp() {
  char text[40];
  // Only minutes, seconds and milliseconds follow the clock: the starting now_ms of 1000 gives
  // 10:00:01.000.
  const std::int64_t ms = now_ms % 1000;
  const std::int64_t seconds = now_ms / 1000;
  std::snprintf(text, sizeof text, "2026-12-12T10:%02d:%02d.%03d+01:00", static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60), static_cast<int>(ms));
  return text;
}

bool FakeCtlHost::Interrupted() {
  return interrupt_at_ms && now_ms >= *interrupt_at_ms;
}

PortOpenResult FakeCtlHost::Open(const std::string& port) {
  if (open_result.failure == PortOpenFailure::None) {
    open = true;
    opened_port = port;
  }
  return open_result;
}

bool FakeCtlHost::Write(std::span<const std::uint8_t> bytes, int timeout_ms) {
  if (writes_fail) {
    // A failing write costs its whole timeout on the clock, as a stuck port would.
    now_ms += timeout_ms;
    return false;
  }
  Bytes command(bytes.begin(), bytes.end());
  written.push_back(command);
  if (alter_command) alter_command(command);
  std::int64_t latency = latency_ms;
  if (!latencies_ms.empty()) {
    latency = latencies_ms.front();
    latencies_ms.pop_front();
  }
  const sim::Deliveries answers = sensor.Receive(command);
  // Extra bytes are queued only when the sensor answers at all, all at the same time as the
  // answers. before_next_answer is emptied once it is used.
  if (!answers.empty() && !before_each_answer.empty()) Arrive(before_each_answer, latency);
  if (!answers.empty() && !before_next_answer.empty()) Arrive(std::exchange(before_next_answer, {}), latency);
  for (const Bytes& answer : answers) Arrive(answer, latency);
  return true;
}

void FakeCtlHost::Arrive(Bytes bytes, std::int64_t after_ms) {
  const Arrival arrival{now_ms + after_ms, std::move(bytes)};
  // upper_bound places the new arrival after any others with the same time, so bytes queued
  // together are read in the order they were queued.
  const auto later = std::upper_bound(arrivals_.begin(), arrivals_.end(), arrival.at_ms,
                                      [](std::int64_t at, const Arrival& other) { return at < other.at_ms; });
  arrivals_.insert(later, arrival);
}

std::ptrdiff_t FakeCtlHost::Read(std::span<std::uint8_t> into, int timeout_ms) {
  if (gone) return -1;
  const std::int64_t deadline = now_ms + timeout_ms;
  const std::int64_t wakes_at = arrivals_.empty() ? deadline : std::min(deadline, arrivals_.front().at_ms);
  // The user's Ctrl+C ends the wait at once.
  if (interrupt_at_ms && *interrupt_at_ms <= wakes_at) {
    now_ms = std::max(now_ms, *interrupt_at_ms);
    return 0;
  }
  now_ms = std::max(now_ms, wakes_at);
  // Woken at the deadline with nothing due: 0 reports a timeout.
  if (arrivals_.empty() || arrivals_.front().at_ms > now_ms) return 0;
  Bytes& bytes = arrivals_.front().bytes;
  // A buffer smaller than the arrival takes only its first bytes; the rest stays at the front for
  // the next Read.
  const std::size_t count = std::min(into.size(), bytes.size());
  std::copy_n(bytes.begin(), count, into.begin());
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
  if (bytes.empty()) arrivals_.pop_front();
  return static_cast<std::ptrdiff_t>(count);
}

}  // namespace np72::testing
