// A sensor that stops taking bytes: its port's output stops as after an
// XOFF, through a second handle of the pty (Wine does not make the port
// exclusive), and every write to it waits until it times out.
#pragma once

#include <windows.h>

namespace np72::testing_stall {

class StalledSensor {
 public:
  // `port` as CreateFileW takes it, e.g. L"\\\\.\\COM5"; stalled while this lives.
  explicit StalledSensor(const wchar_t* port)
      : port_(CreateFileW(port, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr)) {
    stalled_ = port_ != INVALID_HANDLE_VALUE && EscapeCommFunction(port_, SETXOFF) != FALSE;
  }
  ~StalledSensor() {
    EscapeCommFunction(port_, SETXON);
    CloseHandle(port_);
  }
  StalledSensor(const StalledSensor&) = delete;
  StalledSensor& operator=(const StalledSensor&) = delete;

  bool Stalled() const { return stalled_; }

 private:
  HANDLE port_;
  bool stalled_ = false;
};

}  // namespace np72::testing_stall
