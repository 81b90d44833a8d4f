// The host's clock, as the write queue counts its time-outs.
#pragma once

#include <cstdint>

namespace np72 {

class Clock {
 public:
  // Milliseconds from a fixed start; never goes backwards.
  virtual std::int64_t NowMs() = 0;

 protected:
  ~Clock() = default;
};

}  // namespace np72
