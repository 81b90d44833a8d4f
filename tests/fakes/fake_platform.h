// Stand-ins for the host's facilities, each recording what it was asked.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "recording_window.h"

namespace np72::testing {

using Bytes = std::vector<std::uint8_t>;

// A serial device whose input the test feeds and whose output it reads. Its
// driver takes `room` more bytes, and says it holds some while `holding` is set.
class FakeSerialDevice final : public SerialDevice {
 public:
  void SetEvents(SerialEvents& sink) override { events = &sink; }
  bool Open(const std::string& name) override;
  void Close() override;
  std::size_t Offer(std::span<const std::uint8_t> bytes) override;
  bool Holding() override { return holding; }
  void TakeBack() override { ++takeBacks; }
  std::size_t Read(std::uint8_t* data, std::size_t size) override;

  // Bytes arrive: they are pending, and the receive event reports the count.
  void Arrive(const Bytes& bytes);

  SerialEvents* events = nullptr;
  bool openSucceeds = true;
  bool open = false;
  std::vector<std::string> opened;  // names of every Open attempt
  int closes = 0;
  std::function<void()> onClose;  // runs inside Close, e.g. to deliver a last event
  std::vector<Bytes> written;     // one entry per Offer that the driver took bytes of
  std::size_t room = SIZE_MAX;
  bool holding = false;
  int takeBacks = 0;
  std::deque<std::uint8_t> pending;
  std::vector<std::string>* journal = nullptr;  // "Write" and the command code
};

class FakeTicks final : public TickSource {
 public:
  void Start(int interval_ms) override {
    if (journal) journal->push_back("Timer1 start");
    running = true;
    interval = interval_ms;
    ++starts;
  }
  void Stop() override {
    running = false;
    ++stops;
  }
  bool running = false;
  int interval = 0;
  int starts = 0;
  int stops = 0;
  std::vector<std::string>* journal = nullptr;
};

class FakeClock final : public Clock {
 public:
  std::int64_t NowMs() override { return now; }
  std::int64_t now = 0;
};

class FakeLookup final : public PortLookup {
 public:
  std::string PortName(const std::string& interface_name) override;
  std::map<std::string, std::string> ports;  // interface name -> port name
  bool wrongType = false;
  std::vector<std::string> asked;
};

class FakeLocale final : public Locale {
 public:
  std::string DecimalSeparator() const override { return separator; }
  std::string separator = ",";
};

class FakeGuard final : public InstanceGuard {
 public:
  bool Acquire() override { return free; }
  bool free = true;
};

class FakeNotifications final : public DeviceNotifications {
 public:
  void Subscribe(WindowHandle window) override {
    if (journal) journal->push_back("Subscribe");
    subscribed.push_back(window);
  }
  std::vector<std::string> PresentInterfaces() override { return present; }
  std::vector<WindowHandle> subscribed;
  std::vector<std::string> present;
  std::vector<std::string>* journal = nullptr;
};

class FakeDialogs final : public Dialogs {
 public:
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void ShowError(std::string_view text) override { errors.emplace_back(text); }
  std::vector<std::string> messages;
  std::vector<std::string> errors;
};

class FakeApplication final : public Application {
 public:
  void Terminate() override { ++terminations; }
  int terminations = 0;
};

// All of them, ready to hand to TForm1.
struct FakePlatform {
  RecordingWindow window;
  FakeSerialDevice serial;
  FakeTicks ticks;
  FakeLookup lookup;
  FakeLocale locale;
  FakeGuard guard;
  FakeNotifications notifications;
  FakeDialogs dialogs;
  FakeApplication application;
  FakeClock clock;
  FakeTicks writeTimer;

  Platform Get() {
    return {window, serial, ticks, lookup, locale, guard, notifications, dialogs, application, clock, writeTimer};
  }

  // From now on, every fake's calls in one list, in the order they came.
  void JournalInto(std::vector<std::string>& journal) {
    window.journal = serial.journal = ticks.journal = notifications.journal = &journal;
  }
};

}  // namespace np72::testing
