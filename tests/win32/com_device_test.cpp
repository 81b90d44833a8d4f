// The COM port against the simulator on COM5 (scripts/test-win32.sh maps it):
// a Close whose monitor does not end in time gives it up and returns, and a
// sensor that stops taking bytes never holds up the window thread, never gets
// a frame late, and the operator hears of each command it did not take.
#include "win32/com_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "link/com_port.h"
#include "link/write_queue.h"
#include "protocol/frames.h"
#include "sim/host_commands.h"
#include "stalled_sensor.h"
#include "win32/write_timing.h"

namespace np72::win32 {
namespace {

constexpr const char* kPort = "COM5";
constexpr const wchar_t* kPortPath = L"\\\\.\\COM5";
using testing_stall::StalledSensor;
// The whole of Close: a second or two at most.
constexpr ULONGLONG kCloseBoundMs = 2000;

class RecordingEvents final : public ComPortEvents {
 public:
  void ComPort1AfterOpen() override {}
  void ComPort1AfterClose() override { ++after_close; }
  void ComPort1RxChar(int) override {}
  void ComPort1DeviceGone() override {}
  void ComPort1CommandNotTaken(int count) override { not_taken += count; }
  int after_close = 0;
  int not_taken = 0;
};

class NoDialogs final : public Dialogs {
 public:
  void ShowMessage(std::string_view) override { ADD_FAILURE() << "a message box"; }
  void ShowError(std::string_view text) override { ADD_FAILURE() << "an error box: " << text; }
};

// A driver that holds the monitor's cancelled wait until it is let go.
class StuckMonitor {
 public:
  StuckMonitor() : release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~StuckMonitor() {
    Release();
    EXPECT_TRUE(Ended());
    CloseHandle(release_);
  }
  std::function<void()> Hook() {
    return [this] {
      WaitForSingleObject(release_, 10000);
      ended_ = true;
    };
  }
  void Release() { SetEvent(release_); }
  // Waits a little for the monitor to end.
  bool Ended() {
    for (int i = 0; i < 100 && !ended_; ++i) Sleep(20);
    return ended_;
  }
  bool EndedYet() const { return ended_; }

 private:
  HANDLE release_;
  std::atomic<bool> ended_{false};
};

// Runs the window thread's messages, timers among them, for `span_ms`.
void RunMessagesFor(DWORD span_ms) {
  for (const ULONGLONG end = GetTickCount64() + span_ms; GetTickCount64() < end;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(5);
  }
}

// The bytes that come in over `span_ms`, with the window's messages running.
std::size_t BytesArriving(ComPort& port, DWORD span_ms) {
  std::size_t total = 0;
  for (const ULONGLONG end = GetTickCount64() + span_ms; GetTickCount64() < end;) {
    RunMessagesFor(50);
    std::uint8_t chunk[64];
    total += port.Read(chunk);
  }
  return total;
}

ULONGLONG MillisecondsToWrite(ComPort& port, std::span<const std::uint8_t> frame, FrameKind kind) {
  const ULONGLONG start = GetTickCount64();
  port.Write(frame, kind);
  return GetTickCount64() - start;
}

// A poll goes out and the sensor's answer comes back through the port.
void ExpectTheSensorAnswers(ComPort& port) {
  port.Write(sim::ShortCommand(CmdPollCurrent), FrameKind::Poll);
  std::vector<std::uint8_t> answer;
  for (int i = 0; i < 60 && answer.size() < kShortFrameSize; ++i) {
    Sleep(50);
    std::uint8_t chunk[64];
    answer.insert(answer.end(), chunk, chunk + port.Read(chunk));
  }
  ASSERT_EQ(answer.size(), kShortFrameSize) << "not one answer to one poll";
  EXPECT_EQ(answer[offset::Header], FrameHeader);
  EXPECT_EQ(answer[offset::Code], CmdPollCurrent);
}

ULONGLONG MillisecondsToClose(ComPort& port) {
  const ULONGLONG start = GetTickCount64();
  port.Close();
  return GetTickCount64() - start;
}

class ComDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    port.SetPort(kPort);
    ASSERT_TRUE(port.Open()) << kPort << " does not open: run scripts/test-win32.sh";
    port.Close();
  }

  MainWindow window;
  std::unique_ptr<ComDevice> device = std::make_unique<ComDevice>(window);
  RecordingEvents events;
  NoDialogs dialogs;
  TickCountClock clock;
  WriteTimer write_timer{window, dialogs, [this] { port.RunWrites(); }};
  ComPort port{*device, clock, write_timer, events};
};

TEST_F(ComDeviceTest, ACloseWhoseMonitorDoesNotEndInTimeReturnsAndTheNextOpenWorks) {
  StuckMonitor stuck;
  device->SetMonitorEndHook(stuck.Hook());
  ASSERT_TRUE(port.Open());
  ExpectTheSensorAnswers(port);
  const int closes = events.after_close;
  EXPECT_LE(MillisecondsToClose(port), kCloseBoundMs);
  EXPECT_EQ(events.after_close, closes + 1);
  EXPECT_FALSE(stuck.EndedYet());  // given up, not waited for

  device->SetMonitorEndHook(nullptr);
  ASSERT_TRUE(port.Open());
  ExpectTheSensorAnswers(port);
  // The old monitor ends at last, beside the new one, and disturbs nothing.
  stuck.Release();
  EXPECT_TRUE(stuck.Ended());
  ExpectTheSensorAnswers(port);
  EXPECT_LE(MillisecondsToClose(port), kCloseBoundMs);
}

TEST_F(ComDeviceTest, AMonitorGivenUpOutlivesItsPort) {
  StuckMonitor stuck;
  device->SetMonitorEndHook(stuck.Hook());
  ASSERT_TRUE(port.Open());
  EXPECT_LE(MillisecondsToClose(port), kCloseBoundMs);
  // The device and its window thread's handle go while the monitor still waits.
  device.reset();
  stuck.Release();
  EXPECT_TRUE(stuck.Ended());
}

// A write that the stalled sensor has not taken by its time limit, counted
// from the moment it was written, is cancelled, even when the driver's own
// time-out, counted from the start of the transfer, would still wait: the
// second poll here starts only when the first one's time is up.
TEST_F(ComDeviceTest, AWriteToAStalledSensorReturnsAtOnceAndNeverArrivesLate) {
  const auto poll = sim::ShortCommand(CmdPollCurrent);
  const auto limit = static_cast<DWORD>(WriteTimeoutMs(poll.size()));
  ASSERT_TRUE(port.Open());
  {
    StalledSensor stalled(kPortPath);
    ASSERT_TRUE(stalled.Stalled());
    EXPECT_LE(MillisecondsToWrite(port, poll, FrameKind::Poll), 100u);
    RunMessagesFor(limit - 500);
    EXPECT_LE(MillisecondsToWrite(port, poll, FrameKind::Poll), 100u);
    // The sensor resumes after the second poll's time is up, before the
    // driver's time-out for it would be: it started 0.5 s after it was written.
    RunMessagesFor(limit + 250);
  }
  EXPECT_EQ(BytesArriving(port, 600), 0u) << "the sensor answered a stale poll";
  EXPECT_EQ(events.not_taken, 0);
  ExpectTheSensorAnswers(port);
}

TEST_F(ComDeviceTest, AnOperatorsCommandTheStalledSensorDoesNotTakeIsReportedNotSentLate) {
  const auto set_zero = sim::ShortCommand(CmdSetZero);
  const auto limit = static_cast<DWORD>(WriteTimeoutMs(set_zero.size()));
  ASSERT_TRUE(port.Open());
  {
    StalledSensor stalled(kPortPath);
    ASSERT_TRUE(stalled.Stalled());
    EXPECT_LE(MillisecondsToWrite(port, set_zero, FrameKind::Command), 100u);
    // A poll meanwhile waits behind it: the driver has one write at a time.
    EXPECT_LE(MillisecondsToWrite(port, sim::ShortCommand(CmdPollCurrent), FrameKind::Poll), 100u);
    RunMessagesFor(limit - 200);
    EXPECT_EQ(events.not_taken, 0);
    RunMessagesFor(400);
    EXPECT_EQ(events.not_taken, 1);
    RunMessagesFor(limit);
  }
  EXPECT_EQ(BytesArriving(port, 600), 0u) << "the sensor answered a command written during the stall";
  EXPECT_EQ(events.not_taken, 1);
  ExpectTheSensorAnswers(port);
}

TEST_F(ComDeviceTest, ACloseWithAWriteUnderWayIsBoundedAndTheWriteNeverArrives) {
  ASSERT_TRUE(port.Open());
  {
    StalledSensor stalled(kPortPath);
    ASSERT_TRUE(stalled.Stalled());
    port.Write(sim::ShortCommand(CmdPollCurrent), FrameKind::Poll);
    EXPECT_LE(MillisecondsToClose(port), kCloseBoundMs);
    ASSERT_TRUE(port.Open());
  }
  EXPECT_EQ(BytesArriving(port, 600), 0u) << "the sensor answered a poll written before the close";
  ExpectTheSensorAnswers(port);
}

}  // namespace
}  // namespace np72::win32
