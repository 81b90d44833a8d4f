/*
 * Opens a pseudo-terminal pair whose slave, raw at 9600 baud, plays the sensor's serial port for
 * the host, while the server reads and writes the master. The object owns both descriptors:
 * Disconnect closes only the master, and the slave stays open until destruction. WaitUntilRead
 * watches the slave's unread input to tell when the host has drained an answer. Clog writes filler
 * into the slave non-blocking, filling the way from host to sensor.
 */
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace np72::sim {

std::optional<PseudoTerminal> PseudoTerminal::Open() {
  // O_NOCTTY keeps the pseudo-terminal from becoming the tool's controlling terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return std::nullopt;
  const char* name = nullptr;
  // If granting or unlocking fails, name stays null and the slave is never opened, which leads
  // into the failure path below.
  if (grantpt(master) == 0 && unlockpt(master) == 0) name = ptsname(master);
  const int slave = name != nullptr ? open(name, O_RDWR | O_NOCTTY) : -1;
  termios mode{};
  // Each descriptor opened so far is closed before returning nothing.
  if (slave < 0 || tcgetattr(slave, &mode) != 0) {
    if (slave >= 0) close(slave);
    close(master);
    return std::nullopt;
  }
  // Raw mode hands the host's bytes on unchanged, with no echo and no line editing.
  cfmakeraw(&mode);
  cfsetspeed(&mode, B9600);
  tcsetattr(slave, TCSANOW, &mode);
  return PseudoTerminal(master, slave, name);
}

PseudoTerminal::PseudoTerminal(int master, int slave, std::string slave_path)
    : master_(master), slave_(slave), slave_path_(std::move(slave_path)) {}

// The moved-from object holds -1 in both descriptors, so its destructor closes nothing.
PseudoTerminal::PseudoTerminal(PseudoTerminal&& other) noexcept
    : master_(std::exchange(other.master_, -1)),
      slave_(std::exchange(other.slave_, -1)),
      slave_path_(std::move(other.slave_path_)) {}

PseudoTerminal::~PseudoTerminal() {
  Disconnect();
  if (slave_ >= 0) close(slave_);
}

void PseudoTerminal::WaitUntilRead(int patience_ms) const {
  constexpr auto kStep = std::chrono::milliseconds(2);
  constexpr auto kArrival = std::chrono::milliseconds(100);
  // Bytes waiting in the slave's input are ones written to the master that the host has not read;
  // a failing ioctl counts as none, which ends the second loop.
  const auto unread = [this] {
    int count = 0;
    return ioctl(slave_, FIONREAD, &count) == 0 ? count : 0;
  };
  // Written bytes reach the slave's queue a little later, not at once.
  const auto start = std::chrono::steady_clock::now();
  while (unread() == 0 && std::chrono::steady_clock::now() - start < kArrival) {
    std::this_thread::sleep_for(kStep);
  }
  // The deadline counts from the start, so the arrival wait uses up part of the patience: with
  // 1000 ms and bytes seen after 6 ms, at most 994 ms remain.
  const auto deadline = start + std::chrono::milliseconds(patience_ms);
  while (unread() != 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kStep);
  }
}

std::size_t PseudoTerminal::Clog() {
  const int flags = fcntl(slave_, F_GETFL);
  // Non-blocking, a full queue makes write return instead of blocking; the old flags come back
  // afterwards.
  fcntl(slave_, F_SETFL, flags | O_NONBLOCK);
  const auto fill = [this] {
    std::size_t written = 0;
    // Large pieces first, then single bytes, until not even one byte fits.
    for (const std::size_t piece : {std::size_t{4096}, std::size_t{1}}) {
      const std::vector<unsigned char> filler(piece, 0xFF);
      for (;;) {
        const ssize_t count = write(slave_, filler.data(), filler.size());
        // A signal retries the same piece; zero or any other error ends that piece size.
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        written += static_cast<std::size_t>(count);
      }
    }
    return written;
  };
  // The kernel moves bytes on to the master's own buffer a little later,
  // which makes room again: fill until a pause frees none.
  std::size_t total = fill();
  // Example: a first fill of 4000 bytes, then 1000 after a pause, then 0 gives a total of 5000; a
  // first fill of 0 skips the pauses.
  for (std::size_t more = total; more > 0; total += more) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    more = fill();
  }
  fcntl(slave_, F_SETFL, flags);
  return total;
}

void PseudoTerminal::Disconnect() {
  // The exchange leaves -1 behind, so a later call or the destructor closes nothing twice.
  if (master_ >= 0) close(std::exchange(master_, -1));
}

void PseudoTerminal::AfterHangUp() {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace np72::sim
