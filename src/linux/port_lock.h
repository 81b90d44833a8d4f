// The lock file through which programs on Linux keep a serial port each to
// themselves: /run/lock/LCK..ttyACM0, the way the window's serial port library
// (QSerialPort, with QLockFile) takes it. Its first line is the holder's pid,
// its second the holder's program name; the holder keeps an flock on it for
// as long as it has the port, so a lock whose holder died is known as stale
// and taken over.
#pragma once

#include <optional>
#include <string>

namespace np72::linux_host {

// Where the lock of a port lives: the first of the lock directories that is
// readable and either writable or already holds the lock; the port's path
// without "/dev/", with '/' as '_', after "LCK..". A port has several names
// (/dev/serial/by-id/..., a station's own link): the path is the kernel's
// name for the device where the kernel names it (/dev/ttyACM0), the name
// udev gives the window too; else (a pty) the name given. Empty when no
// directory serves.
std::string LockPathOf(const std::string& port);

class PortLock {
 public:
  struct Taken {
    bool taken = false;
    // Why not: another process holds it (holder set), or the lock file
    // cannot be made (reason set).
    std::string holder;
    std::string reason;
  };

  PortLock() = default;
  ~PortLock() { Release(); }
  PortLock(const PortLock&) = delete;
  PortLock& operator=(const PortLock&) = delete;

  // Takes the lock of `port` for this process; a stale lock is replaced.
  Taken Take(const std::string& port);
  // Removes the lock file and drops the flock; nothing when none is held.
  void Release();

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace np72::linux_host
