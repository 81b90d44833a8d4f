// Which failures end the link, on both hosts: a vanished device's errors do;
// a stalled sensor's time-out, a full or interrupted write and the tool's own
// cancel do not.
#include "link/device_gone.h"

#include <gtest/gtest.h>

namespace np72 {
namespace {

// One table row: a label printed when the check fails, the raw error code, and whether that code
// must end the link.
struct Failure {
  const char* what;
  std::uint32_t error;
  bool gone;
};

// Windows error codes go through MeansDeviceGone as transfer failures; only device-gone codes,
// including those Wine gives for a hung-up pty, may end the link, while time-outs, cancel and bad
// parameters keep it.
TEST(DeviceGone, WindowsTransfers) {
  const Failure failures[] = {
      {"USB serial driver, pulled out", 5, true},
      {"Wine, pty hung up (status)", 21, true},
      {"device no longer recognises the request", 22, true},
      {"device not functioning", 31, true},
      {"device no longer available", 55, true},
      {"Wine, read on a hung-up pty", 109, true},
      {"no such device", 433, true},
      {"device not connected", 1167, true},
      {"device removed", 1617, true},
      {"USB serial write time-out: a stalled sensor", 121, false},
      {"Wine's write time-out", 1460, false},
      {"the tool's own cancel", 995, false},
      {"bad parameter", 87, false},
  };
  for (const Failure& failure : failures) {
    EXPECT_EQ(MeansDeviceGone(PortCall::Transfer, failure.error), failure.gone) << failure.what;
  }
}

// The table holds errno values as unsigned, so each is cast back to int for ErrnoMeansDeviceGone;
// EAGAIN and EINTR must not end the link.
TEST(DeviceGone, LinuxTransfers) {
  const Failure failures[] = {
      {"EIO: hung-up tty (pulled-out ttyACM, closed pty master)", 5, true},
      {"ENXIO: no device behind the node", 6, true},
      {"ENODEV: cdc-acm after disconnect", 19, true},
      {"ESHUTDOWN: cdc-acm endpoint shut down", 108, true},
      {"EAGAIN: the tty is full, a stalled sensor", 11, false},
      {"EINTR: interrupted", 4, false},
      {"EINVAL", 22, false},
  };
  for (const Failure& failure : failures) {
    EXPECT_EQ(ErrnoMeansDeviceGone(PortCall::Transfer, static_cast<int>(failure.error)), failure.gone) << failure.what;
  }
}

// For a status call the code does not matter: 121, 1460 and 0, which a transfer survives, and
// EAGAIN 11 all count as gone.
TEST(DeviceGone, AFailedStatusCallAlwaysMeansGone) {
  for (std::uint32_t error : {5u, 21u, 121u, 1460u, 0u}) EXPECT_TRUE(MeansDeviceGone(PortCall::Status, error)) << error;
  for (int error : {5, 11, 25}) EXPECT_TRUE(ErrnoMeansDeviceGone(PortCall::Status, error)) << error;
}

}  // namespace
}  // namespace np72
