#include "qt/instance_guard.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace np72::qt {

namespace {

// The longest name an abstract socket address holds after its leading zero.
constexpr std::size_t kLongestName = sizeof(sockaddr_un::sun_path) - 1;

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::string DesktopOf(std::string_view wayland_display, std::string_view x_display) {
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
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")) return {};
  return DesktopOf(Environment("WAYLAND_DISPLAY"), Environment("DISPLAY"));
}

std::string GuardName(const char* base, const std::string& desktop) {
  const std::string name = std::string(base) + "." + std::to_string(getuid());
  if (desktop.empty()) return name;
  // A socket path as a Wayland display can be long: its end tells desktops apart.
  const std::size_t room = kLongestName - name.size() - 1;
  return name + "." + (desktop.size() <= room ? desktop : desktop.substr(desktop.size() - room));
}

bool SocketInstanceGuard::Acquire() {
  if (socket_ >= 0) return true;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path[0] stays zero: the name lives in the abstract namespace, never on disk.
  if (name_.size() > kLongestName) return false;
  std::memcpy(address.sun_path + 1, name_.data(), name_.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name_.size());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    close(fd);
    return false;
  }
  socket_ = fd;
  return true;
}

}  // namespace np72::qt
