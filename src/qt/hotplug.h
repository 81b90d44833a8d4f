// udev's tty devices as the host's device-change events, and the device node
// behind an arrived sensor.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/device_notifications.h"
#include "platform/port_lookup.h"
#include "qt/device_source.h"

namespace np72::qt {

// The device-interface name Windows would give the tty's USB device, so that
// the core reads arrivals the same way on both hosts. Empty for a tty that is
// no USB device.
std::string InterfaceNameOf(const UdevRecord& record);

class Hotplug final : public DeviceNotifications, public PortLookup {
 public:
  using Receiver = std::function<void(const DeviceChange&)>;

  explicit Hotplug(DeviceSource& source) : source_(source) {}
  // Where the events go: the form's device-change handler.
  void SetReceiver(Receiver receiver) { receiver_ = std::move(receiver); }

  // Starts udev's monitor, then takes in the devices present.
  void Subscribe(WindowHandle window) override;
  // Every device known now: present at start or added since, and not removed.
  std::vector<std::string> PresentInterfaces() override;
  // The device node of a tty that udev reported under that name; empty for
  // any other name.
  std::string PortName(const std::string& interfaceName) override;

 private:
  struct Known {
    std::string interfaceName;
    std::string devnode;
    bool operator==(const Known&) const = default;
  };
  // Takes in a present or added device; false when it tells nothing new.
  bool Learn(const UdevRecord& record);
  // The record's interface name, unless another known tty has that name:
  // units whose firmware gives them all one serial are then told apart by
  // their tty, so that one going never ends the other's link.
  std::string DistinctNameOf(const UdevRecord& record) const;
  void OnRecord(const UdevRecord& record);
  void Deliver(std::uint32_t code, const std::string& interfaceName);

  DeviceSource& source_;
  Receiver receiver_;
  std::map<std::string, Known> known_;  // by syspath: a device is reported once
};

}  // namespace np72::qt
