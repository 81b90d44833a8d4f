// One overlapped call on the COM port and its memory, which the driver may
// use until the call ends: never freed while a call it belongs to runs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace np72::win32 {

// How long a cancelled transfer or wait may take to end.
inline constexpr DWORD kCancelPatienceMs = 500;

struct Pending {
  explicit Pending(std::size_t size = 0);
  ~Pending();
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  bool Ended() const { return WaitForSingleObject(overlapped.hEvent, 0) == WAIT_OBJECT_0; }

  OVERLAPPED overlapped{};
  DWORD mask = 0;
  std::vector<std::uint8_t> bytes;
};

// Waits for a started call to end, at most `patience_ms`, then cancels it and
// waits for the cancel, at most kCancelPatienceMs. When even the cancel does
// not end, the driver keeps the call's memory: it is never freed.
bool Finish(HANDLE port, std::unique_ptr<Pending>& call, DWORD patience_ms);

}  // namespace np72::win32
