#include "link/device_gone.h"

#include <gtest/gtest.h>

namespace np72 {
namespace {

TEST(DeviceGone, TheErrorsOfAVanishedDeviceEndTheLink) {
  for (std::uint32_t error : {5u, 21u, 22u, 31u, 55u, 109u, 433u, 1167u, 1617u}) {
    EXPECT_TRUE(MeansDeviceGone(PortCall::Transfer, error)) << error;
  }
}

TEST(DeviceGone, OtherFailedTransfersKeepTheLink) {
  // The USB serial driver's and Wine's write time-outs (a stalled sensor), a
  // transfer the tool cancelled itself, a bad parameter.
  for (std::uint32_t error : {121u, 1460u, 995u, 87u, 0u}) {
    EXPECT_FALSE(MeansDeviceGone(PortCall::Transfer, error)) << error;
  }
}

TEST(DeviceGone, AFailedStatusCallAlwaysMeansGone) {
  for (std::uint32_t error : {5u, 21u, 121u, 1460u, 0u}) EXPECT_TRUE(MeansDeviceGone(PortCall::Status, error)) << error;
}

}  // namespace
}  // namespace np72
