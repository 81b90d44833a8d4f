// Devices as libudev reports them, without Qt: what np72ctl enumerates, and
// what the window's udev source reads from its monitor and its enumeration.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "link/sensor_names.h"

struct udev;
struct udev_device;

namespace np72::linux_host {

struct UdevDevice {
  std::string syspath;  // the device's identity
  std::string devnode;  // "/dev/ttyACM0"
  std::map<std::string, std::string> properties;

  std::string Property(const std::string& name) const {
    const auto found = properties.find(name);
    return found != properties.end() ? found->second : std::string();
  }
};

UdevDevice DeviceOf(udev_device* device);

// The devices of a subsystem ("tty") present now that sit on hardware: the
// kernel's virtual ones (/sys/devices/virtual: consoles, ptys), never a USB
// device, are passed over unread, which spares most of the time a scan takes.
std::vector<UdevDevice> PresentHardwareDevices(udev* context, const char* subsystem);

// The USB device of a tty as udev reports it: ID_VENDOR_ID, ID_MODEL_ID and
// ID_SERIAL_SHORT, the device's serial (ID_SERIAL is <vendor>_<model>_<serial>,
// or only <vendor>_<model> when udev dropped the serial).
UsbDevice UsbDeviceOf(const UdevDevice& device);

}  // namespace np72::linux_host
