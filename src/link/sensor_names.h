// Which device is the sensor, and what the tool reads out of device-interface
// names and friendly names. The front-ends report what their host says of a
// device; the rules here decide.
#pragma once

#include <string>
#include <string_view>

namespace np72 {

// The sensor's USB vendor and product numbers, in the hexadecimal form both
// hosts write them.
inline constexpr std::string_view kSensorVendorId = "0483";
inline constexpr std::string_view kSensorProductId = "5740";

// A USB device as its host reports it. `serial` is the device's own serial
// number, or an empty text when the host kept none: Windows and udev both drop
// a serial with control, non-ASCII or comma characters. Windows then names the
// device by a number of its own; udev's ID_SERIAL falls back to
// <vendor>_<model>, which is no serial and must not be reported as one.
struct UsbDevice {
  std::string vendor;
  std::string product;
  std::string serial;
};

// The sensor: USB 0483:5740 (hexadecimal, any case) whose serial number
// contains "NP72" (case-sensitive). A unit whose serial its host dropped is
// not taken for the sensor, on either host, whatever its product name says.
bool IsSensor(const UsbDevice& device);

// A device interface of the sensor: its name is of the form
// \\?\USB#VID_0483&PID_5740#<serial>#{guid} and the serial carries the marker.
bool NamesSensor(std::string_view interface_name);

// The USB device behind an interface name; empty fields for a name that is no
// USB device's.
UsbDevice UsbDeviceOf(std::string_view interface_name);

// "USB\VID_0483&PID_5740": where Windows files every unit of the sensor.
std::string SensorHardwareId();

// The device instance of a USB device, USB\VID_0483&PID_5740\<serial>, with
// the vendor and product numbers in upper case. '#' and '\' in the serial,
// which separate the parts of a name, become '_'.
std::string DeviceInstanceOf(const UsbDevice& device);

// The device instance behind an interface name:
// \\?\USB#VID_0483&PID_5740#NP72000123#{guid} gives USB\VID_0483&PID_5740\NP72000123.
std::string DeviceInstanceOf(std::string_view interface_name);

// The name Windows gives a device instance's USB device interface:
// USB\VID_0483&PID_5740\NP72000123 gives
// \\?\USB#VID_0483&PID_5740#NP72000123#{a5dcbf10-6530-11d2-901f-00c04fb951ed}.
std::string InterfaceNameOf(std::string_view device_instance);

// The port name inside a friendly name: from the first "(COM" on, without the
// "(", up to the first ")" after it if there is one. "USB Serial Device (COM5)"
// gives "COM5"; a name without "(COM" gives an empty text.
std::string PortNameFromFriendlyName(std::string_view friendly_name);

// Device instances compare without regard to case (Vid_0483 and VID_0483 are one device).
bool SameDeviceInstance(std::string_view a, std::string_view b);

}  // namespace np72
