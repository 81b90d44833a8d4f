// The bytes the port's monitoring thread has read and the window thread has
// not yet taken, and the one notification that tells the window thread of
// them. Every byte that comes is reported: bytes handed over while the window
// thread reads find the notification taken and send a new one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace np72::win32 {

class HeldBytes {
 public:
  // The most held at once: a report hands the form no more than a driver's
  // input queue would, so that a storm of bytes never holds up the window
  // for long. Beyond it the monitor reads no more until some are taken.
  static constexpr std::size_t kLimit = 4096;

  // Monitor: holds the bytes; true when the window thread must be notified,
  // false while a notification is still on its way.
  bool HandOver(std::span<const std::uint8_t> bytes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_.insert(held_.end(), bytes.begin(), bytes.end());
    arrived_ = true;
    return !std::exchange(notice_pending_, true);
  }
  bool Full() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return held_.size() >= kLimit;
  }
  // Window thread: takes up to `size` held bytes, in arrival order.
  std::size_t Take(std::uint8_t* data, std::size_t size) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t count = std::min(size, held_.size());
    std::copy_n(held_.begin(), count, data);
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
  }
  // Window thread: takes the notification on its way, if any; the count to
  // report, or 0 when no bytes came since the last report or none are held.
  std::size_t TakeNotice() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!std::exchange(notice_pending_, false)) return 0;
    return std::exchange(arrived_, false) ? held_.size() : 0;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::uint8_t> held_;
  // Bytes came since the window thread last took a notification.
  bool arrived_ = false;
  // A notification is on its way to the window thread.
  bool notice_pending_ = false;
};

}  // namespace np72::win32
