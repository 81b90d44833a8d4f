// Frames on their way to the sensor, each with a time limit counted from the
// moment it was written. Three rules decide what goes:
// - A frame goes to the host's driver only while the driver holds nothing of
//   ours. A driver cannot always take back what it was given (Linux's cdc-acm
//   sends it whenever the sensor takes bytes again), so one frame is the most
//   that can ever reach the sensor late.
// - A frame the sensor has not taken by its time limit goes unsent, and the
//   operator's commands among them are counted, to be reported.
// - Polls never crowd out the operator: at most one poll waits, a newer poll
//   replaces one that has not begun to go out, and a command takes a waiting
//   poll's place when the queue is full.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/serial_device.h"

namespace np72 {

// How long the device may take to accept a write of `size` bytes: 1 s plus
// 100 ms a byte, the port's write time-out.
constexpr std::int64_t WriteTimeoutMs(std::size_t size) {
  return 1000 + 100 * static_cast<std::int64_t>(size);
}

enum class FrameKind {
  Poll,     // the poll timer's current-data request
  Request,  // the tool's own request, the settings read after an arrival
  Command,  // an operator's command: reported when the sensor does not take it
};

class WriteQueue {
 public:
  // Frames that may wait at once; the longest frame of the link has 18 bytes.
  static constexpr std::size_t kCapacity = 8;
  static constexpr std::size_t kMaxFrame = 18;
  // How often the driver is looked at while it holds bytes or takes none.
  static constexpr std::int64_t kDrainCheckMs = 5;

  struct Progress {
    // When the queue needs to run again at the latest; nothing when it is empty.
    std::optional<std::int64_t> next_ms;
    // The operator's commands given up in this run.
    int commands_not_taken = 0;
  };

  // Takes a frame written at `now_ms`; false, keeping nothing of it, when
  // there is no room for it or it is longer than any of the link's.
  bool Push(std::span<const std::uint8_t> frame, FrameKind kind, std::int64_t now_ms);
  // Drops every frame whose time is up, taking back what the driver still
  // holds of the first one where it can, and hands the driver what the rules
  // allow now.
  Progress Run(WriteChannel& channel, std::int64_t now_ms);
  bool Empty() const { return count_ == 0; }
  void Clear() { count_ = 0; }

 private:
  struct Frame {
    // Holds `frame`, written at `now_ms`, none of it handed over yet.
    void Set(std::span<const std::uint8_t> frame, FrameKind of_kind, std::int64_t now_ms);

    std::array<std::uint8_t, kMaxFrame> bytes{};
    std::size_t size = 0;
    std::size_t offered = 0;  // bytes the driver has accepted
    std::int64_t due_ms = 0;
    FrameKind kind = FrameKind::Poll;
  };
  // The poll that waits without having begun to go out, if any.
  Frame* WaitingPoll();
  void Erase(std::size_t index);

  std::array<Frame, kCapacity> frames_{};  // in the order written
  std::size_t count_ = 0;
};

}  // namespace np72
