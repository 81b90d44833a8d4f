#include "linux/port_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "linux/port_holder.h"

namespace np72::linux_host {

namespace {

// The serial port library's lock directories, in its order.
constexpr std::array<const char*, 8> kLockDirectories{"/var/lock", "/etc/locks", "/var/spool/locks",  "/var/spool/uucp",
                                                      "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock"};
// A lock that names no holder (its holder may be writing it just now) is
// stale only once it is this old, as the window's library judges it.
constexpr std::time_t kUnnamedStaleSeconds = 30;
// A lock that keeps changing under us (others taking and dropping it) is
// reported as held after this many tries.
constexpr int kTries = 3;
constexpr useconds_t kNamingPauseUs = 20'000;

std::string FirstLine(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The program a process runs, by its executable's file name, as the library
// compares it with the lock's second line; empty when /proc does not tell.
std::string ExecutableName(long pid) {
  std::array<char, 4096> target{};
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  const ssize_t length = readlink(link.c_str(), target.data(), target.size() - 1);
  if (length <= 0) return {};
  std::string name = BaseName(std::string(target.data(), static_cast<std::size_t>(length)));
  constexpr std::string_view kDeleted = " (deleted)";
  if (name.ends_with(kDeleted)) name.resize(name.size() - kDeleted.size());
  return name;
}

std::string Contents() {
  std::array<char, 256> host{};
  gethostname(host.data(), host.size() - 1);
  std::ostringstream text;
  text << getpid() << '\n'
       << ExecutableName(getpid()) << '\n'
       << host.data() << '\n'
       << FirstLine("/etc/machine-id") << '\n'
       << FirstLine("/proc/sys/kernel/random/boot_id") << '\n';
  return text.str();
}

struct LockInfo {
  long pid = 0;
  std::string name;
};

std::optional<LockInfo> ReadInfo(const std::string& path) {
  std::ifstream file(path);
  LockInfo info;
  std::string pid_line;
  if (!std::getline(file, pid_line)) return std::nullopt;
  try {
    std::size_t used = 0;
    info.pid = std::stol(pid_line, &used);
    if (used != pid_line.size() || info.pid <= 0) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::getline(file, info.name);
  return info;
}

bool Alive(long pid) {
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool OlderThan(int fd, std::time_t seconds) {
  struct stat status {};
  return fstat(fd, &status) == 0 && std::time(nullptr) - status.st_mtime > seconds;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

std::string Reason(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}

std::string KernelNodeOf(const std::string& port) {
  struct stat status {};
  if (stat(port.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return port;
  std::ifstream uevent("/sys/dev/char/" + std::to_string(major(status.st_rdev)) + ":" +
                       std::to_string(minor(status.st_rdev)) + "/uevent");
  constexpr std::string_view kName = "DEVNAME=";
  for (std::string line; std::getline(uevent, line);) {
    if (line.starts_with(kName)) return "/dev/" + line.substr(kName.size());
  }
  return port;
}

}  // namespace

std::string LockPathOf(const std::string& port) {
  const std::string node = KernelNodeOf(port);
  std::string name = node.starts_with("/dev/") ? node.substr(5) : node;
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  for (const char* directory : kLockDirectories) {
    const std::string path = std::string(directory) + "/LCK.." + name;
    if (access(directory, R_OK) != 0) continue;
    if (access(path.c_str(), F_OK) == 0 || access(directory, W_OK) == 0) return path;
  }
  return {};
}

PortLock::Taken PortLock::Take(const std::string& port) {
  Release();
  Taken result;
  const std::string path = LockPathOf(port);
  if (path.empty()) {
    result.reason = "no lock directory (/var/lock, /run/lock, /tmp ...) is writable";
    return result;
  }
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // The flock tells everyone that reads the lock that its holder lives.
      flock(fd, LOCK_EX | LOCK_NB);
      if (!WriteAll(fd, Contents())) {
        result.reason = Reason("cannot write the lock", path, errno);
        close(fd);
        unlink(path.c_str());
        return result;
      }
      fd_ = fd;
      path_ = path;
      result.taken = true;
      return result;
    }
    if (errno != EEXIST) {
      result.reason = Reason("cannot make the lock", path, errno);
      return result;
    }
    const int existing = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (existing < 0) {
      if (errno == ENOENT) continue;  // released meanwhile
      result.reason = Reason("cannot read the lock", path, errno);
      return result;
    }
    const std::optional<LockInfo> info = ReadInfo(path);
    const bool flocked = flock(existing, LOCK_EX | LOCK_NB) != 0;
    const bool held = flocked || (info && Alive(info->pid) && ExecutableName(info->pid) == BaseName(info->name)) ||
                      (!info && !OlderThan(existing, kUnnamedStaleSeconds));
    if (held) {
      close(existing);
      if (attempt + 1 < kTries && !info) {  // its holder may be writing it just now
        usleep(kNamingPauseUs);
        continue;
      }
      result.holder = info ? HolderOf(info->pid, BaseName(info->name)) : "a program that left no name in " + path;
      return result;
    }
    // Stale: its holder is gone. Removed while flocked, so that no one
    // removes a lock that another process has just made anew.
    const bool removed = unlink(path.c_str()) == 0 || errno == ENOENT;
    const int error = errno;
    close(existing);
    if (!removed) {
      result.reason = Reason("cannot remove the stale lock", path, error);
      return result;
    }
  }
  result.holder = "another program (" + path + " keeps changing)";
  return result;
}

void PortLock::Release() {
  if (fd_ < 0) return;
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace np72::linux_host
