#include "qt/instance_guard.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace np72::qt {

namespace {

constexpr std::string_view kLockSuffix = ".lock";

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// A folder of this user that no other account may write to: nobody else can
// put a file, or a link to one, under the guard's name there.
bool OnlyMine(const std::string& folder) {
  struct stat status {};
  return !folder.empty() && folder.front() == '/' && lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  return gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string("localhost");
}

// A Wayland display may be a socket's path: its slashes cannot stand in a file name.
std::string FileNamePart(std::string_view text) {
  std::string part;
  for (const char c : text) {
    if (c == '/') {
      part += "%2F";
    } else if (c == '%') {
      part += "%25";
    } else {
      part += c;
    }
  }
  return part;
}

}  // namespace

std::string DesktopOf(std::string_view platform, std::string_view wayland_display, std::string_view x_display) {
  if (platform != "xcb" && !platform.starts_with("wayland")) return {};
  if (!wayland_display.empty()) return std::string(wayland_display);
  const std::size_t colon = x_display.rfind(':');
  if (colon == std::string_view::npos) return std::string(x_display);
  std::string_view host = x_display.substr(0, colon);
  std::string_view number = x_display.substr(colon + 1);
  if (host == "unix") host = {};
  number = number.substr(0, number.find('.'));
  return std::string(host) + ":" + std::string(number);
}

std::string CurrentDesktop() {
  return DesktopOf(QGuiApplication::platformName().toStdString(), Environment("WAYLAND_DISPLAY"),
                   Environment("DISPLAY"));
}

std::string GuardName(const char* base, const std::string& desktop) {
  const std::string name(base);
  if (desktop.empty()) return name;
  // A socket path as a Wayland display can be long: its end tells desktops apart.
  const std::string part = FileNamePart(desktop);
  const std::size_t room = NAME_MAX - kLockSuffix.size() - name.size() - 1;
  return name + "." + (part.size() <= room ? part : part.substr(part.size() - room));
}

std::string PrivateDirectory(std::string_view runtime_dir, std::string_view home) {
  if (const std::string session(runtime_dir); OnlyMine(session)) return session;
  if (const std::string login = "/run/user/" + std::to_string(geteuid()); OnlyMine(login)) return login;
  // A home folder may be shared by several hosts, each with a desktop ":0".
  std::string user_home(home);
  if (user_home.empty()) {
    const passwd* account = getpwuid(geteuid());
    if (account != nullptr && account->pw_dir != nullptr) user_home = account->pw_dir;
  }
  if (!OnlyMine(user_home)) return {};
  const std::string cache = user_home + "/.cache";
  const std::string own = cache + "/np72." + HostName();
  mkdir(cache.c_str(), 0700);
  mkdir(own.c_str(), 0700);
  return OnlyMine(cache) && OnlyMine(own) ? own : std::string();
}

bool LockFileInstanceGuard::Acquire() {
  if (file_ >= 0) return true;
  const std::string folder = PrivateDirectory(Environment("XDG_RUNTIME_DIR"), Environment("HOME"));
  if (folder.empty()) return false;
  const std::string path = folder + "/" + name_ + std::string(kLockSuffix);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  file_ = fd;
  return true;
}

}  // namespace np72::qt
