// The write contract as the form meets it, on fakes of the driver, the clock
// and the timer: writes never wait, the timer wakes the queue when it must
// look again, and an operator's command that the sensor does not take is
// reported in the log and the error box, never from inside another handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "form_fixture.h"
#include "link/write_driver.h"

namespace np72::testing {
namespace {

const std::string kNotTaken = "Датчик не принял команду";

class WriteContractTest : public FormTest {
 protected:
  WriteContractTest() { Connect(); }

  // A tick of the write timer; what it reported to the error box, if anything.
  std::string ReportOfTick() {
    try {
      form.ComPort1.RunWrites();
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return {};
  }
};

TEST_F(WriteContractTest, ASensorThatTakesBytesLeavesTheTimerAtRest) {
  form.Click(Control::Button5);
  form.Timer1Timer();
  EXPECT_EQ(fakes.serial.written.size(), 2u);
  EXPECT_FALSE(fakes.writeTimer.running);
}

TEST_F(WriteContractTest, TheTimerLooksAgainWhileTheDriverHoldsTheFrame) {
  fakes.serial.holding = true;
  form.Click(Control::Button4);
  EXPECT_TRUE(fakes.writeTimer.running);
  EXPECT_EQ(fakes.writeTimer.interval, WriteQueue::kDrainCheckMs);
  fakes.serial.holding = false;
  fakes.clock.now = WriteQueue::kDrainCheckMs;
  form.ComPort1.RunWrites();
  EXPECT_FALSE(fakes.writeTimer.running);
  EXPECT_EQ(fakes.window.log, std::vector<std::string>{});
}

TEST_F(WriteContractTest, AnOperatorsCommandNotTakenIsReported) {
  fakes.serial.room = 0;
  form.Click(Control::Button4);  // "Калибровка"
  for (std::int64_t now = 0; now < WriteTimeoutMs(8); now += WriteQueue::kDrainCheckMs) {
    fakes.clock.now = now;
    ASSERT_EQ(ReportOfTick(), "");
  }
  fakes.clock.now = WriteTimeoutMs(8);
  EXPECT_EQ(ReportOfTick(), kNotTaken);
  EXPECT_EQ(fakes.window.log, std::vector<std::string>{kNotTaken});
  EXPECT_TRUE(fakes.serial.written.empty());
  // Reported once.
  fakes.clock.now += 1000;
  EXPECT_EQ(ReportOfTick(), "");
  EXPECT_FALSE(fakes.writeTimer.running);
}

TEST_F(WriteContractTest, PollsAndTheToolsOwnRequestsGoUnreported) {
  fakes.serial.room = 0;
  form.Timer1Timer();
  Remove();
  PlugIn();  // asks for the settings at once
  fakes.clock.now = 10000;
  EXPECT_EQ(ReportOfTick(), "");
  EXPECT_EQ(std::count(fakes.window.log.begin(), fakes.window.log.end(), kNotTaken), 0);
}

TEST_F(WriteContractTest, AReportNeverBreaksIntoTheNextWritersHandler) {
  fakes.serial.room = 0;
  form.Click(Control::Button5);
  fakes.clock.now = WriteTimeoutMs(8);
  // The poll tick that finds the set-zero's time up goes on as usual: the
  // report waits for the write timer, which is due at once.
  const std::int16_t ticks = form.Session().TickCount;
  EXPECT_NO_THROW(form.Timer1Timer());
  EXPECT_EQ(form.Session().TickCount, ticks + 1);
  EXPECT_TRUE(fakes.writeTimer.running);
  EXPECT_EQ(fakes.writeTimer.interval, 0);
  EXPECT_EQ(ReportOfTick(), kNotTaken);
}

TEST_F(WriteContractTest, ACommandWithNoRoomLeftIsReportedAtTheNextTick) {
  fakes.serial.room = 0;
  for (std::size_t i = 0; i < WriteQueue::kCapacity; ++i) form.Click(Control::Button5);
  EXPECT_EQ(fakes.writeTimer.interval, WriteQueue::kDrainCheckMs);
  EXPECT_NO_THROW(form.Click(Control::Button4));
  EXPECT_EQ(fakes.writeTimer.interval, 0);
  EXPECT_EQ(ReportOfTick(), kNotTaken);
  EXPECT_EQ(fakes.window.log, std::vector<std::string>{kNotTaken});
}

TEST_F(WriteContractTest, EachCommandGivenUpIsLoggedAndTheBoxComesOnce) {
  fakes.serial.room = 0;
  form.Click(Control::Button5);
  form.Click(Control::Button7);
  form.Click(Control::Button1);
  fakes.clock.now = WriteTimeoutMs(8);
  EXPECT_EQ(ReportOfTick(), kNotTaken);
  EXPECT_EQ(fakes.window.log, std::vector<std::string>(3, kNotTaken));
}

TEST_F(WriteContractTest, ClosingThePortDropsWhatWaitsAndStopsTheTimer) {
  fakes.serial.room = 0;
  form.Click(Control::Button5);
  form.FormClose();
  EXPECT_FALSE(fakes.writeTimer.running);
  fakes.serial.room = SIZE_MAX;
  fakes.clock.now = 100;
  EXPECT_EQ(ReportOfTick(), "");
  EXPECT_TRUE(fakes.serial.written.empty());
}

}  // namespace
}  // namespace np72::testing
