// The sensor's end of a serial line, as the sensor server drives it.
#pragma once

#include <cstddef>

namespace np72::sim {

class SensorLine {
 public:
  // Where the host's bytes arrive and the answers go; -1 once disconnected.
  virtual int Fd() const = 0;
  // Waits until the host has read everything written to it, at most `patience_ms`.
  virtual void WaitUntilRead(int patience_ms) const = 0;
  // Fills the way from the host to the sensor as far as this end can, so that
  // the host's next write finds no room. Returns how many filler bytes.
  virtual std::size_t Clog() = 0;
  // The host sees a pull-out: what it has not read yet is lost.
  virtual void Disconnect() = 0;
  // The line reported a hang-up, or is down (Fd() < 0); returns when it may
  // be watched again.
  virtual void AfterHangUp() = 0;

 protected:
  ~SensorLine() = default;
};

}  // namespace np72::sim
