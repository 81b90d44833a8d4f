// The one loop that drives the write queue, whatever the host: frames go to
// the host's driver as the queue's rules allow, a timer wakes the queue when
// it has to look again, and the operator's commands that the sensor did not
// take are reported. The host only offers bytes and says what its driver holds.
#pragma once

#include <functional>
#include <span>

#include "link/write_queue.h"
#include "platform/clock.h"
#include "platform/serial_device.h"
#include "platform/tick_source.h"

namespace np72 {

class WriteDriver {
 public:
  // `timer` ticks call Run. `not_taken` hears how many of the operator's
  // commands were given up, always from a tick, once the queue's state is
  // settled: it may throw to the tick's error box, or show a modal box inside
  // which the timer runs the queue again; the writer's own handler goes on.
  WriteDriver(WriteChannel& channel, Clock& clock, TickSource& timer, std::function<void(int)> not_taken);
  WriteDriver(const WriteDriver&) = delete;
  WriteDriver& operator=(const WriteDriver&) = delete;

  // Queues a frame and moves the queue on. An operator's command with no room
  // left is given up at once, and reported at the next tick, which comes at once.
  void Write(std::span<const std::uint8_t> frame, FrameKind kind);
  // Moves the queue on and sets when it runs next.
  void Run();
  // Drops every frame not yet handed over, and what was not yet reported;
  // the timer stops.
  void Clear();

 private:
  // Runs the queue and sets when it runs next.
  void MoveOn();

  WriteChannel& channel_;
  Clock& clock_;
  TickSource& timer_;
  std::function<void(int)> not_taken_;
  WriteQueue queue_;
  // Commands given up and not yet reported.
  int unreported_ = 0;
};

}  // namespace np72
