// np72ctl's host on Linux: sensors by udev, the tty, the clocks and Ctrl+C.
#pragma once

#include "linux/tty_port.h"
#include "platform/ctl_host.h"

namespace np72::linux_host {

class LinuxCtlHost final : public CtlHost {
 public:
  // The sensors among udev's ttys, by port name.
  std::vector<PluggedSensor> Sensors() override;
  CtlPort& Port() override { return port_; }
  std::int64_t MonotonicMs() override;
  std::string LocalTimestamp() override;
  bool Interrupted() override;

 private:
  TtyPort port_;
};

}  // namespace np72::linux_host
