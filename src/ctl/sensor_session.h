// One sensor's port, opened for np72ctl: each command is sent and its answer
// awaited, read through the same stream rule as the window's.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "ctl/answer_capture.h"
#include "ctl/sensor_values.h"
#include "platform/ctl_host.h"
#include "protocol/response_receiver.h"

namespace np72::ctl {

struct AskPolicy {
  int timeout_ms = 1000;  // for each answer
  int retries = 2;        // further tries of a command that is safe to repeat
};

class SensorSession {
 public:
  SensorSession(CtlHost& host, AskPolicy policy) : host_(host), policy_(policy) {}
  ~SensorSession();
  SensorSession(const SensorSession&) = delete;
  SensorSession& operator=(const SensorSession&) = delete;

  // Throws CtlError (PortUnavailable) with the host's reason and the holder where known.
  void Open(const std::string& port);

  // Sends a command frame and returns its answer. Whatever came before the
  // command is dropped unread, and frames that are not its answer are passed
  // over. A command that is safe to repeat is tried again when no answer
  // comes in time; a failure throws CtlError (NoAnswer, Other) or Interrupted.
  Answer Ask(std::span<const std::uint8_t> command);

  // Passes the time until `deadline_ms` (monotonic), taking and passing over
  // whatever arrives. Throws Interrupted when the user asks to stop.
  void WaitUntil(std::int64_t deadline_ms);

 private:
  // Waits for the answer until `deadline_ms`; nothing when it does not come.
  std::optional<Answer> Await(CommandCode code, std::int64_t deadline_ms);
  // Takes what arrives within `timeout_ms` and feeds it to the stream rule;
  // false when nothing came.
  bool Take(AnswerCapture& capture, int timeout_ms);
  void Drain();

  CtlHost& host_;
  AskPolicy policy_;
  std::string port_;
  bool open_ = false;
  ResponseReceiver receiver_;
  std::array<std::uint8_t, 256> chunk_{};
};

}  // namespace np72::ctl
