/*
 * Drives one serial port for np72ctl. Open claims the port and the destructor releases it. Ask
 * writes a command frame and reads raw chunks until the answer for its code arrives. Every read
 * goes through Take, which wraps the chunk in a ChunkSource and feeds it to the one shared
 * ResponseReceiver, together with an AnswerCapture that keeps the awaited answer. Before each
 * send, Drain empties the port and resets the receiver, so a half-parsed earlier frame cannot join
 * the new one. WaitUntil reads through the same path and discards what arrives.
 */
#include "ctl/sensor_session.h"

#include <algorithm>

#include "ctl/command_frames.h"
#include "ctl/ctl_error.h"
#include "link/write_queue.h"
#include "protocol/byte_source.h"

namespace np72::ctl {

namespace {

// The bytes of one read off the port, as the receive path takes them.
class ChunkSource final : public ByteSource {
 public:
  // Hands out the chunk in order across calls. Once it is spent, Read returns 0.
  explicit ChunkSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t Read(std::span<std::uint8_t> into) override {
    const std::size_t count = std::min(into.size(), bytes_.size());
    std::copy_n(bytes_.begin(), count, into.begin());
    bytes_ = bytes_.subspan(count);
    return count;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// None shares the Other text only so the switch covers every value. Open calls this only when the
// open failed.
std::string OpenFailureMessage(const std::string& port, const PortOpenResult& result) {
  std::string message = "cannot open " + port + ": ";
  switch (result.failure) {
    case PortOpenFailure::NoSuchPort: message += "no such port"; break;
    case PortOpenFailure::HeldByOther:
      message += result.holder.empty() ? "another program holds it" : "held by " + result.holder;
      break;
    case PortOpenFailure::AccessDenied: message += "access denied"; break;
    case PortOpenFailure::None:
    case PortOpenFailure::Other: message += "the port failed"; break;
  }
  if (!result.reason.empty()) message += " (" + result.reason + ")";
  return message;
}

// After a command that changes the sensor, a missing answer proves nothing.
std::string Caveat(CommandCode code) {
  return SafeToRepeat(code) ? "" : ": the sensor did not confirm; it may have executed the command";
}

}  // namespace

SensorSession::~SensorSession() {
  if (open_) host_.Port().Close();
}

void SensorSession::Open(const std::string& port) {
  const PortOpenResult result = host_.Port().Open(port);
  if (result.failure != PortOpenFailure::None) {
    throw CtlError(ExitCode::PortUnavailable, OpenFailureMessage(port, result));
  }
  port_ = port;
  open_ = true;
}

Answer SensorSession::Ask(std::span<const std::uint8_t> command) {
  // The code byte is read at offset::Code, so the frame must reach that offset.
  const auto code = static_cast<CommandCode>(command[offset::Code]);
  const std::string name(CommandName(code));
  // With the default policy, a command that is safe to repeat gets 1 + 2 = 3 tries. Any other
  // command gets one, because a repeat could execute it twice.
  const int tries = SafeToRepeat(code) ? 1 + policy_.retries : 1;
  bool sent = false;
  std::string failure;
  // An interrupt stops further tries. `sent` records whether any try began, and that decides which
  // Interrupted message is thrown.
  for (int attempt = 0; attempt < tries && !host_.Interrupted(); ++attempt) {
    Drain();
    sent = true;
    const std::int64_t write_timeout = WriteTimeoutMs(command.size());
    if (!host_.Port().Write(command, static_cast<int>(write_timeout))) {
      failure = "the port did not take " + name + " within " + std::to_string(write_timeout) + " ms";
      continue;
    }
    // Each try gets a fresh deadline, timeout_ms from now.
    if (auto answer = Await(code, host_.MonotonicMs() + policy_.timeout_ms)) return *answer;
    failure = "no answer to " + name + " within " + std::to_string(policy_.timeout_ms) + " ms";
  }
  if (host_.Interrupted()) {
    if (!sent) throw Interrupted("interrupted before " + name + " was sent");
    throw Interrupted("interrupted while waiting for the answer to " + name + Caveat(code));
  }
  // For example: "no answer to <name> within 1000 ms (3 tries)".
  if (tries > 1) failure += " (" + std::to_string(tries) + " tries)";
  throw CtlError(ExitCode::NoAnswer, failure + Caveat(code));
}

std::optional<Answer> SensorSession::Await(CommandCode code, std::int64_t deadline_ms) {
  AnswerCapture capture(code);
  while (!capture.Taken()) {
    const std::int64_t left = deadline_ms - host_.MonotonicMs();
    if (left <= 0 || host_.Interrupted()) return std::nullopt;
    // A read that timed out with no interrupt loops back to recheck the deadline. The loop ends
    // only on the answer, the deadline or an interrupt.
    if (!Take(capture, static_cast<int>(left)) && host_.Interrupted()) return std::nullopt;
  }
  return capture.Taken();
}

void SensorSession::WaitUntil(std::int64_t deadline_ms) {
  AnswerCapture nothing;
  for (std::int64_t left; (left = deadline_ms - host_.MonotonicMs()) > 0;) {
    if (host_.Interrupted()) throw Interrupted("interrupted");
    // The capture takes nothing, so every frame that arrives before the deadline is dropped.
    Take(nothing, static_cast<int>(left));
  }
}

bool SensorSession::Take(AnswerCapture& capture, int timeout_ms) {
  const std::ptrdiff_t count = host_.Port().Read(chunk_, timeout_ms);
  // A negative count from the port read means the device is gone. It ends the command with exit
  // code Other instead of waiting out the time-out.
  if (count < 0) throw CtlError(ExitCode::Other, "the sensor on " + port_ + " is gone");
  if (count == 0) return false;
  const std::span<const std::uint8_t> bytes(chunk_.data(), static_cast<std::size_t>(count));
  ChunkSource source(bytes);
  receiver_.Receive(static_cast<int>(count), source, capture);
  return true;
}

// Answers that come late to an earlier command, and whatever the sensor sent
// unasked, must not be taken for the next answer. Bounded by the time-out, so
// a sensor that never stops talking cannot hold np72ctl here.
void SensorSession::Drain() {
  AnswerCapture nothing;
  const std::int64_t until = host_.MonotonicMs() + policy_.timeout_ms;
  // Zero-timeout reads continue until nothing is waiting, or until timeout_ms has passed since the
  // drain began.
  while (Take(nothing, 0) && host_.MonotonicMs() < until) {
  }
  // Resetting after the reads discards any partial frame, so the next answer is parsed from its
  // first byte.
  receiver_.Reset();
}

}  // namespace np72::ctl
