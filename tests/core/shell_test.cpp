// Start-up, the single-instance guard, shutdown and the error box.
#include <gtest/gtest.h>

#include "app/error_box.h"
#include "form_fixture.h"

namespace np72::testing {
namespace {

// Adds nothing to FormTest; it only groups the start-up, guard and shutdown tests under one suite
// name.
class ShellTest : public FormTest {};

TEST_F(ShellTest, FirstStart) {
  // The leftover line is there so an empty log afterwards proves that a normal start clears the
  // log.
  fakes.window.log = {"left over"};
  form.FormCreate();
  EXPECT_TRUE(fakes.window.log.empty());
  // Only the recording window's own handle may be subscribed, and only once.
  EXPECT_EQ(fakes.notifications.subscribed, (std::vector<WindowHandle>{RecordingWindow::kHandle}));
  EXPECT_EQ(fakes.window.brush, Colour::Red);
  EXPECT_TRUE(fakes.dialogs.messages.empty());
  EXPECT_EQ(fakes.application.terminations, 0);
  EXPECT_FALSE(form.ComPort1.Connected());
}

TEST_F(ShellTest, StartClearsTheLogThenSubscribesThenPaintsRed) {
  // JournalInto records every fake call in the order made, so this pins the sequence of start-up
  // steps, not just where they end.
  std::vector<std::string> order;
  fakes.JournalInto(order);
  form.FormCreate();
  EXPECT_EQ(order, (std::vector<std::string>{"ClearLines", "Subscribe", "PaintImage Image1 Red"}));
}

TEST_F(ShellTest, ASecondInstanceSaysSoAndEnds) {
  // A guard that is not free means another instance is running. The sensor is listed as present to
  // show that even a plugged-in sensor is left alone in that case.
  fakes.guard.free = false;
  fakes.notifications.present = {kSensorInterface};
  fakes.window.log = {"left over"};
  form.FormCreate();
  // The old line survives, so the guard is checked and start-up ends before the log would be
  // cleared.
  EXPECT_EQ(fakes.window.log, (std::vector<std::string>{"left over"}));
  EXPECT_EQ(fakes.dialogs.messages, (std::vector<std::string>{"Программа \"Kestrion\" уже работает!"}));
  EXPECT_EQ(fakes.application.terminations, 1);
  EXPECT_TRUE(fakes.notifications.subscribed.empty());
  EXPECT_TRUE(fakes.window.paints.empty());
  EXPECT_TRUE(fakes.serial.opened.empty());
}

// A sensor plugged in before the start is opened as an arrival opens it.
TEST_F(ShellTest, ASensorAlreadyPresentIsOpened) {
  // Three interfaces are present and only one is the sensor, yet the only frame written is the
  // settings request. That is the same frame a live arrival sends.
  fakes.notifications.present = {kFlashDriveInterface, kSensorInterface, kSensorPortInterface};
  form.FormCreate();
  EXPECT_EQ(fakes.window.log, (std::vector<std::string>{"Подкл.", "NP72:  COM5", "Подкл."}));
  EXPECT_TRUE(form.ComPort1.Connected());
  EXPECT_EQ(fakes.window.brush, Colour::Green);
  // The settings request is a short frame: header 0x5D, code 0x06, five zero bytes, and 0x5D XOR
  // 0x06 = 0x5B last.
  EXPECT_EQ(fakes.serial.written, (std::vector<Bytes>{{0x5D, 0x06, 0, 0, 0, 0, 0, 0x5B}}));
  EXPECT_TRUE(form.Timer1.Enabled());
  Remove();  // and its removal closes it
  EXPECT_FALSE(form.ComPort1.Connected());
}

TEST_F(ShellTest, ClosingStopsTheTimerBeforeThePort) {
  Connect();
  bool timer_was_stopped = false;
  // The hook runs inside the port's close, so it samples the poll timer at that exact moment. It
  // passes only if the timer was stopped first.
  fakes.serial.onClose = [&] { timer_was_stopped = !fakes.ticks.running; };
  form.FormClose();
  EXPECT_TRUE(timer_was_stopped);
  EXPECT_FALSE(form.ComPort1.Connected());
  EXPECT_EQ(fakes.window.texts[Control::Label10], "Устройство не определено");
  EXPECT_TRUE(fakes.serial.written.empty());  // nothing sent on the way out
}

TEST(ErrorBox, AFullStopFollowsALetterOrDigit) {
  // Each pair is a message and the exact text the box must show. A closing Latin or Cyrillic
  // letter or digit gains a full stop, an existing "!" or "." is kept, and the empty message stays
  // empty.
  const std::pair<const char*, const char*> cases[] = {
      {"'1-2' is not a valid integer value", "'1-2' is not a valid integer value."},
      {"Invalid data type for 'FriendlyName'", "Invalid data type for 'FriendlyName'"},
      {"Ошибка", "Ошибка."},
      {"code 5", "code 5."},
      {"Done!", "Done!"},
      {"(x)", "(x)"},
      {"end.", "end."},
      {"a/", "a/."},
      {"", ""},
  };
  // The streamed message names the failing case in the test output.
  for (const auto& [message, text] : cases) EXPECT_EQ(ErrorBoxText(message), text) << message;
}

TEST(ErrorBox, AnErrorEscapingAHandlerIsShownAndTheToolGoesOn) {
  FakeDialogs dialogs;
  bool ran_after = false;
  // The thrown text reaches the error box through ErrorBoxText, gaining its full stop. The next
  // guarded call then proves the exception went no further.
  RunGuarded(dialogs, [] { throw std::runtime_error("'x' is not a valid integer value"); });
  RunGuarded(dialogs, [&] { ran_after = true; });
  EXPECT_EQ(dialogs.errors, (std::vector<std::string>{"'x' is not a valid integer value."}));
  EXPECT_TRUE(ran_after);
}

}  // namespace
}  // namespace np72::testing
