// np72ctl's host on Windows: sensors by the device database or the registry,
// the COM port, the clocks and Ctrl+C.
#pragma once

#include "platform/ctl_host.h"
#include "win32/ctl_com_port.h"

namespace np72::win32 {

class WindowsCtlHost final : public CtlHost {
 public:
  // The sensors present, as the window finds them at its start, each with
  // the port its "FriendlyName" names; by port name.
  std::vector<PluggedSensor> Sensors() override;
  CtlPort& Port() override { return port_; }
  std::int64_t MonotonicMs() override;
  std::string LocalTimestamp() override;
  bool Interrupted() override;

 private:
  ComCtlPort port_;
};

}  // namespace np72::win32
