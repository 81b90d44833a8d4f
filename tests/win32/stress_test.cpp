// The real np72.exe at a bench under stress, driven from this process:
// against a sensor on COM6 that comes back on a fresh pty each time it
// vanishes, as after a replug (scripts/test-win32.sh sets it up).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "device_registry.h"
#include "e2e_tool.h"
#include "link/write_queue.h"
#include "process_usage.h"
#include "protocol/frames.h"
#include "sim/host_commands.h"
#include "stalled_sensor.h"

namespace np72::e2e {
namespace {

using namespace testing_registry;
using enum Control;
using testing_stall::StalledSensor;

constexpr const char* kWaiting = "Устройство не определено";
constexpr const char* kActive = "Устройство активно";
constexpr const char* kGoneLine = "Откл.";
constexpr const char* kSerial = "NP72000126";
constexpr const wchar_t* kFriendlyName = L"USB Serial Device (COM6)";
constexpr const wchar_t* kPort = L"\\\\.\\COM6";
// A hang, not a busy machine: a wait on the port lasts a write's time-out
// (1.8 s) or more, while the slowest reply measured on a loaded machine,
// the error box's opening included, was under 0.2 s.
constexpr ULONGLONG kResponsiveMs = 1000;
constexpr int kCycles = 50;
constexpr std::size_t kStormBytes = 100000;

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// How many lines of the simulator's log pass `test`.
template <class Test>
int LogLines(Test test) {
  std::ifstream log(std::getenv("NP72_SIM_LOG"));
  int lines = 0;
  for (std::string line; std::getline(log, line);) lines += test(line) ? 1 : 0;
  return lines;
}

// How many simulators have come up so far: each prints its pty first.
int SensorStarts() {
  return LogLines([](const std::string& line) { return line.starts_with("/dev/pts/"); });
}

// How many storms the simulator has handed to the pty: one "tx" line each, in hex.
int StormsDelivered() {
  return LogLines([](const std::string& line) { return line.starts_with("tx ") && line.size() >= 3 * kStormBytes; });
}

// The longest the tool's window thread took to answer a message, asked again
// every few milliseconds for `span_ms`.
ULONGLONG WorstReplyMs(HWND window, DWORD span_ms) {
  ULONGLONG worst = 0;
  for (const ULONGLONG end = GetTickCount64() + span_ms; GetTickCount64() < end; Sleep(5)) {
    const ULONGLONG start = GetTickCount64();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    worst = std::max(worst, GetTickCount64() - start);
  }
  return worst;
}

class StressTest : public testing::Test {
 protected:
  void SetUp() override {
    tool = std::make_unique<Tool>();
    SetFriendlyName(kSerial, REG_SZ, kFriendlyName);
    PlugIn();
    ASSERT_TRUE(ActiveLook()) << tool->Text(Label10);
    ASSERT_TRUE(FreshValuesShow());
  }
  void TearDown() override {
    tool.reset();
    RemoveDeviceKey(kSerial);
  }

  void PlugIn() const {
    tool->DeviceChange(0x0007);
    tool->DeviceChange(0x8000, SensorInterface(kSerial));
  }
  void Unplug() const {
    tool->DeviceChange(0x0007);
    tool->DeviceChange(0x8004, SensorInterface(kSerial));
  }
  bool ActiveLook() const {
    return WaitFor([&] { return tool->Text(Label10) == kActive; });
  }
  bool WaitingLook() const {
    return WaitFor([&] { return tool->Text(Label10) == kWaiting && !tool->Visible(Panel2); });
  }
  // Empties the live values and waits for the next ones from the sensor.
  bool FreshValuesShow() const {
    tool->SetText(Edit2, "");
    tool->SetText(Edit13, "");
    return WaitFor([&] { return !tool->Text(Edit2).empty() && !tool->Text(Edit13).empty(); });
  }

  // The sensor is pulled out and plugged in again. A hang-up is the pty's
  // far end going away, with the host's removal following it; a removal
  // alone leaves the same pty for the next arrival.
  enum class PullOut { kHangUp, kRemoval };
  void Replug(PullOut pull_out) {
    tool->SetText(LogMemo, "");
    if (pull_out == PullOut::kHangUp) {
      const int starts = SensorStarts();
      SimulatorCommand("vanish");
      EXPECT_TRUE(WaitingLook()) << tool->Text(Label10);
      Unplug();
      ASSERT_TRUE(WaitFor([&] { return SensorStarts() > starts; })) << "no new simulator came up";
    } else {
      Unplug();
      EXPECT_TRUE(WaitingLook()) << tool->Text(Label10);
    }
    EXPECT_EQ(Occurrences(tool->Text(LogMemo), kGoneLine), 1u) << tool->Text(LogMemo);
    PlugIn();
    ASSERT_TRUE(ActiveLook()) << tool->Text(Label10);
  }

  std::unique_ptr<Tool> tool;
};

TEST_F(StressTest, AStormOfRandomBytesLeavesTheWindowAnsweringAndTheNextFrameShows) {
  const int earlier = StormsDelivered();
  for (int burst = 1; burst <= 5; ++burst) {
    SimulatorCommand("garbage " + std::to_string(kStormBytes));
    // The window answers all the while the pty takes the storm in.
    ULONGLONG worst = 0;
    for (const ULONGLONG end = GetTickCount64() + 10000;
         StormsDelivered() < earlier + burst && GetTickCount64() < end;) {
      worst = std::max(worst, WorstReplyMs(tool->Window(), 200));
    }
    ASSERT_EQ(StormsDelivered(), earlier + burst);
    EXPECT_LT(worst, kResponsiveMs) << "burst " << burst;
  }
  EXPECT_TRUE(ActiveLook());
  EXPECT_TRUE(FreshValuesShow());
}

TEST_F(StressTest, UnplugAndReplugCyclesEachEndInTheWaitingLookAndLeaveNothingBehind) {
  // One of each first: what the tool makes once and keeps is not counted.
  Replug(PullOut::kHangUp);
  Replug(PullOut::kRemoval);
  const Usage before = SettledUsageOf(tool->ProcessId());
  ASSERT_GT(before.threads, 0);
  ASSERT_GT(before.handles, 0);
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE(cycle);
    Replug(cycle % 2 == 0 ? PullOut::kHangUp : PullOut::kRemoval);
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(FreshValuesShow());
  const Usage after = SettledUsageOf(tool->ProcessId());
  EXPECT_EQ(after.threads, before.threads);
  EXPECT_EQ(after.handles, before.handles);
}

TEST_F(StressTest, AStalledSensorKeepsItsLinkAndShowsValuesAgainWhenItResumes) {
  tool->SetText(LogMemo, "");
  std::size_t mark = 0;
  {
    StalledSensor stalled(kPort);
    ASSERT_TRUE(stalled.Stalled());
    Sleep(200);  // a poll written just before the stall still reaches the sensor
    mark = ReceivedFrames().size();
    // A command given early in the stall is out of date long before the sensor takes bytes again.
    tool->Click(Button5);
    // Long enough for two of the tool's writes to time out (1.5 s each); the
    // window answers all the while.
    EXPECT_LT(WorstReplyMs(tool->Window(), 4000), kResponsiveMs);
    EXPECT_EQ(ReceivedFrames().size(), mark) << "the sensor took bytes while stalled";
  }
  // What waited for the sensor comes at once, bounded; everything else had its time run out.
  Sleep(150);
  EXPECT_LE(ReceivedFrames().size() - mark, WriteQueue::kCapacity);
  EXPECT_TRUE(FreshValuesShow());
  EXPECT_EQ(tool->Text(Label10), kActive);
  EXPECT_EQ(tool->Text(LogMemo).find(kGoneLine), std::string::npos) << tool->Text(LogMemo);
  const std::vector<Frame> frames = ReceivedFrames();
  const Frame set_zero = sim::ShortCommand(CmdSetZero);
  EXPECT_EQ(std::count(frames.begin() + static_cast<std::ptrdiff_t>(mark), frames.end(), set_zero), 0)
      << "a command from the stall reached the sensor late";
}

TEST_F(StressTest, ACodeWithoutARecordFromAnotherProgramIsHarmless) {
  tool->SetText(LogMemo, "");
  // For code 7 lParam crosses processes as it is: here it points nowhere in the tool.
  for (LPARAM junk : {LPARAM{1}, LPARAM{0x12345678}, LPARAM{-1}}) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(tool->Window(), WM_DEVICECHANGE, 0x0007, junk, SMTO_NORMAL, 5000, &ignored);
  }
  EXPECT_EQ(WaitForSingleObject(tool->Process(), 0), WAIT_TIMEOUT) << "the tool ended";
  EXPECT_EQ(Occurrences(tool->Text(LogMemo), "---7"), 3u) << tool->Text(LogMemo);
  EXPECT_EQ(tool->Text(Label10), kActive);
  EXPECT_TRUE(FreshValuesShow());
}

}  // namespace
}  // namespace np72::e2e
