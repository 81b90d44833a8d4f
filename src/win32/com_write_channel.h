// The COM port's writing side, as the core's write driver uses it: one
// overlapped WriteFile at a time, never waited for on the window thread. A
// frame counts as taken once its write has completed; until then the driver
// holds it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <span>

#include "win32/overlapped_call.h"

namespace np72::win32 {

class ComWriteChannel final {
 public:
  // Writes to `port`, which outlives the channel; `gone` runs when a write
  // fails in a way that means the device went away.
  ComWriteChannel(HANDLE port, std::function<void()> gone);
  // Cancels a write still under way, waiting for the cancel a bounded time.
  ~ComWriteChannel();
  ComWriteChannel(const ComWriteChannel&) = delete;
  ComWriteChannel& operator=(const ComWriteChannel&) = delete;

  // Starts one write of all the bytes; takes nothing while an earlier write,
  // even a cancelled one, has not ended.
  std::size_t Offer(std::span<const std::uint8_t> bytes);
  // True while a write has not ended.
  bool Holding();
  // Cancels the write under way; it ends soon after, on the driver's time.
  void TakeBack();

 private:
  void Fail(DWORD error) const;

  HANDLE port_;
  std::function<void()> gone_;
  std::unique_ptr<Pending> call_;
};

}  // namespace np72::win32
