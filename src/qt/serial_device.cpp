#include "qt/serial_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QTimer>
#include <cerrno>

#include "app/error_box.h"
#include "link/device_gone.h"
#include "linux/wait_limit.h"

namespace np72::qt {

namespace {

// How long closing may wait for the driver to send what it holds: a sensor
// that takes bytes gets the last frame, a stalled one holds the window no longer.
constexpr int kCloseWaitMs = 200;

}  // namespace

QtSerialDevice::QtSerialDevice(Dialogs& dialogs) : dialogs_(dialogs) {
  connect(&port_, &QSerialPort::readyRead, this, &QtSerialDevice::OnReadyRead);
  connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialDevice::OnError);
}

bool QtSerialDevice::Open(const std::string& name) {
  if (port_.isOpen()) Close();
  port_.setPortName(QString::fromStdString(name));
  port_.setBaudRate(QSerialPort::Baud9600);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  ++generation_;
  goneReported_ = false;
  if (!port_.open(QIODevice::ReadWrite)) return false;
  // A pty has no modem lines and refuses both with UnsupportedOperationError;
  // a real tty holds them inactive.
  port_.setDataTerminalReady(false);
  port_.setRequestToSend(false);
  port_.clearError();
  // Writes never wait on the window thread.
  fcntl(Descriptor(), F_SETFL, fcntl(Descriptor(), F_GETFL) | O_NONBLOCK);
  return true;
}

void QtSerialDevice::Close() {
  ++generation_;
  if (port_.isOpen()) {
    const linux_host::WaitLimit limit(kCloseWaitMs);
    port_.close();
  }
  port_.clearError();
}

std::size_t QtSerialDevice::Offer(std::span<const std::uint8_t> bytes) {
  if (!port_.isOpen()) return 0;
  for (;;) {
    const ssize_t written = ::write(Descriptor(), bytes.data(), bytes.size());
    if (written >= 0) return static_cast<std::size_t>(written);
    if (errno == EINTR) continue;
    if (ErrnoMeansDeviceGone(PortCall::Transfer, errno)) ReportGone();
    return 0;
  }
}

bool QtSerialDevice::Holding() {
  // cdc-acm counts each write buffer still pending as 10240, whatever it
  // holds; a pty always says 0: what it took, its far end has.
  int unsent = 0;
  return port_.isOpen() && ioctl(Descriptor(), TIOCOUTQ, &unsent) == 0 && unsent > 0;
}

void QtSerialDevice::TakeBack() {
  // A pty gives back what its far end has not read; cdc-acm gives back nothing.
  if (port_.isOpen()) tcflush(Descriptor(), TCOFLUSH);
}

std::size_t QtSerialDevice::Read(std::uint8_t* data, std::size_t size) {
  if (!port_.isOpen()) return 0;
  const qint64 got = port_.read(reinterpret_cast<char*>(data), static_cast<qint64>(size));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void QtSerialDevice::OnReadyRead() {
  const qint64 pending = port_.bytesAvailable();
  if (events_ != nullptr && pending > 0) RunGuarded(dialogs_, [&] { events_->Received(static_cast<int>(pending)); });
}

void QtSerialDevice::OnError(QSerialPort::SerialPortError error) {
  // QSerialPort names no errno, and a pulled-out tty's read returns 0 with
  // none: the port's status, asked at once, says what the failed read meant.
  if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError) return;
  if (!port_.isOpen()) return;
  int queued = 0;
  if (ioctl(Descriptor(), TIOCINQ, &queued) != 0 && ErrnoMeansDeviceGone(PortCall::Status, errno)) ReportGone();
}

void QtSerialDevice::ReportGone() {
  // A pulled-out tty fails every call until it is closed: only the first
  // failure counts. The port is closed from the loop, outside the serial
  // port's own signal and the write driver's run.
  if (goneReported_) return;
  goneReported_ = true;
  QTimer::singleShot(0, this, [this, generation = generation_] {
    if (generation == generation_ && port_.isOpen() && events_ != nullptr) {
      RunGuarded(dialogs_, [this] { events_->DeviceGone(); });
    }
  });
}

}  // namespace np72::qt
