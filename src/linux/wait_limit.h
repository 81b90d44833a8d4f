// A limit on how long this thread may wait inside the kernel. Closing a tty
// whose device has stopped taking bytes waits in the kernel until the driver
// has sent what it holds, up to the port's closing time (30 s on cdc-acm), and
// only root may shorten that time. A signal ends the wait: while a WaitLimit
// lives, a signal with a handler that does nothing comes to this thread every
// `limit_ms`, without SA_RESTART, so any such wait ends within the limit. The
// close itself still releases the descriptor, and the driver drops what it held.
#pragma once

#include <ctime>

namespace np72::linux_host {

class WaitLimit {
 public:
  explicit WaitLimit(int limit_ms);
  ~WaitLimit();
  WaitLimit(const WaitLimit&) = delete;
  WaitLimit& operator=(const WaitLimit&) = delete;

 private:
  timer_t timer_{};
  bool armed_ = false;
};

}  // namespace np72::linux_host
