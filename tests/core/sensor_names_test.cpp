#include "link/sensor_names.h"

#include <gtest/gtest.h>

namespace np72 {
namespace {

constexpr const char* kUsbClass = "#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

TEST(SensorNames, PortNameIsCutOutOfTheFriendlyName) {
  const std::pair<const char*, const char*> cases[] = {
      {"USB Serial Device (COM5)", "COM5"},
      {"Port (COM12) extra", "COM12"},
      {"Port (COM7", "COM7"},
      {"A (COM3) (COM4)", "COM3"},
      {"X (COM)", "COM"},
      {"Device (com5)", ""},
      {"", ""},
  };
  for (const auto& [friendly, port] : cases) EXPECT_EQ(PortNameFromFriendlyName(friendly), port) << friendly;
}

TEST(SensorNames, DeviceInstanceOfAnInterface) {
  EXPECT_EQ(DeviceInstanceOf(std::string("\\\\?\\USB#VID_0483&PID_5740#NP72000123") + kUsbClass),
            "USB\\VID_0483&PID_5740\\NP72000123");
  EXPECT_EQ(DeviceInstanceOf("USB#VID_0483&PID_5740#NP72000123"), "USB\\VID_0483&PID_5740\\NP72000123");
  EXPECT_EQ(DeviceInstanceOf(""), "");
  EXPECT_TRUE(SameDeviceInstance("USB\\VID_0483&PID_5740\\NP72", "usb\\Vid_0483&Pid_5740\\np72"));
  EXPECT_FALSE(SameDeviceInstance("USB\\VID_0483&PID_5740\\NP72", "USB\\VID_0483&PID_5740\\NP721"));
}

// Interface names as Windows sends them, and what the rule makes of them.
TEST(SensorNames, WhichInterfaceNamesTheSensor) {
  const std::pair<std::string, bool> cases[] = {
      {std::string("\\\\?\\USB#VID_0483&PID_5740#NP72000123") + kUsbClass, true},
      {"\\\\?\\USB#VID_0483&PID_5740#NP72000123#{86e0d1e0-8089-11d0-9ce4-08003e301f73}", true},
      {std::string("\\\\?\\usb#Vid_0483&Pid_5740#xNP72y") + kUsbClass, true},
      // The marker is case-sensitive.
      {std::string("\\\\?\\USB#VID_0483&PID_5740#np72000123") + kUsbClass, false},
      // A unit whose serial Windows dropped is named by a number of Windows' own.
      {std::string("\\\\?\\USB#VID_0483&PID_5740#5&2C9E0C1&0&3") + kUsbClass, false},
      // Another device with the marker in its serial.
      {std::string("\\\\?\\USB#VID_0951&PID_1666#NP72000123") + kUsbClass, false},
      // One interface of a composite device.
      {std::string("\\\\?\\USB#VID_0483&PID_5740&MI_00#NP72000123") + kUsbClass, false},
      {"\\\\?\\STORAGE#Volume#NP72#{53f5630d-b6bf-11d0-94f2-00a0c91efb8b}", false},
      {"x#NP720000001B#y", false},
      {"", false},
  };
  for (const auto& [name, sensor] : cases) EXPECT_EQ(NamesSensor(name), sensor) << name;
}

TEST(SensorNames, UsbDeviceOfAnInterfaceName) {
  const UsbDevice device = UsbDeviceOf(std::string("\\\\?\\USB#Vid_0483&Pid_5740#NP72000123") + kUsbClass);
  EXPECT_EQ(device.vendor, "0483");
  EXPECT_EQ(device.product, "5740");
  EXPECT_EQ(device.serial, "NP72000123");
  const UsbDevice none = UsbDeviceOf("\\\\?\\HID#VID_0483&PID_5740#NP72#{x}");
  EXPECT_TRUE(none.vendor.empty() && none.product.empty() && none.serial.empty());
}

// What a host reports of a USB device, and what the rule makes of it.
TEST(SensorNames, WhichUsbDeviceIsTheSensor) {
  const std::pair<UsbDevice, bool> cases[] = {
      {{"0483", "5740", "NP72000123"}, true},
      {{"0483", "5740", "NP72"}, true},
      {{"0483", "5740", "SN-NP72-7"}, true},
      {{"0483", "5741", "NP72000123"}, false},
      {{"1483", "5740", "NP72000123"}, false},
      {{"0483", "5740", "np72000123"}, false},
      // A serial that the host dropped: udev has no ID_SERIAL_SHORT, and its
      // ID_SERIAL "STMicroelectronics_NP72" is not the serial.
      {{"0483", "5740", ""}, false},
      {{"", "", "NP72000123"}, false},
  };
  for (const auto& [device, sensor] : cases) {
    EXPECT_EQ(IsSensor(device), sensor) << device.vendor << ":" << device.product << " " << device.serial;
    // The name a front-end gives the device's interface says the same.
    EXPECT_EQ(NamesSensor(InterfaceNameOf(DeviceInstanceOf(device))), sensor) << device.serial;
  }
}

TEST(SensorNames, BothHostsGiveOneUnitOneName) {
  // udev's facts of a unit, in its lower-case hexadecimal, give the name
  // Windows sends for it.
  EXPECT_EQ(InterfaceNameOf(DeviceInstanceOf(UsbDevice{"04b4", "0f3a", "NP72000123"})),
            std::string("\\\\?\\USB#VID_04B4&PID_0F3A#NP72000123") + kUsbClass);
  EXPECT_EQ(InterfaceNameOf(SensorHardwareId() + "\\NP72000123"),
            std::string("\\\\?\\USB#VID_0483&PID_5740#NP72000123") + kUsbClass);
  // The separators of a name cannot come from a serial.
  EXPECT_EQ(DeviceInstanceOf(UsbDevice{"0483", "5740", "NP72#1\\2"}), "USB\\VID_0483&PID_5740\\NP72_1_2");
  EXPECT_EQ(SensorHardwareId(), "USB\\VID_0483&PID_5740");
}

}  // namespace
}  // namespace np72
