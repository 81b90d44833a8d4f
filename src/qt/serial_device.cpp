#include "qt/serial_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "app/error_box.h"

namespace np72::qt {

QtSerialDevice::QtSerialDevice(Dialogs& dialogs) : dialogs_(dialogs) {
  connect(&port_, &QSerialPort::readyRead, this, &QtSerialDevice::OnReadyRead);
  connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialDevice::OnError);
  clock_.start();
  writeTimer_.setSingleShot(true);
  // A coarse timer may fire late by a twentieth of its span: the queue drops a
  // frame on time only when it is asked on time.
  writeTimer_.setTimerType(Qt::PreciseTimer);
  connect(&writeTimer_, &QTimer::timeout, this, &QtSerialDevice::RunWrites);
}

bool QtSerialDevice::Open(const std::string& name) {
  DropWrites();
  if (port_.isOpen()) port_.close();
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
  writeFailed_ = false;
  const int fd = static_cast<int>(port_.handle());
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  writable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
  writable_->setEnabled(false);
  connect(writable_.get(), &QSocketNotifier::activated, this, &QtSerialDevice::RunWrites);
  return true;
}

void QtSerialDevice::Close() {
  ++generation_;
  DropWrites();
  if (port_.isOpen()) port_.close();
  port_.clearError();
}

void QtSerialDevice::Write(const std::uint8_t* data, std::size_t size) {
  if (!port_.isOpen() || !writable_) return;
  // A full queue means the device has stopped taking: this frame is dropped like the ones before it.
  if (writes_.Push({data, size}, clock_.elapsed())) RunWrites();
}

void QtSerialDevice::RunWrites() {
  if (!writable_) return;
  const qint64 now = clock_.elapsed();
  std::optional<std::int64_t> next = writes_.Run(*this, now);
  // A failing tty takes nothing more; waiting on it would only spin the
  // notifier, which fires on its error, until the time-outs.
  if (writeFailed_) {
    writes_.Clear();
    next.reset();
  }
  writable_->setEnabled(writes_.WantsRoom());
  if (next) {
    writeTimer_.start(static_cast<int>(std::max<std::int64_t>(*next - now, 0)));
  } else {
    writeTimer_.stop();
  }
}

void QtSerialDevice::DropWrites() {
  writes_.Clear();
  writeTimer_.stop();
  // The notifier goes before the descriptor it watches.
  writable_.reset();
}

std::size_t QtSerialDevice::Offer(std::span<const std::uint8_t> bytes) {
  for (;;) {
    const ssize_t written = ::write(static_cast<int>(port_.handle()), bytes.data(), bytes.size());
    if (written >= 0) return static_cast<std::size_t>(written);
    if (errno == EINTR) continue;
    // A pulled-out tty is reported by the failing reads.
    writeFailed_ = errno != EAGAIN && errno != EWOULDBLOCK;
    return 0;
  }
}

bool QtSerialDevice::Draining() {
  // A USB serial driver counts what it has not sent yet; a pty always says 0.
  int unsent = 0;
  return ioctl(static_cast<int>(port_.handle()), TIOCOUTQ, &unsent) == 0 && unsent > 0;
}

void QtSerialDevice::Discard() {
  tcflush(static_cast<int>(port_.handle()), TCOFLUSH);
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
  // A pulled-out tty fails every read until it is closed: only the first of
  // those errors counts. The port is closed from the loop, outside the
  // serial port's own signal.
  if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError) return;
  if (goneReported_ || !port_.isOpen()) return;
  goneReported_ = true;
  QTimer::singleShot(0, this, [this, generation = generation_] {
    if (generation == generation_ && port_.isOpen() && events_ != nullptr) {
      RunGuarded(dialogs_, [this] { events_->DeviceGone(); });
    }
  });
}

}  // namespace np72::qt
