/*
 * Finds which other process has a character device open by scanning each /proc/<pid>/fd entry, and
 * names it by its comm text.
 */
#include "linux/port_holder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace np72::linux_host {

namespace {

std::string ProcessName(long pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

}  // namespace

std::string HolderOf(long pid, const std::string& fallback_name) {
  std::string name = ProcessName(pid);
  // The kernel keeps 15 characters of a name: the longer one it was cut from wins.
  if (name.empty() || fallback_name.starts_with(name)) name = fallback_name;
  if (name.empty()) return "pid " + std::to_string(pid);
  return name + ", pid " + std::to_string(pid);
}

std::string ProcessHolding(const std::string& device) {
  struct stat wanted {};
  // A failed stat, or a path that is no character device, gives an empty text.
  if (stat(device.c_str(), &wanted) != 0 || !S_ISCHR(wanted.st_mode)) return {};
  namespace fs = std::filesystem;
  std::error_code error;
  for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
    const std::string pid_text = process.path().filename();
    // Only all-digit entries of /proc are processes; entries such as self are skipped.
    if (pid_text.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::stol(pid_text);
    if (pid == getpid()) continue;
    std::error_code unreadable;  // another user's process
    // stat follows each fd link, so the open file's device number can be compared with the wanted
    // node's st_rdev.
    for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", unreadable)) {
      struct stat open_file {};
      if (stat(fd.path().c_str(), &open_file) == 0 && S_ISCHR(open_file.st_mode) &&
          open_file.st_rdev == wanted.st_rdev) {
        // With an empty fallback, the holder is named by its comm text, or by its pid alone when
        // that is unreadable.
        return HolderOf(pid, {});
      }
    }
  }
  return {};
}

}  // namespace np72::linux_host
