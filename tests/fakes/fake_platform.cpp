/*
 * These fakes record each request and answer as the test's fields set them. Open succeeds as
 * openSucceeds says. Offer takes no more than room bytes and logs them, and Arrive queues bytes
 * for Read and raises the receive event. PortName answers from the ports map.
 */
#include "fake_platform.h"

#include <algorithm>

namespace np72::testing {

bool FakeSerialDevice::Open(const std::string& name) {
  opened.push_back(name);
  open = openSucceeds;
  return open;
}

void FakeSerialDevice::Close() {
  ++closes;
  if (onClose) onClose();
  open = false;
  pending.clear();
}

std::size_t FakeSerialDevice::Offer(std::span<const std::uint8_t> bytes) {
  // room is spent across calls, so a test can cap the total bytes the driver takes.
  const std::size_t taken = std::min(room, bytes.size());
  // An offer of which nothing was taken leaves no entry in written.
  if (taken == 0) return 0;
  // The second byte offered is journalled as the code.
  if (journal && taken > 1) journal->push_back("Write code " + std::to_string(bytes[1]));
  written.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
  room -= taken;
  return taken;
}

std::size_t FakeSerialDevice::Read(std::uint8_t* data, std::size_t size) {
  std::size_t taken = 0;
  for (; taken < size && !pending.empty(); ++taken) {
    data[taken] = pending.front();
    pending.pop_front();
  }
  return taken;
}

void FakeSerialDevice::Arrive(const Bytes& bytes) {
  pending.insert(pending.end(), bytes.begin(), bytes.end());
  // SetEvents must have been called first, since events is dereferenced. The count reported is all
  // pending bytes, including any not yet read.
  events->Received(static_cast<int>(pending.size()));
}

std::string FakeLookup::PortName(const std::string& interface_name) {
  asked.push_back(interface_name);
  // Throws before the lookup, even for a known interface.
  if (wrongType) throw std::runtime_error("Invalid data type for 'FriendlyName'");
  const auto port = ports.find(interface_name);
  // An unknown interface gives an empty name.
  return port == ports.end() ? std::string() : port->second;
}

}  // namespace np72::testing
