// ComPort1's device on Linux: a tty that QSerialPort opens and reads.
#pragma once

#include <QSerialPort>

#include "platform/serial_device.h"
#include "platform/shell.h"

namespace np72::qt {

// Writes bypass QSerialPort: it keeps whatever the device does not take in a
// buffer without limit and sends it whenever the device drains again, so a
// stalled sensor would later get a burst of stale polls and commands. The
// core's write driver decides what goes when; this device only hands bytes to
// the tty without blocking and tells whether the driver still holds some.
// Which failures mean the sensor is gone is the core's rule (link/device_gone.h).
class QtSerialDevice final : public QObject, public SerialDevice {
  Q_OBJECT

 public:
  // An error that escapes the form's receive handling shows in the dialogs' error box.
  explicit QtSerialDevice(Dialogs& dialogs);

  void SetEvents(SerialEvents& events) override { events_ = &events; }
  bool Open(const std::string& name) override;
  // Returns within a second even when the driver holds frames for a sensor
  // that takes no bytes (see linux/wait_limit.h).
  void Close() override;
  std::size_t Offer(std::span<const std::uint8_t> bytes) override;
  bool Holding() override;
  void TakeBack() override;
  std::size_t Read(std::uint8_t* data, std::size_t size) override;

 private:
  void OnReadyRead();
  void OnError(QSerialPort::SerialPortError error);
  // Tells the form once, from the event loop, that the device went away.
  void ReportGone();
  int Descriptor() const { return static_cast<int>(port_.handle()); }

  Dialogs& dialogs_;
  QSerialPort port_;
  SerialEvents* events_ = nullptr;
  // Counts opens, so that a loss reported for an earlier open is dropped.
  unsigned generation_ = 0;
  bool goneReported_ = false;
};

}  // namespace np72::qt
