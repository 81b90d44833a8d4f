/*
 * Opens the sensor's tty for np72ctl and moves bytes through it within given times. Open takes the
 * port lock first, then SetUp opens the device, marks it exclusive and sets it raw at 9600 8N1; a
 * lock taken but followed by a failed set-up is released again. Write and Read loop on nonblocking
 * calls and poll against a deadline counted from MonotonicNowMs, and Read also polls the stop
 * descriptor so that a stop request ends a pending wait. Close takes the exclusive mark off,
 * closes within kClosePatienceMs and only then drops the lock.
 */
#include "linux/tty_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "linux/bounded_close.h"
#include "linux/clocks.h"
#include "linux/port_holder.h"
#include "linux/stop_signals.h"

namespace np72::linux_host {

namespace {

// Milliseconds left before the deadline, clamped at 0 so that poll returns at once once time is up
// rather than getting a negative time, which poll takes as waiting without end.
int Remaining(std::int64_t deadline) {
  return static_cast<int>(std::max<std::int64_t>(deadline - MonotonicNowMs(), 0));
}

PortOpenResult Failed(PortOpenFailure failure, std::string reason, std::string holder = {}) {
  return PortOpenResult{failure, std::move(reason), std::move(holder)};
}

// Sorts an errno from stat or open into the caller's failure kinds: a missing or absent device is
// NoSuchPort, EBUSY is HeldByOther, anything unlisted is Other.
PortOpenFailure FailureOfOpen(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR: return PortOpenFailure::NoSuchPort;
    case EACCES:
    case EPERM: return PortOpenFailure::AccessDenied;
    case EBUSY: return PortOpenFailure::HeldByOther;
    default: return PortOpenFailure::Other;
  }
}

// VMIN and VTIME at 0 make read return at once with whatever is pending, so every wait is left to
// poll and its deadline.
bool Configure(int fd) {
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return false;
  cfmakeraw(&mode);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  mode.c_cflag |= CS8 | CLOCAL | CREAD;
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  if (cfsetispeed(&mode, B9600) != 0 || cfsetospeed(&mode, B9600) != 0) return false;
  return tcsetattr(fd, TCSANOW, &mode) == 0;
}

}  // namespace

PortOpenResult TtyPort::Open(const std::string& port) {
  Close();
  struct stat status {};
  // A port that does not exist is reported as NoSuchPort here, before any lock file is made for
  // its name.
  if (stat(port.c_str(), &status) != 0) return Failed(FailureOfOpen(errno), std::strerror(errno));
  const PortLock::Taken lock = lock_.Take(port);
  if (!lock.taken) {
    if (!lock.holder.empty()) {
      // The holder comes from the lock file; the reason names that lock's path so the user can
      // find it.
      return Failed(PortOpenFailure::HeldByOther, "its lock is " + LockPathOf(port), lock.holder);
    }
    return Failed(PortOpenFailure::Other, lock.reason);
  }
  PortOpenResult result = SetUp(port);
  // The lock is given up when the device cannot be used, so a failed Open leaves no lock file
  // behind.
  if (result.failure != PortOpenFailure::None) lock_.Release();
  return result;
}

PortOpenResult TtyPort::SetUp(const std::string& port) {
  const int fd = open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    const PortOpenFailure failure = FailureOfOpen(error);
    // EBUSY means another opener; /proc is searched for it so the result can name the holder.
    return Failed(failure, std::strerror(error), failure == PortOpenFailure::HeldByOther ? ProcessHolding(port) : "");
  }
  if (!isatty(fd)) {
    close(fd);
    return Failed(PortOpenFailure::Other, "not a serial port");
  }
  // No other opening of the tty (without root) from here on.
  ioctl(fd, TIOCEXCL);
  if (!Configure(fd)) {
    const int error = errno;
    // The exclusive mark is taken off before closing, for the same reason as in Close.
    ioctl(fd, TIOCNXCL);
    close(fd);
    return Failed(PortOpenFailure::Other, std::string("cannot set the port up: ") + std::strerror(error));
  }
  // A pty has no modem lines and refuses this; a real tty holds them inactive.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIC, &lines);
  // Whatever arrived before the opening answers no command of this run.
  tcflush(fd, TCIFLUSH);
  fd_ = fd;
  return {};
}

void TtyPort::Close() {
  if (fd_ < 0) return;
  // The exclusive mark outlives this descriptor while others (the simulator
  // on a pty) keep the tty open: taken off, so the next program may open it.
  ioctl(fd_, TIOCNXCL);
  CloseWithin(fd_, kClosePatienceMs);
  fd_ = -1;
  lock_.Release();
}

bool TtyPort::Write(std::span<const std::uint8_t> bytes, int timeout_ms) {
  if (fd_ < 0) return false;
  const std::int64_t deadline = MonotonicNowMs() + timeout_ms;
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
      continue;
    }
    // Zero written, EAGAIN or EINTR fall through to wait for room; with 0 ms left the write fails
    // with bytes still unsent.
    if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd room{fd_, POLLOUT, 0};
    const int remaining = Remaining(deadline);
    if (remaining == 0) return false;
    if (poll(&room, 1, remaining) < 0 && errno != EINTR) return false;
    if ((room.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
  }
  return true;
}

std::ptrdiff_t TtyPort::Read(std::span<std::uint8_t> into, int timeout_ms) {
  if (fd_ < 0) return -1;
  const std::int64_t deadline = MonotonicNowMs() + timeout_ms;
  while (!StopRequested()) {
    pollfd watched[2] = {{fd_, POLLIN, 0}, {StopDescriptor(), POLLIN, 0}};
    // Before InstallStopSignals the stop descriptor is -1, so only the port is polled then.
    const int ready = poll(watched, StopDescriptor() >= 0 ? 2 : 1, Remaining(deadline));
    if (ready < 0 && errno != EINTR) return -1;
    if (ready == 0) return 0;
    if ((watched[0].revents & POLLIN) != 0) {
      const ssize_t count = read(fd_, into.data(), into.size());
      if (count > 0) return count;
      if (count < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      return -1;  // end of file or an error: the device is gone
    }
    if ((watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return -1;
    // A wake-up by the stop pipe or by an interrupted poll lands here; the loop re-checks the stop
    // flag and ends with 0 once the deadline has passed.
    if (Remaining(deadline) == 0) return 0;
  }
  return 0;
}

}  // namespace np72::linux_host
