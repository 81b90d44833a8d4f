#include "qt/hotplug.h"

#include <algorithm>

#include "link/sensor_names.h"
#include "linux/udev_devices.h"

namespace np72::qt {

std::string InterfaceNameOf(const UdevRecord& record) {
  const UsbDevice device = linux_host::UsbDeviceOf(record);
  if (device.vendor.empty() || device.product.empty()) return {};
  return np72::InterfaceNameOf(DeviceInstanceOf(device));
}

void Hotplug::Subscribe(WindowHandle) {
  // The monitor first, so that no device plugged in meanwhile is missed.
  source_.Start([this](const UdevRecord& record) { OnRecord(record); });
  for (const UdevRecord& record : source_.Present()) Learn(record);
}

std::vector<std::string> Hotplug::PresentInterfaces() {
  std::vector<std::string> names;
  for (const auto& [syspath, known] : known_) {
    if (!known.interfaceName.empty()) names.push_back(known.interfaceName);
  }
  return names;
}

std::string Hotplug::PortName(const std::string& interfaceName) {
  for (const auto& [syspath, known] : known_) {
    if (!known.interfaceName.empty() && known.interfaceName == interfaceName) return known.devnode;
  }
  return {};
}

std::string Hotplug::DistinctNameOf(const UdevRecord& record) const {
  const std::string name = InterfaceNameOf(record);
  const bool taken = std::any_of(known_.begin(), known_.end(), [&](const auto& entry) {
    return entry.first != record.syspath && entry.second.interfaceName == name;
  });
  if (name.empty() || !taken) return name;
  UsbDevice device = linux_host::UsbDeviceOf(record);
  // Appended, not `"&" + name`: GCC 12 at -O3 warns falsely on that insertion (bug 105329).
  device.serial += '&';
  device.serial += record.devnode.substr(record.devnode.rfind('/') + 1);
  return np72::InterfaceNameOf(DeviceInstanceOf(device));
}

bool Hotplug::Learn(const UdevRecord& record) {
  const Known learnt{DistinctNameOf(record), record.devnode};
  const auto [entry, fresh] = known_.try_emplace(record.syspath, learnt);
  if (fresh) return true;
  // Found at start while udev was still completing its record, the device
  // had no properties yet: its own add brings them.
  if (entry->second == learnt) return false;
  entry->second = learnt;
  return true;
}

void Hotplug::OnRecord(const UdevRecord& record) {
  if (record.action == "add") {
    // The enumeration at start may have reported it already.
    if (!Learn(record)) return;
    Deliver(kDevNodesChanged, {});
    Deliver(kDeviceArrival, known_.at(record.syspath).interfaceName);
  } else if (record.action == "remove") {
    const auto entry = known_.find(record.syspath);
    const std::string name = entry != known_.end() ? entry->second.interfaceName : InterfaceNameOf(record);
    // Gone from the present devices before anyone hears of it.
    if (entry != known_.end()) known_.erase(entry);
    Deliver(kDeviceRemoveComplete, name);
    Deliver(kDevNodesChanged, {});
  }
}

void Hotplug::Deliver(std::uint32_t code, const std::string& interfaceName) {
  if (receiver_) receiver_(DeviceChange{code, interfaceName});
}

}  // namespace np72::qt
