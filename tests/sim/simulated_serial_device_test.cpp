/*
 * Tests a simulated serial device that lets a sensor model answer what is written to it. The
 * device hands each notification to a posting function instead of running it, and the fixture
 * queues those in posted_. So a test chooses when they run, and can close, unplug or destroy the
 * device first. Answers become pending and reported only when the queued closures run. Closing,
 * unplugging or destroying the device makes closures still in the queue do nothing. The last tests
 * check that port lookup knows only the simulated sensor's interface name.
 */
#include "sim/simulated_serial_device.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "link/sensor_names.h"
#include "sim/simulated_port_lookup.h"
#include "sim_test_support.h"

namespace np72::sim::test {
namespace {

// Keeps every Received count in order and counts DeviceGone calls, so tests can compare exact
// notification sequences.
struct RecordingEvents final : np72::SerialEvents {
  void Received(int count) override { counts.push_back(count); }
  void DeviceGone() override { ++gone; }
  std::vector<int> counts;
  int gone = 0;
};

class SimulatedDevice : public ::testing::Test {
 protected:
  SimulatedDevice() {
    // Holding pressure at 1000 makes the poll's answer equal kCurrentDataAt1000.
    model_.HoldPressure(1000);
    device_->SetEvents(events_);
  }

  // Runs queued closures first in, first out until the queue is empty, including any a closure
  // posts while running. Each closure is moved out and popped before it is called, so posting from
  // inside it cannot disturb the running one.
  void RunPosted() {
    while (!posted_.empty()) {
      auto closure = std::move(posted_.front());
      posted_.pop_front();
      closure();
    }
  }

  // Sizes the buffer by Pending and shrinks it to what Read returned, so nothing pending gives
  // empty Bytes.
  Bytes ReadAll() {
    Bytes bytes(device_->Pending());
    bytes.resize(device_->Read(bytes.data(), bytes.size()));
    return bytes;
  }

  // Returns how many bytes Offer accepted, which is 0 on a closed or unplugged port.
  std::size_t Write(const Bytes& bytes) { return device_->Offer(bytes); }

  SensorModel model_;
  std::deque<std::function<void()>> posted_;
  RecordingEvents events_;
  // Declared last, so it is built after the model, queue and events it uses and destroyed before
  // them; one test resets it early while closures are still queued.
  std::unique_ptr<SimulatedSerialDevice> device_ = std::make_unique<SimulatedSerialDevice>(
      model_, "COM7", [this](std::function<void()> closure) { posted_.push_back(std::move(closure)); });
};

TEST_F(SimulatedDevice, OpensOnlyUnderItsOwnName) {
  EXPECT_FALSE(device_->Open("COM3"));
  EXPECT_FALSE(device_->IsOpen());
  EXPECT_TRUE(device_->Open("COM7"));
  EXPECT_TRUE(device_->IsOpen());
}

TEST_F(SimulatedDevice, AnswerArrivesWhenThePostedNotificationRuns) {
  ASSERT_TRUE(device_->Open("COM7"));
  Write(kPoll);
  EXPECT_TRUE(events_.counts.empty());
  EXPECT_EQ(device_->Pending(), 0u);
  RunPosted();
  // One event whose count, 8, is the whole answer.
  EXPECT_EQ(events_.counts, std::vector<int>{8});
  EXPECT_EQ(ReadAll(), kCurrentDataAt1000);
  EXPECT_EQ(model_.ReceivedCommands(), std::vector<Bytes>{kPoll});
}

// With Split faults each piece raises an event. The counts strictly rise and the last equals both
// frames together, so a count is the total pending, not the piece's size.
TEST_F(SimulatedDevice, CountIsTheTotalPendingAndReadTakesInOrder) {
  ASSERT_TRUE(device_->Open("COM7"));
  model_.SetFault(Fault::Split);
  Write(kPoll);
  Write(ShortCommand(CmdReadSettings));
  RunPosted();
  // One event per piece, each with everything pending so far.
  ASSERT_GE(events_.counts.size(), 4u);
  for (std::size_t i = 1; i < events_.counts.size(); ++i) {
    EXPECT_GT(events_.counts[i], events_.counts[i - 1]);
  }
  EXPECT_EQ(events_.counts.back(), int(kShortFrameSize + kLongFrameSize));
  std::uint8_t first[3];
  ASSERT_EQ(device_->Read(first, 3), 3u);
  EXPECT_EQ(Bytes(first, first + 3), Bytes(kCurrentDataAt1000.begin(), kCurrentDataAt1000.begin() + 3));
  // Reading 3 bytes takes the first 3 of the poll's answer and leaves the rest pending.
  EXPECT_EQ(device_->Pending(), kShortFrameSize + kLongFrameSize - 3);
}

// Closures posted before Close stay inert even after a reopen; only a fresh write gives an event.
TEST_F(SimulatedDevice, NothingPostedBeforeCloseArrivesAfterIt) {
  ASSERT_TRUE(device_->Open("COM7"));
  Write(kPoll);
  device_->Close();
  ASSERT_TRUE(device_->Open("COM7"));
  RunPosted();
  EXPECT_TRUE(events_.counts.empty());
  EXPECT_EQ(device_->Pending(), 0u);
  Write(kPoll);
  RunPosted();
  EXPECT_EQ(events_.counts, std::vector<int>{8});
}

TEST_F(SimulatedDevice, CloseDiscardsWhatIsPending) {
  ASSERT_TRUE(device_->Open("COM7"));
  Write(kPoll);
  RunPosted();
  device_->Close();
  ASSERT_TRUE(device_->Open("COM7"));
  EXPECT_EQ(device_->Pending(), 0u);
}

TEST_F(SimulatedDevice, NotificationsOutlivingTheDeviceDoNothing) {
  ASSERT_TRUE(device_->Open("COM7"));
  Write(kPoll);
  device_.reset();
  RunPosted();
  EXPECT_TRUE(events_.counts.empty());
}

TEST_F(SimulatedDevice, ClosedPortTakesNoWrites) {
  EXPECT_EQ(Write(kPoll), 0u);
  EXPECT_TRUE(posted_.empty());
  EXPECT_TRUE(model_.ReceivedCommands().empty());
}

// The first poll reached the model, but its answer is never reported. After Unplug, writes and
// reads return 0 and Open fails until PlugIn.
TEST_F(SimulatedDevice, UnplugReportsDeviceGoneAndFailsFurtherIo) {
  ASSERT_TRUE(device_->Open("COM7"));
  Write(kPoll);  // its answer is lost with the sensor
  device_->Unplug();
  RunPosted();
  EXPECT_EQ(events_.gone, 1);
  EXPECT_TRUE(events_.counts.empty());
  EXPECT_EQ(Write(kPoll), 0u);
  EXPECT_TRUE(posted_.empty());
  EXPECT_EQ(model_.ReceivedCommands().size(), 1u);
  std::uint8_t byte = 0;
  EXPECT_EQ(device_->Read(&byte, 1), 0u);
  device_->Close();
  EXPECT_FALSE(device_->Open("COM7"));
  device_->PlugIn();
  EXPECT_TRUE(device_->Open("COM7"));
}

// Unplug on a closed port posts nothing, so no DeviceGone is reported.
TEST_F(SimulatedDevice, UnplugWhileClosedReportsNothing) {
  device_->Unplug();
  RunPosted();
  EXPECT_EQ(events_.gone, 0);
}

TEST_F(SimulatedDevice, SensorCanIdentifyItselfUnasked) {
  ASSERT_TRUE(device_->Open("COM7"));
  device_->SendIdent(42);
  RunPosted();
  EXPECT_EQ(events_.counts, std::vector<int>{8});
  EXPECT_EQ(ReadAll(), (Bytes{0x4D, 0x4D, 0x00, 0x00, 0x00, 0x00, 0x2A, 0x2A}));
}

// The default lookup maps the simulated interface name to COM7, a constructor argument replaces
// that port, and any other name gives an empty string.
TEST(SimulatedPortLookup, KnowsOnlyTheSimulatedSensor) {
  SimulatedPortLookup lookup;
  EXPECT_EQ(lookup.PortName(std::string(kSimulatedInterfaceName)), "COM7");
  EXPECT_EQ(lookup.PortName(R"(\\?\USB#VID_0483&PID_5740#NP72000123#{guid})"), "");
  EXPECT_EQ(SimulatedPortLookup("/dev/pts/3").PortName(std::string(kSimulatedInterfaceName)),
            "/dev/pts/3");
}

TEST(SimulatedPortLookup, TheInterfaceNameIsOneTheToolTakesForTheSensor) {
  EXPECT_TRUE(NamesSensor(kSimulatedInterfaceName));
  EXPECT_EQ(DeviceInstanceOf(kSimulatedInterfaceName), R"(USB\VID_0483&PID_5740\NP72SIM0001)");
}

}  // namespace
}  // namespace np72::sim::test
