#include "link/device_gone.h"

#include <algorithm>
#include <array>
#include <span>

namespace np72 {

namespace {

// The errors Windows and Wine report for a serial device that went away.
constexpr std::array<std::uint32_t, 9> kWindowsGone = {
    5,     // ERROR_ACCESS_DENIED: the USB serial driver, once the device is pulled out
    21,    // ERROR_NOT_READY: the device is not ready (Wine, a pty whose far end hung up)
    22,    // ERROR_BAD_COMMAND: the device no longer recognises the request
    31,    // ERROR_GEN_FAILURE: a device attached to the system is not functioning
    55,    // ERROR_DEV_NOT_EXIST: the device is no longer available
    109,   // ERROR_BROKEN_PIPE: Wine, a read on a pty whose far end hung up
    433,   // ERROR_NO_SUCH_DEVICE: no such device exists
    1167,  // ERROR_DEVICE_NOT_CONNECTED: the device is not connected
    1617,  // ERROR_DEVICE_REMOVED: the device has been removed
};

// The errno values Linux gives for a tty whose device went away.
constexpr std::array<std::uint32_t, 4> kLinuxGone = {
    5,    // EIO: every call on a tty that was hung up (a pulled-out ttyACM, a pty whose master closed)
    6,    // ENXIO: the device behind the node no longer exists
    19,   // ENODEV: cdc-acm, a write submitted after the device was disconnected
    108,  // ESHUTDOWN: cdc-acm, the USB endpoint was shut down under the write
};

bool Gone(PortCall call, std::uint32_t error, std::span<const std::uint32_t> gone_errors) {
  // The status call touches no line: it fails only when the device is gone.
  if (call == PortCall::Status) return true;
  return std::find(gone_errors.begin(), gone_errors.end(), error) != gone_errors.end();
}

}  // namespace

bool MeansDeviceGone(PortCall call, std::uint32_t error) {
  return Gone(call, error, kWindowsGone);
}

bool ErrnoMeansDeviceGone(PortCall call, int error) {
  return error >= 0 && Gone(call, static_cast<std::uint32_t>(error), kLinuxGone);
}

}  // namespace np72
