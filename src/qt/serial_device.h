// ComPort1's device on Linux: a tty through QSerialPort.
#pragma once

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

#include "link/write_queue.h"
#include "platform/serial_device.h"
#include "platform/shell.h"

namespace np72::qt {

// Writes bypass QSerialPort: it keeps whatever the device does not take in a
// buffer without limit and sends it whenever the device drains again, so a
// stalled sensor would later get a burst of stale polls and commands. A
// blocking write with the port's time-out (1.8 s for a poll) is no answer
// either: the tool has one thread, and the window would freeze that long on
// every write to a stalled sensor. So the tty is written without blocking,
// through the core's WriteQueue: a few frames wait at most, each only until
// its time-out counted from the moment the form wrote it, and what the device
// has not taken by then is dropped, including what the driver still holds.
// The rest of the time the window thread is free, and input is read as it
// comes, whatever the writes do.
class QtSerialDevice final : public QObject, public SerialDevice, private WriteChannel {
  Q_OBJECT

 public:
  // An error that escapes the form's receive handling shows in the dialogs' error box.
  explicit QtSerialDevice(Dialogs& dialogs);

  void SetEvents(SerialEvents& events) override { events_ = &events; }
  bool Open(const std::string& name) override;
  void Close() override;
  void Write(const std::uint8_t* data, std::size_t size) override;
  std::size_t Read(std::uint8_t* data, std::size_t size) override;

 private:
  std::size_t Offer(std::span<const std::uint8_t> bytes) override;
  bool Draining() override;
  void Discard() override;

  void OnReadyRead();
  void OnError(QSerialPort::SerialPortError error);
  // Moves the queue on and sets when it runs next.
  void RunWrites();
  void DropWrites();

  Dialogs& dialogs_;
  QSerialPort port_;
  SerialEvents* events_ = nullptr;
  // Counts opens, so that a loss reported for an earlier open is dropped.
  unsigned generation_ = 0;
  bool goneReported_ = false;

  WriteQueue writes_;
  QElapsedTimer clock_;
  QTimer writeTimer_;
  // Wakes the queue when the tty has room again; exists while the port is open.
  std::unique_ptr<QSocketNotifier> writable_;
  bool writeFailed_ = false;
};

}  // namespace np72::qt
