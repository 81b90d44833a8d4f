/*
 * Wraps libudev: turns a udev_device into an owned record of its syspath, device node and
 * properties, lists the hardware devices of a subsystem, and picks a tty's USB identity out of its
 * properties.
 */
#include "linux/udev_devices.h"

#include <libudev.h>

#include <string_view>

namespace np72::linux_host {

// Everything is copied into std::strings, so the caller may unref the udev_device right after; a
// null devnode or property value becomes an empty string.
UdevDevice DeviceOf(udev_device* device) {
  UdevDevice record;
  record.syspath = udev_device_get_syspath(device);
  const char* node = udev_device_get_devnode(device);
  record.devnode = node != nullptr ? node : "";
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(device)) {
    const char* value = udev_list_entry_get_value(entry);
    record.properties[udev_list_entry_get_name(entry)] = value != nullptr ? value : "";
  }
  return record;
}

// Empty when the context or the enumeration is missing. Virtual syspaths are skipped by name
// before any udev_device is made for them, and each device made is unref'd once copied.
std::vector<UdevDevice> PresentHardwareDevices(udev* context, const char* subsystem) {
  std::vector<UdevDevice> present;
  if (context == nullptr) return present;
  udev_enumerate* enumerate = udev_enumerate_new(context);
  if (enumerate == nullptr) return present;
  udev_enumerate_add_match_subsystem(enumerate, subsystem);
  udev_enumerate_scan_devices(enumerate);
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
    const std::string_view syspath = udev_list_entry_get_name(entry);
    if (syspath.find("/devices/virtual/") != std::string_view::npos) continue;
    if (udev_device* device = udev_device_new_from_syspath(context, syspath.data())) {
      present.push_back(DeviceOf(device));
      udev_device_unref(device);
    }
  }
  udev_enumerate_unref(enumerate);
  return present;
}

UsbDevice UsbDeviceOf(const UdevDevice& device) {
  // A property udev did not set comes back empty through Property.
  return UsbDevice{device.Property("ID_VENDOR_ID"), device.Property("ID_MODEL_ID"), device.Property("ID_SERIAL_SHORT")};
}

}  // namespace np72::linux_host
