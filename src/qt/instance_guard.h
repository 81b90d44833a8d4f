// The "Kestrion" guard: a lock on a file of the user's desktop, in a folder
// where only the user can create files, held until the process ends.
#pragma once

#include <string>
#include <string_view>

#include "platform/instance_guard.h"

namespace np72::qt {

// The desktop that a window of Qt's `platform` plugin goes to, from the
// session's Wayland socket name and X display name: the Wayland socket where
// there is one (an X client of a Wayland session reaches the same compositor
// through XWayland), else the X display without its screen number and
// without the "unix" host, which all name the same server. The same for the
// X plugin and every Wayland one ("wayland", "wayland-egl", ...); empty
// where Qt draws on no display (offscreen, a framebuffer) or without either
// name.
std::string DesktopOf(std::string_view platform, std::string_view wayland_display, std::string_view x_display);

// The desktop of this process's windows.
std::string CurrentDesktop();

// "<base>.<desktop>": one instance on each desktop, however the tool was
// started there (a launcher's environment may lack the login session's
// variables, never the display); "<base>" without a desktop. Usable as a
// file name.
std::string GuardName(const char* base, const std::string& desktop = {});

// A folder that only this user can create files in, for the guard's file:
// the session's runtime folder (`runtime_dir`, from XDG_RUNTIME_DIR), else
// the login manager's one for this user, else a folder of this host in the
// user's cache under `home`. A folder that another account owns or may
// write to is never used. Empty when there is none.
std::string PrivateDirectory(std::string_view runtime_dir, std::string_view home);

class LockFileInstanceGuard final : public InstanceGuard {
 public:
  explicit LockFileInstanceGuard(std::string name) : name_(std::move(name)) {}
  LockFileInstanceGuard(const LockFileInstanceGuard&) = delete;
  LockFileInstanceGuard& operator=(const LockFileInstanceGuard&) = delete;

  // Locking never waits: the first lock of the file wins, at once. The
  // kernel drops the lock with the process, however it ends, so the file is
  // deliberately never closed (and never removed: a new file under the same
  // name would let a second holder in).
  bool Acquire() override;

 private:
  std::string name_;
  int file_ = -1;
};

}  // namespace np72::qt
