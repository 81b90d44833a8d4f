#include "win32/ctl_stop.h"

#include <atomic>

namespace np72::win32 {

namespace {

std::atomic<bool> g_stop{false};
HANDLE g_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);

// Runs on a thread of its own that the console starts.
BOOL WINAPI OnControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      g_stop = true;
      SetEvent(g_event);
      return TRUE;
    case CTRL_CLOSE_EVENT:
      g_stop = true;
      SetEvent(g_event);
      // The system ends the process as soon as this returns, and at the
      // latest 5 s after the console closed: the run gets that time to close
      // the port and finish its last line. Its own end ends this thread too.
      Sleep(4500);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void InstallStopHandler() {
  SetConsoleCtrlHandler(OnControl, TRUE);
}

bool StopRequested() {
  return g_stop;
}

HANDLE StopEvent() {
  return g_event;
}

}  // namespace np72::win32
