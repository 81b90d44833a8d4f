// ComPort1: the serial port component over the host's serial device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "link/write_driver.h"
#include "platform/clock.h"
#include "platform/serial_device.h"
#include "platform/tick_source.h"
#include "protocol/byte_source.h"

namespace np72 {

// The form's port events.
class ComPortEvents {
 public:
  virtual void ComPort1AfterOpen() = 0;
  virtual void ComPort1AfterClose() = 0;
  virtual void ComPort1RxChar(int count) = 0;
  virtual void ComPort1DeviceGone() = 0;
  // The sensor did not take `count` of the operator's commands in time.
  virtual void ComPort1CommandNotTaken(int count) = 0;

 protected:
  ~ComPortEvents() = default;
};

// Keeps the component's contract in one place for every host: after-open runs
// inside Open, after-close inside Close, and no event of the device reaches
// the form while the port is not connected. Writes go through the core's one
// write driver, whose timer is `write_timer`.
class ComPort final : public SerialEvents, public ByteSource {
 public:
  ComPort(SerialDevice& device, Clock& clock, TickSource& write_timer, ComPortEvents& events);
  ComPort(const ComPort&) = delete;
  ComPort& operator=(const ComPort&) = delete;

  const std::string& Port() const { return port_; }
  void SetPort(std::string name) { port_ = std::move(name); }
  bool Connected() const { return connected_; }

  // Nothing when connected already. Otherwise opens the device named by
  // Port and runs after-open; false, with nothing run, when it failed.
  bool Open();
  // Nothing when not connected. Otherwise drops the frames not yet handed
  // over, releases the device, then runs after-close.
  void Close();
  // Both move nothing while the port is not connected. A write never waits:
  // the frame goes when the write queue's rules let it (link/write_queue.h).
  void Write(std::span<const std::uint8_t> bytes, FrameKind kind);
  std::size_t Read(std::span<std::uint8_t> into) override;
  // A tick of the write timer.
  void RunWrites();

  void Received(int count) override;
  void DeviceGone() override;

 private:
  SerialDevice& device_;
  ComPortEvents& events_;
  WriteDriver writes_;
  std::string port_ = "COM1";
  bool connected_ = false;
};

}  // namespace np72
