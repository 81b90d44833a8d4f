// np72: the NP72 service tool on a Linux desktop.
#include <QApplication>

#include "qt/front_end.h"
#include "qt/hotplug.h"
#include "qt/instance_guard.h"
#include "qt/serial_device.h"
#include "qt/udev_source.h"

// Hotplug is handed to Host twice, so the front end reaches the same udev-fed object through both
// of those slots.
int main(int argc, char* argv[]) {
  using namespace np72::qt;
  QApplication application(argc, argv);
  QApplication::setApplicationName("np72");
  QApplication::setDesktopFileName("np72");

  UdevSource udev;
  Hotplug hotplug(udev);
  QtDialogs dialogs;
  QtSerialDevice serial(dialogs);
  LockFileInstanceGuard guard(GuardName("Kestrion", CurrentDesktop()));
  FrontEnd front_end(Host{serial, hotplug, hotplug, guard, dialogs});
  // The lambda holds front_end by reference, so the receiver can only be set once front_end
  // exists; both live until main returns.
  hotplug.SetReceiver([&](const np72::DeviceChange& event) { front_end.DeviceChanged(event); });
  front_end.Start();
  return QApplication::exec();
}
