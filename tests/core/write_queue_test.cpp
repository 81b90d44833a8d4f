// Timed, bounded writes: what reaches the device and when a frame is given up.
#include "link/write_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace np72 {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kPoll{0x5D, 0x02, 0, 0, 0, 0, 0, 0x5F};
const Bytes kSetZero{0x5D, 0x04, 0, 0, 0, 0, 0, 0x59};

// A device that accepts `room` more bytes, and whose driver may still hold them.
class FakeChannel final : public WriteChannel {
 public:
  std::size_t Offer(std::span<const std::uint8_t> bytes) override {
    const std::size_t taken = std::min(room, bytes.size());
    accepted.insert(accepted.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    room -= taken;
    return taken;
  }
  bool Draining() override { return draining; }
  void Discard() override { ++discards; }

  std::size_t room = 1000;
  bool draining = false;
  int discards = 0;
  Bytes accepted;
};

Bytes Joined(std::initializer_list<Bytes> frames) {
  Bytes all;
  for (const Bytes& frame : frames) all.insert(all.end(), frame.begin(), frame.end());
  return all;
}

TEST(WriteTimeoutTest, OneSecondAndAHundredMillisecondsAByte) {
  EXPECT_EQ(WriteTimeoutMs(8), 1800);
  EXPECT_EQ(WriteTimeoutMs(18), 2800);
}

TEST(WriteQueueTest, ADeviceThatTakesEverythingGetsEveryFrameAtOnce) {
  WriteQueue queue;
  FakeChannel device;
  ASSERT_TRUE(queue.Push(kPoll, 0));
  ASSERT_TRUE(queue.Push(kSetZero, 0));
  EXPECT_EQ(queue.Run(device, 0), std::nullopt);
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(device.accepted, Joined({kPoll, kSetZero}));
}

TEST(WriteQueueTest, AFrameNotTakenInTimeIsNeverDeliveredLate) {
  WriteQueue queue;
  FakeChannel device;
  device.room = 0;
  ASSERT_TRUE(queue.Push(kSetZero, 100));
  EXPECT_EQ(queue.Run(device, 100), 1900);
  EXPECT_TRUE(queue.WantsRoom());
  EXPECT_EQ(queue.Run(device, 1899), 1900);
  EXPECT_FALSE(queue.Empty());
  // Its time is up: the device's room, come back, gets nothing of it.
  device.room = 1000;
  EXPECT_EQ(queue.Run(device, 1900), std::nullopt);
  EXPECT_TRUE(device.accepted.empty());
  EXPECT_TRUE(queue.Empty());
}

TEST(WriteQueueTest, AFrameTakenInTimeGoesWholeEvenInPieces) {
  WriteQueue queue;
  FakeChannel device;
  device.room = 3;
  ASSERT_TRUE(queue.Push(kPoll, 0));
  EXPECT_EQ(queue.Run(device, 0), 1800);
  device.room = 2;
  EXPECT_EQ(queue.Run(device, 900), 1800);
  device.room = 1000;
  EXPECT_EQ(queue.Run(device, 1799), std::nullopt);
  EXPECT_EQ(device.accepted, kPoll);
}

TEST(WriteQueueTest, APartTakenStaysSentTheRestIsDropped) {
  WriteQueue queue;
  FakeChannel device;
  device.room = 3;
  ASSERT_TRUE(queue.Push(kSetZero, 0));
  queue.Run(device, 0);
  device.room = 1000;
  ASSERT_TRUE(queue.Push(kPoll, 1799));
  // The set-zero's remaining five bytes never go; the next frame starts clean.
  EXPECT_EQ(queue.Run(device, 1800), std::nullopt);
  EXPECT_EQ(device.accepted, Joined({Bytes(kSetZero.begin(), kSetZero.begin() + 3), kPoll}));
  EXPECT_EQ(device.discards, 0);
}

TEST(WriteQueueTest, WhatTheDriverStillHoldsAtTheTimeLimitIsDiscarded) {
  WriteQueue queue;
  FakeChannel device;
  device.draining = true;
  ASSERT_TRUE(queue.Push(kSetZero, 0));
  ASSERT_TRUE(queue.Push(kPoll, 0));
  // The driver took the first frame but has not sent it: the next one waits,
  // and the queue looks again shortly.
  EXPECT_EQ(queue.Run(device, 0), WriteQueue::kDrainCheckMs);
  EXPECT_EQ(device.accepted, kSetZero);
  EXPECT_FALSE(queue.WantsRoom());
  EXPECT_EQ(queue.Run(device, 1795), 1800);
  EXPECT_EQ(device.discards, 0);
  EXPECT_EQ(queue.Run(device, 1800), std::nullopt);
  EXPECT_EQ(device.discards, 1);
  // The poll waited as long as its own limit: it is dropped unsent.
  EXPECT_EQ(device.accepted, kSetZero);
}

TEST(WriteQueueTest, AFrameDrainedInTimeLetsTheNextGo) {
  WriteQueue queue;
  FakeChannel device;
  device.draining = true;
  ASSERT_TRUE(queue.Push(kPoll, 0));
  ASSERT_TRUE(queue.Push(kSetZero, 0));
  queue.Run(device, 0);
  device.draining = false;
  EXPECT_EQ(queue.Run(device, 5), std::nullopt);
  EXPECT_EQ(device.accepted, Joined({kPoll, kSetZero}));
  EXPECT_EQ(device.discards, 0);
}

TEST(WriteQueueTest, WhatWaitsIsBounded) {
  WriteQueue queue;
  FakeChannel device;
  device.room = 0;
  for (std::size_t i = 0; i < WriteQueue::kCapacity; ++i) ASSERT_TRUE(queue.Push(kPoll, 0));
  EXPECT_FALSE(queue.Push(kSetZero, 0));
  EXPECT_FALSE(queue.Push(Bytes(WriteQueue::kMaxFrame + 1, 0x5D), 0));
  EXPECT_FALSE(queue.Push(Bytes{}, 0));
  // Once the waiting frames' time is up, there is room again.
  queue.Run(device, 1800);
  EXPECT_TRUE(queue.Empty());
  EXPECT_TRUE(queue.Push(kSetZero, 1800));
}

TEST(WriteQueueTest, ClearDropsEverything) {
  WriteQueue queue;
  FakeChannel device;
  device.room = 0;
  ASSERT_TRUE(queue.Push(kPoll, 0));
  queue.Clear();
  device.room = 1000;
  EXPECT_EQ(queue.Run(device, 1), std::nullopt);
  EXPECT_TRUE(device.accepted.empty());
}

}  // namespace
}  // namespace np72
