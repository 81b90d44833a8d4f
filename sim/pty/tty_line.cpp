/*
 * Serves a real serial port, opened raw and non-blocking, and reopens it after each hang-up so one
 * run serves several plug-ins. The object owns one descriptor, closed on Disconnect and at
 * destruction; a failed reopen leaves it at -1, so the server calls AfterHangUp again.
 */
#include "tty_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>

namespace np72::sim {

namespace {

// Non-blocking: an answer the host does not take is dropped rather than
// freezing the sensor.
int OpenRaw(const std::string& path) {
  // O_NOCTTY keeps the port from becoming the tool's controlling terminal.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  termios mode{};
  if (fd < 0 || tcgetattr(fd, &mode) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  cfmakeraw(&mode);
  tcsetattr(fd, TCSANOW, &mode);
  return fd;
}

}  // namespace

std::optional<TtyLine> TtyLine::Open(const std::string& path) {
  const int fd = OpenRaw(path);
  if (fd < 0) return std::nullopt;
  return TtyLine(fd, path);
}

TtyLine::TtyLine(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

// The moved-from object holds -1, so its destructor closes nothing.
TtyLine::TtyLine(TtyLine&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

TtyLine::~TtyLine() {
  Disconnect();
}

void TtyLine::WaitUntilRead(int patience_ms) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
  int unsent = 0;
  // The output queue counts bytes the port has not sent yet; a failing ioctl, as on a closed
  // descriptor, ends the wait at once.
  while (ioctl(fd_, TIOCOUTQ, &unsent) == 0 && unsent > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void TtyLine::Disconnect() {
  if (fd_ >= 0) close(std::exchange(fd_, -1));
}

void TtyLine::AfterHangUp() {
  // The hung-up descriptor is closed first, so the reopen starts a fresh session.
  Disconnect();
  fd_ = OpenRaw(path_);
  // The port may be gone for a moment: no spinning meanwhile.
  if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace np72::sim
