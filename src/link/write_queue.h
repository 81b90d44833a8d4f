// Frames on their way to the serial device, each with a time limit: a frame
// the device does not take in time is dropped, never delivered late, and what
// waits for the device is bounded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace np72 {

// How long the device may take to accept a write of `size` bytes: 1 s plus
// 100 ms a byte, the port's write time-out.
constexpr std::int64_t WriteTimeoutMs(std::size_t size) {
  return 1000 + 100 * static_cast<std::int64_t>(size);
}

// The host's device as the queue drives it; none of these may block.
class WriteChannel {
 public:
  // Hands over as many leading bytes as the device accepts now; returns how many.
  virtual std::size_t Offer(std::span<const std::uint8_t> bytes) = 0;
  // True while bytes handed over still wait in the host's driver.
  virtual bool Draining() = 0;
  // Drops what the driver still holds unsent.
  virtual void Discard() = 0;

 protected:
  ~WriteChannel() = default;
};

class WriteQueue {
 public:
  // Frames that may wait at once; the longest frame of the link has 18 bytes.
  static constexpr std::size_t kCapacity = 4;
  static constexpr std::size_t kMaxFrame = 18;

  // Takes a frame written at `now_ms`; false, keeping nothing of it, when the
  // queue is full or the frame is longer than any of the link's.
  bool Push(std::span<const std::uint8_t> frame, std::int64_t now_ms);
  // Hands the device what it takes now, one frame at a time, and drops every
  // frame whose time is up. Returns when the queue needs to run again at the
  // latest (the first frame's time limit, or sooner while the driver drains),
  // nothing when the queue is empty.
  std::optional<std::int64_t> Run(WriteChannel& channel, std::int64_t now_ms);
  // True while the first frame has bytes that the device has not accepted.
  bool WantsRoom() const;
  bool Empty() const { return count_ == 0; }
  void Clear() { count_ = 0; }

  // How often the driver's queue is looked at while it drains.
  static constexpr std::int64_t kDrainCheckMs = 5;

 private:
  struct Frame {
    std::array<std::uint8_t, kMaxFrame> bytes{};
    std::size_t size = 0;
    std::size_t offered = 0;  // bytes the device has accepted
    std::int64_t due_ms = 0;
  };
  Frame& Head() { return frames_[first_]; }
  const Frame& Head() const { return frames_[first_]; }
  void PopHead();

  std::array<Frame, kCapacity> frames_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace np72
