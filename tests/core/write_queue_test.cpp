// The write queue's rules: what reaches the driver, when a frame is given up,
// and which of the given-up frames the operator hears about.
#include "link/write_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace np72 {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kPoll{0x5D, 0x02, 0, 0, 0, 0, 0, 0x5F};
const Bytes kSetZero{0x5D, 0x04, 0, 0, 0, 0, 0, 0x59};
const Bytes kReadSettings{0x5D, 0x06, 0, 0, 0, 0, 0, 0x5B};

// A poll told apart from the others by a byte the sensor ignores.
Bytes PollNumber(std::uint8_t n) {
  Bytes poll = kPoll;
  poll[2] = n;
  return poll;
}

// A driver that accepts `room` more bytes. While `stalled`, it holds what it
// was given, and like cdc-acm it gives nothing back: all it holds goes once
// the stall ends.
class FakeChannel final : public WriteChannel {
 public:
  std::size_t Offer(std::span<const std::uint8_t> bytes) override {
    const std::size_t taken = std::min(room, bytes.size());
    accepted.insert(accepted.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    room -= taken;
    if (stalled) held += taken;
    return taken;
  }
  bool Holding() override {
    if (!stalled) held = 0;
    return held > 0;
  }
  void TakeBack() override { ++take_backs; }

  std::size_t room = 1000;
  bool stalled = false;
  std::size_t held = 0;
  int take_backs = 0;
  Bytes accepted;
};

Bytes Joined(std::initializer_list<Bytes> frames) {
  Bytes all;
  for (const Bytes& frame : frames) all.insert(all.end(), frame.begin(), frame.end());
  return all;
}

class WriteQueueTest : public ::testing::Test {
 protected:
  WriteQueue::Progress Run(std::int64_t now_ms) { return queue.Run(driver, now_ms); }

  WriteQueue queue;
  FakeChannel driver;
};

TEST(WriteTimeoutTest, OneSecondAndAHundredMillisecondsAByte) {
  EXPECT_EQ(WriteTimeoutMs(8), 1800);
  EXPECT_EQ(WriteTimeoutMs(18), 2800);
}

TEST_F(WriteQueueTest, ADriverThatSendsAtOnceGetsEveryFrameAtOnce) {
  ASSERT_TRUE(queue.Push(kPoll, FrameKind::Poll, 0));
  ASSERT_TRUE(queue.Push(kSetZero, FrameKind::Command, 0));
  const WriteQueue::Progress progress = Run(0);
  EXPECT_EQ(progress.next_ms, std::nullopt);
  EXPECT_EQ(progress.commands_not_taken, 0);
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(driver.accepted, Joined({kPoll, kSetZero}));
}

TEST_F(WriteQueueTest, AFrameNotTakenInTimeIsNeverDeliveredLate) {
  driver.room = 0;
  ASSERT_TRUE(queue.Push(kSetZero, FrameKind::Command, 100));
  EXPECT_EQ(Run(100).next_ms, 100 + WriteQueue::kDrainCheckMs);
  EXPECT_EQ(Run(1899).next_ms, 1900);
  // Its time is up: the driver's room, come back, gets nothing of it.
  driver.room = 1000;
  EXPECT_EQ(Run(1900).next_ms, std::nullopt);
  EXPECT_TRUE(driver.accepted.empty());
  EXPECT_TRUE(queue.Empty());
}

TEST_F(WriteQueueTest, AFrameTakenInTimeGoesWholeEvenInPieces) {
  driver.room = 3;
  ASSERT_TRUE(queue.Push(kPoll, FrameKind::Poll, 0));
  Run(0);
  driver.room = 2;
  Run(900);
  driver.room = 1000;
  EXPECT_EQ(Run(1799).next_ms, std::nullopt);
  EXPECT_EQ(driver.accepted, kPoll);
}

TEST_F(WriteQueueTest, APartTakenStaysSentTheRestIsDropped) {
  driver.room = 3;
  ASSERT_TRUE(queue.Push(kSetZero, FrameKind::Command, 0));
  Run(0);
  driver.room = 1000;
  ASSERT_TRUE(queue.Push(kPoll, FrameKind::Poll, 1799));
  // The set-zero's remaining five bytes never go; the next frame starts clean.
  EXPECT_EQ(Run(1800).commands_not_taken, 1);
  EXPECT_EQ(driver.accepted, Joined({Bytes(kSetZero.begin(), kSetZero.begin() + 3), kPoll}));
}

TEST_F(WriteQueueTest, AFrameCountsAsTakenOnlyOnceTheDriverHasSentIt) {
  driver.stalled = true;
  ASSERT_TRUE(queue.Push(kPoll, FrameKind::Poll, 0));
  ASSERT_TRUE(queue.Push(kSetZero, FrameKind::Command, 0));
  // The driver has the poll but has not sent it: the set-zero waits, and the
  // queue looks again shortly.
  EXPECT_EQ(Run(0).next_ms, WriteQueue::kDrainCheckMs);
  EXPECT_EQ(driver.accepted, kPoll);
  driver.stalled = false;
  EXPECT_EQ(Run(5).next_ms, std::nullopt);
  EXPECT_EQ(driver.accepted, Joined({kPoll, kSetZero}));
  EXPECT_EQ(driver.take_backs, 0);
}

// cdc-acm keeps what it was given until the sensor takes bytes again; a frame
// handed over after one that timed out there would go out late too.
TEST_F(WriteQueueTest, NothingJoinsAFrameTheDriverStillHolds) {
  driver.stalled = true;
  ASSERT_TRUE(queue.Push(kPoll, FrameKind::Poll, 0));
  Run(0);
  ASSERT_TRUE(queue.Push(kReadSettings, FrameKind::Request, 1000));
  // The poll's time is up: the queue asks for it back (in vain) and gives it
  // up, but the driver still holds it, so the next frame waits.
  EXPECT_EQ(Run(1800).next_ms, 1800 + WriteQueue::kDrainCheckMs);
  EXPECT_EQ(driver.take_backs, 1);
  EXPECT_EQ(driver.accepted, kPoll);
  // Sent at last: the waiting frame, still in its time, follows.
  driver.stalled = false;
  Run(2000);
  EXPECT_EQ(driver.accepted, Joined({kPoll, kReadSettings}));
}

TEST_F(WriteQueueTest, AfterALongStallOnlyTheHeldFrameAndTheNewestPollGo) {
  // A poll every 500 ms through a 12 s stall, and the operator's set-zero in the middle.
  driver.stalled = true;
  std::uint8_t polls = 0;
  int not_taken = 0;
  std::int64_t now = 0;
  for (; now < 12000; now += 500) {
    ASSERT_TRUE(queue.Push(PollNumber(++polls), FrameKind::Poll, now));
    if (now == 6000) {
      ASSERT_TRUE(queue.Push(kSetZero, FrameKind::Command, now));
    }
    not_taken += Run(now).commands_not_taken;
  }
  EXPECT_EQ(driver.accepted, PollNumber(1));
  EXPECT_EQ(not_taken, 1);
  // The sensor takes bytes again: the driver sends the first poll, late; from
  // the queue only the newest poll follows.
  driver.stalled = false;
  Run(now);
  EXPECT_EQ(driver.accepted, Joined({PollNumber(1), PollNumber(polls)}));
  EXPECT_TRUE(queue.Empty());
}

TEST_F(WriteQueueTest, ANewerPollReplacesOneThatWaits) {
  driver.room = 0;
  ASSERT_TRUE(queue.Push(PollNumber(1), FrameKind::Poll, 0));
  ASSERT_TRUE(queue.Push(kSetZero, FrameKind::Command, 100));
  ASSERT_TRUE(queue.Push(PollNumber(2), FrameKind::Poll, 500));
  Run(500);
  // The newer poll has the replaced one's place and its own time limit.
  driver.room = 1000;
  EXPECT_EQ(Run(1500).commands_not_taken, 0);
  EXPECT_EQ(driver.accepted, Joined({PollNumber(2), kSetZero}));
}

TEST_F(WriteQueueTest, APollThatHasBegunToGoOutIsNotReplaced) {
  driver.room = 3;
  ASSERT_TRUE(queue.Push(PollNumber(1), FrameKind::Poll, 0));
  Run(0);
  ASSERT_TRUE(queue.Push(PollNumber(2), FrameKind::Poll, 500));
  driver.room = 1000;
  Run(600);
  EXPECT_EQ(driver.accepted, Joined({PollNumber(1), PollNumber(2)}));
}

TEST_F(WriteQueueTest, OnlyTheOperatorsCommandsAreCountedWhenGivenUp) {
  struct Case {
    FrameKind kind;
    int counted;
  };
  for (const Case& c : {Case{FrameKind::Poll, 0}, Case{FrameKind::Request, 0}, Case{FrameKind::Command, 1}}) {
    WriteQueue stalled;
    FakeChannel full;
    full.room = 0;
    ASSERT_TRUE(stalled.Push(kSetZero, c.kind, 0));
    EXPECT_EQ(stalled.Run(full, 1799).commands_not_taken, 0);
    EXPECT_EQ(stalled.Run(full, 1800).commands_not_taken, c.counted);
    EXPECT_TRUE(stalled.Empty());
  }
}

TEST_F(WriteQueueTest, PollsNeverCrowdOutTheOperator) {
  driver.room = 0;
  ASSERT_TRUE(queue.Push(kPoll, FrameKind::Poll, 0));
  for (std::size_t i = 1; i < WriteQueue::kCapacity; ++i) ASSERT_TRUE(queue.Push(kSetZero, FrameKind::Command, 0));
  // Full: the next command takes the waiting poll's place; then nothing fits.
  EXPECT_TRUE(queue.Push(kReadSettings, FrameKind::Command, 0));
  EXPECT_FALSE(queue.Push(kSetZero, FrameKind::Command, 0));
  EXPECT_FALSE(queue.Push(kPoll, FrameKind::Poll, 0));
  driver.room = 1000;
  Run(1);
  EXPECT_EQ(driver.accepted.size(), WriteQueue::kCapacity * kPoll.size());
  EXPECT_EQ(Bytes(driver.accepted.end() - 8, driver.accepted.end()), kReadSettings);
}

TEST_F(WriteQueueTest, OnlyFramesOfTheLinkAreTaken) {
  EXPECT_FALSE(queue.Push(Bytes(WriteQueue::kMaxFrame + 1, 0x5D), FrameKind::Command, 0));
  EXPECT_FALSE(queue.Push(Bytes{}, FrameKind::Command, 0));
  EXPECT_TRUE(queue.Empty());
}

TEST_F(WriteQueueTest, TheQueueRunsAgainByTheEarliestTimeLimit) {
  driver.room = 0;
  const Bytes long_frame(18, 0x5D);
  ASSERT_TRUE(queue.Push(long_frame, FrameKind::Command, 0));  // due at 2800
  ASSERT_TRUE(queue.Push(kSetZero, FrameKind::Command, 900));  // due at 2700, behind it
  EXPECT_EQ(Run(2699).next_ms, 2700);
  // Given up on time, though a frame still waits ahead of it.
  EXPECT_EQ(Run(2700).commands_not_taken, 1);
  EXPECT_EQ(Run(2800).commands_not_taken, 1);
  EXPECT_TRUE(queue.Empty());
}

TEST_F(WriteQueueTest, ClearDropsEverything) {
  driver.room = 0;
  ASSERT_TRUE(queue.Push(kPoll, FrameKind::Poll, 0));
  queue.Clear();
  driver.room = 1000;
  EXPECT_EQ(Run(1).next_ms, std::nullopt);
  EXPECT_TRUE(driver.accepted.empty());
}

}  // namespace
}  // namespace np72
