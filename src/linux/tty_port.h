// The sensor's tty for np72ctl: 9600 baud 8N1, raw, no flow control, DTR and
// RTS inactive, locked against the window and other tools the way the window
// locks it (port_lock.h), and held exclusively. Every wait is poll() bounded by
// the time it is given; a stop request (stop_signals.h) ends a pending read.
#pragma once

#include <string>

#include "linux/port_lock.h"
#include "platform/ctl_host.h"

namespace np72::linux_host {

// How long Close lets the driver hold on to bytes the device has not taken.
inline constexpr int kClosePatienceMs = 500;

class TtyPort final : public CtlPort {
 public:
  TtyPort() = default;
  ~TtyPort() { Close(); }
  TtyPort(const TtyPort&) = delete;
  TtyPort& operator=(const TtyPort&) = delete;

  PortOpenResult Open(const std::string& port) override;
  // Within kClosePatienceMs however long the driver would wait (bounded_close.h).
  void Close() override;
  bool Write(std::span<const std::uint8_t> bytes, int timeout_ms) override;
  std::ptrdiff_t Read(std::span<std::uint8_t> into, int timeout_ms) override;

 private:
  PortOpenResult SetUp(const std::string& port);

  int fd_ = -1;
  PortLock lock_;
};

}  // namespace np72::linux_host
