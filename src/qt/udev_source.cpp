/*
 * Watches tty devices through libudev. Start opens a netlink monitor filtered to the tty subsystem
 * and hooks its socket to a Qt notifier. Drain turns each queued device into a record for the
 * listener, and Present lists the tty hardware already attached as "add" records. Without a udev
 * context or a working monitor, no records ever arrive.
 */
#include "qt/udev_source.h"

#include <libudev.h>

#include <QSocketNotifier>

namespace np72::qt {

namespace {

constexpr const char* kSubsystem = "tty";

UdevRecord RecordOf(udev_device* device, const char* action) {
  return {linux_host::DeviceOf(device), action != nullptr ? action : ""};
}

}  // namespace

UdevSource::UdevSource() : udev_(udev_new()) {}

UdevSource::~UdevSource() {
  // The notifier goes first, so it no longer watches the monitor's descriptor when the monitor is
  // released.
  notifier_.reset();
  if (monitor_ != nullptr) udev_monitor_unref(monitor_);
  if (udev_ != nullptr) udev_unref(udev_);
}

void UdevSource::Start(Listener listener) {
  listener_ = std::move(listener);
  // A second Start only replaces the listener; the monitor is made once.
  if (udev_ == nullptr || monitor_ != nullptr) return;
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (monitor_ == nullptr) return;  // no notifications then, as when a subscription fails
  udev_monitor_filter_add_match_subsystem_devtype(monitor_, kSubsystem, nullptr);
  if (udev_monitor_enable_receiving(monitor_) < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &UdevSource::Drain);
}

void UdevSource::Drain() {
  // Reads until the monitor's queue is empty, so one notifier activation handles a whole burst of
  // events.
  while (udev_device* device = udev_monitor_receive_device(monitor_)) {
    const UdevRecord record = RecordOf(device, udev_device_get_action(device));
    udev_device_unref(device);
    if (listener_) listener_(record);
  }
}

std::vector<UdevRecord> UdevSource::Present() {
  std::vector<UdevRecord> present;
  for (linux_host::UdevDevice& device : linux_host::PresentHardwareDevices(udev_, kSubsystem)) {
    present.push_back({std::move(device), "add"});
  }
  return present;
}

}  // namespace np72::qt
