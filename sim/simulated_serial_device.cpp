/*
 * Stands in for a serial port inside the process, with every call on the window thread. Written
 * bytes go straight into the model; each piece of its answer is posted, then appended to the
 * pending input and reported through Received, and Read drains it. A shared generation counter,
 * bumped on Close, lets a posted closure tell whether the session it was posted for is still open.
 */
#include "sim/simulated_serial_device.h"

#include <algorithm>
#include <utility>

namespace np72::sim {

SimulatedSerialDevice::SimulatedSerialDevice(SensorModel& model, std::string port_name,
                                             PostToWindow post)
    : model_(model), port_name_(std::move(port_name)), post_(std::move(post)) {}

bool SimulatedSerialDevice::Open(const std::string& name) {
  // One open at a time, only while plugged in, and only under the exact port name.
  if (open_ || !plugged_in_ || name != port_name_) return false;
  open_ = true;
  return true;
}

void SimulatedSerialDevice::Close() {
  if (!open_) return;
  open_ = false;
  // Unread input is dropped, and the new generation turns closures posted in this session into
  // no-ops.
  pending_.clear();
  ++*generation_;
}

std::size_t SimulatedSerialDevice::Offer(std::span<const std::uint8_t> bytes) {
  if (!open_ || !plugged_in_) return 0;
  Deliver(model_.Receive(bytes));
  return bytes.size();
}

std::size_t SimulatedSerialDevice::Read(std::uint8_t* data, std::size_t size) {
  if (!open_ || !plugged_in_) return 0;
  // Example: 10 bytes pending and size 4 copy 4 and leave 6.
  const std::size_t count = std::min(size, pending_.size());
  std::copy_n(pending_.begin(), count, data);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
  return count;
}

void SimulatedSerialDevice::Unplug() {
  if (!plugged_in_) return;
  plugged_in_ = false;
  // Unplug does not close: the port stays open and only its user hears DeviceGone.
  if (!open_) return;
  PostWhileOpen([this] {
    if (events_ != nullptr) events_->DeviceGone();
  });
}

void SimulatedSerialDevice::SendIdent(std::uint8_t device_id) {
  if (open_ && plugged_in_) Deliver(model_.SendIdent(device_id));
}

void SimulatedSerialDevice::Deliver(Deliveries deliveries) {
  for (auto& delivery : deliveries) {
    PostWhileOpen([this, bytes = std::move(delivery)] {
      // A delivery that runs after an unplug, but before any close, drops its bytes.
      if (!plugged_in_) return;
      pending_.insert(pending_.end(), bytes.begin(), bytes.end());
      if (events_ != nullptr) events_->Received(static_cast<int>(pending_.size()));
    });
  }
}

void SimulatedSerialDevice::PostWhileOpen(std::function<void()> action) {
  // The weak pointer expires with the device, so a closure running after the device's end never
  // touches it.
  post_([alive = std::weak_ptr<std::uint64_t>(generation_), posted = *generation_,
         action = std::move(action)] {
    const auto generation = alive.lock();
    if (generation && *generation == posted) action();
  });
}

}  // namespace np72::sim
