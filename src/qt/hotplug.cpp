#include "qt/hotplug.h"

namespace np72::qt {

UsbDevice UsbDeviceOf(const UdevRecord& record) {
  return UsbDevice{record.Property("ID_VENDOR_ID"), record.Property("ID_MODEL_ID"), record.Property("ID_SERIAL_SHORT")};
}

std::string InterfaceNameOf(const UdevRecord& record) {
  const UsbDevice device = UsbDeviceOf(record);
  if (device.vendor.empty() || device.product.empty()) return {};
  return np72::InterfaceNameOf(DeviceInstanceOf(device));
}

void Hotplug::Subscribe(WindowHandle) {
  source_.Start([this](const UdevRecord& record) { OnRecord(record); });
}

std::vector<std::string> Hotplug::PresentInterfaces() {
  std::vector<std::string> names;
  for (const UdevRecord& record : source_.Present()) {
    const auto [entry, fresh] = known_.try_emplace(record.syspath, Known{InterfaceNameOf(record), record.devnode});
    if (fresh && !entry->second.interfaceName.empty()) names.push_back(entry->second.interfaceName);
  }
  return names;
}

std::string Hotplug::PortName(const std::string& interfaceName) {
  for (const auto& [syspath, known] : known_) {
    if (!known.interfaceName.empty() && known.interfaceName == interfaceName) return known.devnode;
  }
  return {};
}

void Hotplug::OnRecord(const UdevRecord& record) {
  if (record.action == "add") {
    // The enumeration at start may have reported it already.
    const auto [entry, fresh] = known_.try_emplace(record.syspath, Known{InterfaceNameOf(record), record.devnode});
    if (!fresh) return;
    Deliver(kDevNodesChanged, {});
    Deliver(kDeviceArrival, entry->second.interfaceName);
  } else if (record.action == "remove") {
    const auto entry = known_.find(record.syspath);
    const std::string name = entry != known_.end() ? entry->second.interfaceName : InterfaceNameOf(record);
    if (entry != known_.end()) known_.erase(entry);
    Deliver(kDeviceRemoveComplete, name);
    Deliver(kDevNodesChanged, {});
  }
}

void Hotplug::Deliver(std::uint32_t code, const std::string& interfaceName) {
  if (receiver_) receiver_(DeviceChange{code, interfaceName});
}

}  // namespace np72::qt
