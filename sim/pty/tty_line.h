// A serial port of the sensor's own, such as a USB gadget's /dev/ttyGS0.
#pragma once

#include <optional>
#include <string>

#include "sensor_line.h"

namespace np72::sim {

class TtyLine final : public SensorLine {
 public:
  // The port opened in raw mode, or nothing (errno tells why).
  static std::optional<TtyLine> Open(const std::string& path);

  TtyLine(TtyLine&& other) noexcept;
  TtyLine& operator=(TtyLine&&) = delete;
  ~TtyLine();

  int Fd() const override { return fd_; }
  // Waits until the port has sent everything written to it, at most `patience_ms`.
  void WaitUntilRead(int patience_ms) const override;
  // Nothing: this end cannot fill the way from the host. Not reading is the
  // whole stall here; whoever holds the host's end may fill it from there.
  std::size_t Clog() override { return 0; }
  void Disconnect() override;
  // A gadget's port hangs up when the host pulls it out: it is opened anew,
  // to serve the next plug-in; an open that fails is tried again next time.
  void AfterHangUp() override;

 private:
  TtyLine(int fd, std::string path);

  int fd_;
  std::string path_;
};

}  // namespace np72::sim
