/*
 * Parses and builds the device-instance and interface-name strings that recognise the sensor. An
 * interface name is cut down to a device instance, UsbDeviceOf splits that into vendor, product
 * and serial, and IsSensor checks those against the sensor's numbers and marker. The vendor,
 * product and instance comparisons ignore ASCII case only; the marker search in the serial is
 * case-sensitive.
 */
#include "link/sensor_names.h"

#include <algorithm>

namespace np72 {

namespace {

constexpr std::string_view kMarker = "NP72";
constexpr std::string_view kUsbDeviceInterfaceClass = "{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
constexpr std::string_view kNamePrefix = "\\\\?\\";

// Folds ASCII letters only, without regard to locale; every other byte passes through unchanged.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // The four-iterator std::equal returns false when the lengths differ, so a mere prefix never
  // counts as equal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  return upper;
}

}  // namespace

bool IsSensor(const UsbDevice& device) {
  return EqualIgnoringCase(device.vendor, kSensorVendorId) && EqualIgnoringCase(device.product, kSensorProductId) &&
         device.serial.find(kMarker) != std::string::npos;
}

bool NamesSensor(std::string_view interface_name) {
  return IsSensor(UsbDeviceOf(interface_name));
}

UsbDevice UsbDeviceOf(std::string_view interface_name) {
  // USB\VID_vvvv&PID_pppp\serial
  const std::string instance = DeviceInstanceOf(interface_name);
  std::string_view rest = instance;
  constexpr std::string_view kVendor = "USB\\VID_";
  constexpr std::string_view kProduct = "&PID_";
  if (!StartsIgnoringCase(rest, kVendor)) return {};
  rest.remove_prefix(kVendor.size());
  // For USB\VID_0483&PID_5740\NP72000123, rest is 0483&PID_5740\NP72000123: product_at is 4 and
  // serial_at is 13, giving vendor 0483, product of 13-4-5 = 4 characters (5740) and serial
  // NP72000123.
  const std::size_t product_at = rest.find('&');
  const std::size_t serial_at = rest.find('\\');
  // A backslash before the first '&' means the ID part has no product field, so the name is
  // treated as no USB device's.
  if (product_at == std::string_view::npos || serial_at == std::string_view::npos || serial_at < product_at ||
      !StartsIgnoringCase(rest.substr(product_at), kProduct)) {
    return {};
  }
  return UsbDevice{std::string(rest.substr(0, product_at)),
                   std::string(rest.substr(product_at + kProduct.size(), serial_at - product_at - kProduct.size())),
                   std::string(rest.substr(serial_at + 1))};
}

std::string SensorHardwareId() {
  return "USB\\VID_" + std::string(kSensorVendorId) + "&PID_" + std::string(kSensorProductId);
}

std::string DeviceInstanceOf(const UsbDevice& device) {
  std::string serial = device.serial;
  std::replace(serial.begin(), serial.end(), '#', '_');
  std::replace(serial.begin(), serial.end(), '\\', '_');
  return "USB\\VID_" + UpperCase(device.vendor) + "&PID_" + UpperCase(device.product) + "\\" + serial;
}

std::string DeviceInstanceOf(std::string_view interface_name) {
  if (interface_name.starts_with(kNamePrefix)) interface_name.remove_prefix(kNamePrefix.size());
  // find gives npos when there is no "#{", and substr then keeps the whole rest; the remaining '#'
  // separators become '\'.
  std::string instance(interface_name.substr(0, interface_name.find("#{")));
  std::replace(instance.begin(), instance.end(), '#', '\\');
  return instance;
}

std::string InterfaceNameOf(std::string_view device_instance) {
  std::string name(device_instance);
  std::replace(name.begin(), name.end(), '\\', '#');
  return std::string(kNamePrefix) + name + "#" + std::string(kUsbDeviceInterfaceClass);
}

std::string PortNameFromFriendlyName(std::string_view friendly_name) {
  const std::size_t start = friendly_name.find("(COM");
  if (start == std::string_view::npos) return {};
  std::string_view port = friendly_name.substr(start + 1);
  return std::string(port.substr(0, port.find(')')));
}

bool SameDeviceInstance(std::string_view a, std::string_view b) {
  return EqualIgnoringCase(a, b);
}

}  // namespace np72
