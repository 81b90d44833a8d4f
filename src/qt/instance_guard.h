// The "Kestrion" guard: an abstract-namespace Unix socket bound under a name
// of the user's desktop, held until the process ends.
#pragma once

#include <string>
#include <string_view>

#include "platform/instance_guard.h"

namespace np72::qt {

// The desktop that a window goes to, from the session's Wayland socket name
// and X display name: the Wayland socket where there is one (an X client of
// a Wayland session reaches the same compositor through XWayland), else the
// X display without its screen number and without the "unix" host, which
// all name the same server. Empty without either.
std::string DesktopOf(std::string_view wayland_display, std::string_view x_display);

// The desktop of this process's windows; empty where Qt draws on no display
// (offscreen, a framebuffer).
std::string CurrentDesktop();

// "<base>.<uid>.<desktop>": one instance on each desktop, however the tool
// was started there (a launcher's environment may lack the login session's
// variables, never the display); "<base>.<uid>" without a desktop.
std::string GuardName(const char* base, const std::string& desktop = {});

class SocketInstanceGuard final : public InstanceGuard {
 public:
  explicit SocketInstanceGuard(std::string name) : name_(std::move(name)) {}
  SocketInstanceGuard(const SocketInstanceGuard&) = delete;
  SocketInstanceGuard& operator=(const SocketInstanceGuard&) = delete;

  // Binding never waits: the first bind of the name wins, at once. The
  // kernel drops the name with the process, however it ends, so the socket
  // is deliberately never closed.
  bool Acquire() override;

 private:
  std::string name_;
  int socket_ = -1;
};

}  // namespace np72::qt
