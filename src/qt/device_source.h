// Where tty devices come and go: libudev on a real host, an injected source
// in tests (no udevd runs in a build sandbox).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "linux/udev_devices.h"

namespace np72::qt {

// One udev device as an event or the enumeration reports it.
struct UdevRecord : linux_host::UdevDevice {
  std::string action;  // "add", "remove", ...; "add" for present devices
};

class DeviceSource {
 public:
  using Listener = std::function<void(const UdevRecord&)>;
  virtual ~DeviceSource() = default;
  // Starts watching; every later event reaches the listener on the window thread.
  virtual void Start(Listener listener) = 0;
  // The devices present now. Called after Start, so none falls between the two.
  virtual std::vector<UdevRecord> Present() = 0;
};

}  // namespace np72::qt
