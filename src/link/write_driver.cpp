/*
 * Runs a WriteQueue against the channel on the clock's time and re-arms the timer after each run.
 * Commands that were given up are added up here, and only Run passes them to not_taken_.
 */
#include "link/write_driver.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace np72 {

WriteDriver::WriteDriver(WriteChannel& channel, Clock& clock, TickSource& timer, std::function<void(int)> not_taken)
    : channel_(channel), clock_(clock), timer_(timer), not_taken_(std::move(not_taken)) {}

void WriteDriver::Write(std::span<const std::uint8_t> frame, FrameKind kind) {
  // A Poll or Request that finds no room is dropped without a count; only a refused Command is
  // counted.
  if (!queue_.Push(frame, kind, clock_.NowMs()) && kind == FrameKind::Command) ++unreported_;
  MoveOn();
  // Reported from the tick, never inside the writer's own handler.
  if (unreported_ > 0) timer_.Start(0);
}

void WriteDriver::Run() {
  MoveOn();
  // The count is zeroed before the callback runs, so a Run re-entered from inside it, under a
  // modal box, does not report the same commands twice.
  if (unreported_ > 0) not_taken_(std::exchange(unreported_, 0));
}

void WriteDriver::Clear() {
  queue_.Clear();
  unreported_ = 0;
  timer_.Stop();
}

void WriteDriver::MoveOn() {
  const std::int64_t now = clock_.NowMs();
  const WriteQueue::Progress progress = queue_.Run(channel_, now);
  unreported_ += progress.commands_not_taken;
  if (progress.next_ms) {
    // A time already past clamps to 0 and a far one to the int maximum, so the timer never gets a
    // negative or overflowed delay.
    timer_.Start(
        static_cast<int>(std::clamp<std::int64_t>(*progress.next_ms - now, 0, std::numeric_limits<int>::max())));
  } else {
    timer_.Stop();
  }
}

}  // namespace np72
