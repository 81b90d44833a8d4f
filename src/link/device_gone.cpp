#include "link/device_gone.h"

#include <algorithm>
#include <array>

namespace np72 {

namespace {

// The errors Windows and Wine report for a serial device that went away.
constexpr std::array<std::uint32_t, 9> kGoneErrors = {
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

}  // namespace

bool MeansDeviceGone(PortCall call, std::uint32_t error) {
  // The status call touches no line: it fails only when the device is gone.
  if (call == PortCall::Status) return true;
  return std::find(kGoneErrors.begin(), kGoneErrors.end(), error) != kGoneErrors.end();
}

}  // namespace np72
