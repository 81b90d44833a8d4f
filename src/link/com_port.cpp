/*
 * Wraps a SerialDevice so that the form hears its events only while connected_ is set, and sends
 * every write through a WriteDriver whose not-taken report checks the same flag. Open and Close
 * both clear the driver before they touch the device, so no frame of an earlier connection is
 * kept.
 */
#include "link/com_port.h"

namespace np72 {

ComPort::ComPort(SerialDevice& device, Clock& clock, TickSource& write_timer, ComPortEvents& events)
    : device_(device), events_(events), writes_(device, clock, write_timer, [this](int count) {
        // connected_ is read when the driver reports, not when the lambda is built, so a count
        // that comes after Close has cleared the flag is not passed on.
        if (connected_) events_.ComPort1CommandNotTaken(count);
      }) {
  device_.SetEvents(*this);
}

bool ComPort::Open() {
  if (connected_) return true;
  writes_.Clear();
  if (!device_.Open(port_)) return false;
  connected_ = true;
  events_.ComPort1AfterOpen();
  return true;
}

void ComPort::Close() {
  if (!connected_) return;
  // Receive events already handed over still run inside the device's close,
  // while the port counts as connected; after-close comes after them.
  writes_.Clear();
  device_.Close();
  connected_ = false;
  events_.ComPort1AfterClose();
}

void ComPort::Write(std::span<const std::uint8_t> bytes, FrameKind kind) {
  if (connected_) writes_.Write(bytes, kind);
}

void ComPort::RunWrites() {
  if (connected_) writes_.Run();
}

std::size_t ComPort::Read(std::span<std::uint8_t> into) {
  return connected_ ? device_.Read(into.data(), into.size()) : 0;
}

void ComPort::Received(int count) {
  if (connected_ && count > 0) events_.ComPort1RxChar(count);
}

void ComPort::DeviceGone() {
  if (connected_) events_.ComPort1DeviceGone();
}

}  // namespace np72
