// The write queue's clock and timer on Windows: GetTickCount64, and a window
// timer whose ticks come through its own timer procedure, apart from Timer1's
// route, each run guarded like every other event of the window.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/clock.h"
#include "platform/shell.h"
#include "platform/tick_source.h"
#include "win32/main_window.h"

namespace np72::win32 {

class TickCountClock final : public Clock {
 public:
  std::int64_t NowMs() override { return static_cast<std::int64_t>(GetTickCount64()); }
};

class WriteTimer final : public TickSource {
 public:
  // Each tick runs on_tick on the window thread; an error that escapes it
  // shows in the dialogs' error box.
  WriteTimer(MainWindow& window, Dialogs& dialogs, std::function<void()> on_tick);
  ~WriteTimer();
  WriteTimer(const WriteTimer&) = delete;
  WriteTimer& operator=(const WriteTimer&) = delete;

  void Start(int interval_ms) override;
  void Stop() override;

 private:
  static void CALLBACK OnTimer(HWND hwnd, UINT message, UINT_PTR timer, DWORD time) noexcept;
  // The timer's id is this object.
  UINT_PTR Id() const { return reinterpret_cast<UINT_PTR>(this); }

  HWND hwnd_;
  Dialogs& dialogs_;
  std::function<void()> on_tick_;
  bool running_ = false;
};

}  // namespace np72::win32
