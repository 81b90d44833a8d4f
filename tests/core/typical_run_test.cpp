// A whole run against the simulated sensor: start, plug in, settings, polls,
// every command and its answer, version, removal, close.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <regex>
#include <set>

#include "fake_platform.h"
#include "sim/sensor_model.h"
#include "sim/simulated_port_lookup.h"
#include "sim/simulated_serial_device.h"
#include "window/form1.h"

namespace np72::testing {
namespace {

// The interface name the simulated sensor announces. The tests pass it with arrival and removal
// events so the form takes them as the sensor's.
const std::string kSensor(sim::kSimulatedInterfaceName);

// Runs the real form against a simulated sensor behind a simulated serial device, with fakes for
// the window, timers, dialogs and the rest of the platform.
class TypicalRunTest : public ::testing::Test {
 protected:
  // The window thread's queue: what the port posts runs when the test pumps.
  void Pump() {
    // The loop checks again after every action, so actions queued by an action run in the same
    // pump.
    while (!queue.empty()) {
      // Moving the action out and popping it before running it takes it off the queue first.
      // Anything it posts then lands behind the actions already waiting.
      auto next = std::move(queue.front());
      queue.pop_front();
      next();
    }
  }
  void Tick() {
    // A poll tick only hands a frame to the device. The answer the device posts back is applied by
    // the Pump that follows, before any check looks at the window.
    form.Timer1Timer();
    Pump();
  }
  void Click(Control button) {
    form.Click(button);
    Pump();
  }
  // The newest frame the simulated sensor received, that is, what the form last put on the wire.
  const Bytes& LastCommand() { return model.ReceivedCommands().back(); }
  std::string& Text(Control control) { return fakes.window.texts[control]; }
  std::string Mask(Control control) { return fakes.window.MaskText(control); }

  std::deque<std::function<void()>> queue;
  FakePlatform fakes;
  sim::SensorModel model;
  // Port events are posted to `queue` rather than run inside the device, so they reach the form
  // only when a test pumps, as on a window thread.
  sim::SimulatedSerialDevice device{model, std::string(sim::kSimulatedPortName),
                                    [this](std::function<void()> action) { queue.push_back(std::move(action)); }};
  sim::SimulatedPortLookup lookup;
  // The members the form is built from are declared above it, so the language constructs them
  // before the form and destroys them after it.
  TForm1 form{Platform{fakes.window, device, fakes.ticks, lookup, fakes.locale, fakes.guard, fakes.notifications,
                       fakes.dialogs, fakes.application, fakes.clock, fakes.writeTimer}};
};

TEST_F(TypicalRunTest, FromStartToClose) {
  form.FormCreate();
  EXPECT_EQ(fakes.window.brush, Colour::Red);
  EXPECT_EQ(Text(Control::Label10), "Устройство не определено");
  EXPECT_FALSE(fakes.window.visible[Control::Panel2]);

  // Plugged in: found, opened, settings asked for and shown, polling started.
  form.WMDeviceChange({kDevNodesChanged, {}});
  // The nodes-changed notice comes before the arrival, as the tests always send them. The log
  // lines that follow are those of the lookup and the connection.
  form.WMDeviceChange({kDeviceArrival, kSensor});
  EXPECT_EQ(fakes.window.log, (std::vector<std::string>{"0---7", "7---32768", "Подкл.", "NP72:  COM7"}));
  EXPECT_EQ(Text(Control::Label10), "Устройство активно");
  EXPECT_TRUE(fakes.window.visible[Control::Panel2]);
  EXPECT_TRUE(fakes.window.visible[Control::GroupBox4]);
  // The settings answer has been posted but not yet delivered, so the fields are still blank.
  // After Pump they show the simulated power-up settings.
  EXPECT_EQ(Mask(Control::MaskEdit4), "    ");
  Pump();
  EXPECT_EQ(Text(Control::Edit12), "456");
  EXPECT_EQ(Text(Control::Edit11), "1234");
  EXPECT_EQ(Mask(Control::MaskEdit4), "2000");
  EXPECT_EQ(Mask(Control::MaskEdit3), "0   ");
  EXPECT_EQ(Mask(Control::MaskEdit2), "100 ");
  EXPECT_EQ(Mask(Control::MaskEdit1), "2000");
  EXPECT_TRUE(fakes.ticks.running);

  // Polls: pressure, voltage, flags and the chart, the indicator blinking.
  model.HoldPressure(1500);
  Tick();
  // The poll is code 0x02, with 0x5D XOR 0x02 = 0x5F as its last byte.
  EXPECT_EQ(LastCommand(), (Bytes{0x5D, 0x02, 0, 0, 0, 0, 0, 0x5F}));
  EXPECT_EQ(Text(Control::Edit2), "15,00");
  EXPECT_TRUE(std::regex_match(Text(Control::Edit13), std::regex("-?[0-9]+ мв"))) << Text(Control::Edit13);
  EXPECT_EQ(Text(Control::FlagPorog1), "Превышение порога 1");
  EXPECT_EQ(Text(Control::FlagPorog2), "Превышение порога 2");
  EXPECT_EQ(Text(Control::FlagPorog3), "Нет превышения порога 3");
  EXPECT_EQ(Text(Control::FlagNastroiki), "Настройки в норме");
  EXPECT_EQ(Text(Control::Panel4), "Проверка ПО выполнена");
  EXPECT_EQ(fakes.window.series.size(), 200u);
  // After one poll the indicator has left red, which is the blink the section comment refers to.
  EXPECT_EQ(fakes.window.brush, Colour::ButtonFace);
  model.ReleasePressure();
  std::set<std::string> voltages;
  // Twenty more polls after the one above. That makes 21 in all, which is the count Label9 shows
  // below.
  for (int i = 0; i < 20; ++i) {
    Tick();
    voltages.insert(Text(Control::Edit13));
  }
  // At least two different voltage texts among twenty polls show the value is read afresh each
  // time, not frozen.
  EXPECT_GT(voltages.size(), 1u);  // the reading moves
  EXPECT_EQ(Text(Control::Label9), "21");

  // Every command: its frame on the wire and its answer in the window.
  fakes.window.TypeOver(Control::MaskEdit4, "1800");
  fakes.window.TypeOver(Control::MaskEdit3, "10");
  fakes.window.TypeOver(Control::MaskEdit2, "500");
  fakes.window.TypeOver(Control::MaskEdit1, "1900");
  Click(Control::Button6);
  // The four fields go into the write frame as little-endian 16-bit values from byte 6 on. For
  // example, 1800 = 0x0708 becomes 0x08, 0x07; 10 becomes 10, 0; 500 = 0x01F4 becomes 0xF4, 0x01;
  // and 1900 = 0x076C becomes 0x6C, 0x07.
  Bytes write{0x5D, 1, 0, 0, 0, 0, 0x08, 0x07, 10, 0, 0xF4, 0x01, 0x6C, 0x07, 0, 0, 0, 0};
  Seal(write);
  EXPECT_EQ(LastCommand(), write);
  // MaskEdit4 maps to the stored pressure setting and MaskEdit1 to threshold 3, as stored by the
  // model.
  EXPECT_EQ(model.StoredSettings().pressureSetting, 1800);
  EXPECT_EQ(model.StoredSettings().threshold3, 1900);
  // Clearing MaskEdit4 first means "1800" afterwards can only come from the read-settings answer.
  fakes.window.Field(Control::MaskEdit4).Clear();
  Click(Control::Button9);
  EXPECT_EQ(LastCommand(), (Bytes{0x5D, 0x06, 0, 0, 0, 0, 0, 0x5B}));
  EXPECT_EQ(Mask(Control::MaskEdit4), "1800");
  EXPECT_EQ(Mask(Control::MaskEdit2), "500 ");

  Click(Control::Button2);
  // This button writes fixed values rather than the fields: 0xD0, 7 is 2000, 0x64 is 100, and 2000
  // again. These match the power-up fields seen after plug-in.
  EXPECT_EQ(LastCommand(), (Bytes{0x5D, 1, 0, 0, 0, 0, 0xD0, 7, 0, 0, 0x64, 0, 0xD0, 7, 0, 0, 0, 0x38}));
  EXPECT_EQ(Mask(Control::MaskEdit2), "100 ");

  for (const auto& [button, code] : {std::pair{Control::Button7, 3}, {Control::Button5, 4}, {Control::Button4, 5}}) {
    // Edit12 is emptied before each click, so a non-empty Edit12 afterwards shows that this
    // command's own answer reached the window.
    Text(Control::Edit12).clear();
    Click(button);
    EXPECT_EQ(LastCommand(),
              (Bytes{0x5D, static_cast<std::uint8_t>(code), 0, 0, 0, 0, 0, static_cast<std::uint8_t>(0x5D ^ code)}));
    EXPECT_FALSE(Text(Control::Edit12).empty()) << ControlName(button);
  }

  Click(Control::Button1);
  // Code 0x08 gives 0x5D XOR 0x08 = 0x55 as the last byte.
  EXPECT_EQ(LastCommand(), (Bytes{0x5D, 0x08, 0, 0, 0, 0, 0, 0x55}));
  EXPECT_EQ(fakes.window.log.back(), "короткий подстр.0");

  // The version request skips one poll.
  Click(Control::Button3);
  EXPECT_EQ(LastCommand(), (Bytes{0x5D, 0x07, 0, 0, 0, 0, 0, 0x5A}));
  EXPECT_EQ(Text(Control::Panel3), "Версия ПО: 1.5    CRC32: 0x80000001");
  const std::size_t commands = model.ReceivedCommands().size();
  // The first tick after the version request sends nothing; the second sends one poll again.
  Tick();
  EXPECT_EQ(model.ReceivedCommands().size(), commands);
  Tick();
  EXPECT_EQ(model.ReceivedCommands().size(), commands + 1);

  // Pulled out: the waiting look and an empty chart.
  device.Unplug();
  form.WMDeviceChange({kDevNodesChanged, {}});
  form.WMDeviceChange({kDeviceRemoveComplete, kSensor});
  Pump();
  EXPECT_EQ(Text(Control::Label10), "Устройство не определено");
  EXPECT_FALSE(fakes.window.visible[Control::Panel2]);
  EXPECT_FALSE(fakes.window.visible[Control::GroupBox4]);
  EXPECT_EQ(fakes.window.brush, Colour::Red);
  EXPECT_TRUE(fakes.window.series.empty());
  EXPECT_FALSE(fakes.ticks.running);
  EXPECT_FALSE(device.IsOpen());
  // "Откл." is logged exactly once, although the device both vanished and produced a removal
  // notice.
  EXPECT_EQ(std::count(fakes.window.log.begin(), fakes.window.log.end(), "Откл."), 1);

  form.FormClose();
  EXPECT_FALSE(fakes.ticks.running);
}

TEST_F(TypicalRunTest, ASensorThatIsPulledOutWithoutARemovalEventClosesTheLink) {
  form.FormCreate();
  form.WMDeviceChange({kDevNodesChanged, {}});
  form.WMDeviceChange({kDeviceArrival, kSensor});
  Pump();
  // No device notice is sent here. Only the device's own report of the loss, delivered by Pump,
  // can close the link.
  device.Unplug();
  Pump();
  EXPECT_FALSE(form.ComPort1.Connected());
  EXPECT_EQ(Text(Control::Label10), "Устройство не определено");
  EXPECT_EQ(fakes.window.log.back(), "Откл.");
}

TEST_F(TypicalRunTest, ASensorThatMisbehavesIsHeardAgainOnceItRecovers) {
  form.FormCreate();
  form.WMDeviceChange({kDevNodesChanged, {}});
  form.WMDeviceChange({kDeviceArrival, kSensor});
  Pump();
  model.HoldPressure(4321);
  // Each fault runs for ten polls. Then two clean polls must show the held 4321 as "43,21".
  for (const sim::Fault fault :
       {sim::Fault::Garbage, sim::Fault::Split, sim::Fault::Coalesce, sim::Fault::BadChecksum, sim::Fault::Silent}) {
    model.SetFault(fault);
    for (int i = 0; i < 10; ++i) Tick();
    model.SetFault(sim::Fault::None);
    // Clearing Edit2 means the expected text can only come from an answer read after the fault
    // ended.
    Text(Control::Edit2).clear();
    Tick();
    Tick();
    EXPECT_EQ(Text(Control::Edit2), "43,21");
    // The receiver's buffered bytes stay within kMaxHeld however much garbage each fault produced.
    EXPECT_LE(form.Session().Receiver.Held(), FrameReader::kMaxHeld);
  }
}

}  // namespace
}  // namespace np72::testing
