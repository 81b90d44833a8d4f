/*
 * Implements CtlHost on Linux from udev's tty devices, the monotonic and local clocks, and the
 * stop-signal flag.
 */
#include "linux/linux_ctl_host.h"

#include <libudev.h>

#include <algorithm>

#include "linux/clocks.h"
#include "linux/stop_signals.h"
#include "linux/udev_devices.h"

namespace np72::linux_host {

std::vector<PluggedSensor> LinuxCtlHost::Sensors() {
  udev* context = udev_new();
  const std::vector<UdevDevice> ttys = PresentHardwareDevices(context, "tty");
  if (context != nullptr) udev_unref(context);
  std::vector<PluggedSensor> sensors;
  for (const UdevDevice& tty : ttys) {
    const UsbDevice usb = UsbDeviceOf(tty);
    // A tty with no device node cannot be opened and is skipped, as is any device that IsSensor
    // rejects.
    if (!tty.devnode.empty() && IsSensor(usb)) sensors.push_back({tty.devnode, usb.serial});
  }
  // Sorting by device path gives the same order on every call for the same set of ports.
  std::sort(sensors.begin(), sensors.end(),
            [](const PluggedSensor& a, const PluggedSensor& b) { return a.port < b.port; });
  return sensors;
}

std::int64_t LinuxCtlHost::MonotonicMs() {
  return MonotonicNowMs();
}

std::string LinuxCtlHost::LocalTimestamp() {
  return LocalTimestampNow();
}

bool LinuxCtlHost::Interrupted() {
  return StopRequested();
}

}  // namespace np72::linux_host
