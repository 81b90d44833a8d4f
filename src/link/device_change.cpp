// Device arrival and removal: the sensor's port opens when it is plugged in
// and closes when it goes.
#include "link/sensor_names.h"
#include "window/form1.h"
#include "window/number_format.h"

namespace np72 {

void TForm1::WMDeviceChange(const DeviceChange& event) {
  session_.PrevDevCode = session_.CurDevCode;
  session_.CurDevCode = static_cast<std::uint16_t>(event.eventType & 0xFFFF);
  window_.AppendLine(Control::LogMemo, Decimal(session_.PrevDevCode) + "---" + Decimal(session_.CurDevCode));

  if (session_.PrevDevCode == kDevNodesChanged && session_.CurDevCode == kDeviceArrival) {
    window_.AppendLine(Control::LogMemo, "Подкл.");
    if (NamesSensor(event.interfaceName)) TakeArrivedSensor(event.interfaceName);
  }
  if (session_.CurDevCode != kDeviceRemoveComplete) return;
  // Only the opened sensor's own removal closes the port: other devices come
  // and go beside it.
  const std::string removed = DeviceInstanceOf(event.interfaceName);
  if (!session_.OpenedDevice.empty() && SameDeviceInstance(removed, session_.OpenedDevice)) {
    EndVanishedSensor();
  } else if (!session_.UnopenedDevice.empty() && SameDeviceInstance(removed, session_.UnopenedDevice)) {
    ForgetUnopenedSensor();
  }
}

void TForm1::TakeArrivedSensor(const std::string& interface_name) {
  // The port is still open only because closing it failed when its sensor
  // went: it is closed now, or nothing can be opened.
  if (session_.OpenedDeviceGone && !CloseVanishedSensor()) return;
  OpenArrivedSensor(interface_name);
}

void TForm1::OpenArrivedSensor(const std::string& interface_name) {
  const std::string port = lookup_.PortName(interface_name);
  if (port.size() <= 3 || ComPort1.Connected()) return;
  window_.AppendLine(Control::LogMemo, "NP72:  " + port);
  ComPort1.SetPort(port);
  if (!ComPort1.Open()) {
    // The port's name goes to the log: cut at the edge of the connection
    // group, it could name another port (COM12 as COM1).
    constexpr std::string_view kFailure = "Ошибка открытия порта";
    window_.AppendLine(Control::LogMemo, std::string(kFailure) + " " + port);
    window_.SetText(Control::Label10, kFailure);
    session_.UnopenedDevice = DeviceInstanceOf(interface_name);
    return;
  }
  session_.UnopenedDevice.clear();
  session_.OpenedDevice = DeviceInstanceOf(interface_name);
  session_.OpenedDeviceGone = false;
  SendShortCommand(CmdReadSettings);
  Timer1.SetEnabled(true);
}

void TForm1::ComPort1DeviceGone() {
  EndVanishedSensor();
}

void TForm1::EndVanishedSensor() {
  const std::string gone = session_.OpenedDevice;
  // Another sensor plugged in while this one was open takes its place.
  if (CloseVanishedSensor()) OpenPresentSensors(gone);
}

bool TForm1::CloseVanishedSensor() {
  window_.AppendLine(Control::LogMemo, "Откл.");
  Timer1.SetEnabled(false);
  try {
    ComPort1.Close();
  } catch (...) {
    window_.AppendLine(Control::LogMemo, "try.");
  }
  // A close that failed left the port open: the sensor stays recorded, so
  // that its next removal, or the next sensor's arrival, tries again.
  session_.OpenedDeviceGone = ComPort1.Connected();
  if (session_.OpenedDeviceGone) return false;
  session_.OpenedDevice.clear();
  return true;
}

void TForm1::OpenPresentSensors(const std::string& gone_device) {
  for (const std::string& name : notifications_.PresentInterfaces()) {
    if (!NamesSensor(name) || SameDeviceInstance(DeviceInstanceOf(name), gone_device)) continue;
    window_.AppendLine(Control::LogMemo, "Подкл.");
    OpenArrivedSensor(name);
  }
}

}  // namespace np72
