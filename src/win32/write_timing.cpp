#include "win32/write_timing.h"

#include "app/error_box.h"

namespace np72::win32 {

WriteTimer::WriteTimer(MainWindow& window, Dialogs& dialogs, std::function<void()> on_tick)
    : hwnd_(window.Hwnd()), dialogs_(dialogs), on_tick_(std::move(on_tick)) {}

WriteTimer::~WriteTimer() {
  Stop();
}

void WriteTimer::Start(int interval_ms) {
  running_ = true;
  SetTimer(hwnd_, Id(), static_cast<UINT>(interval_ms), &WriteTimer::OnTimer);
}

void WriteTimer::Stop() {
  // The write queue stops its timer after every write; most never started it.
  if (!running_) return;
  running_ = false;
  KillTimer(hwnd_, Id());
}

void CALLBACK WriteTimer::OnTimer(HWND, UINT, UINT_PTR timer, DWORD) noexcept {
  auto* self = reinterpret_cast<WriteTimer*>(timer);
  // A tick already posted when the timer stopped is dropped.
  if (self->running_) RunGuarded(self->dialogs_, self->on_tick_);
}

}  // namespace np72::win32
