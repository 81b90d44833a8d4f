// Which failures of the host's serial port mean that its device is gone, for
// both hosts: Windows' error codes and Linux's errno values side by side.
#pragma once

#include <cstdint>

namespace np72 {

enum class PortCall {
  Status,    // the port's queue and error state (ClearCommError; TIOCINQ)
  Transfer,  // a read, a write or a wait for line events
};

// True when a failed call with this Windows error code means that the device
// is no longer there and the link ends. Any other failure loses only the
// transfer it ended: a write that timed out because the sensor stopped taking
// bytes sends nothing, and the link stays.
bool MeansDeviceGone(PortCall call, std::uint32_t error);
// The same for a Linux errno value: a tty whose device was pulled out fails
// with EIO; a full or interrupted write (EAGAIN, EINTR) keeps the link.
bool ErrnoMeansDeviceGone(PortCall call, int error);

}  // namespace np72
