// The Windows tool as np72.exe builds it (window, COM port, registry, device
// notifications), with Edit2's window procedure wrapped to take the time of
// every new pressure text: the far end of the latency from the sensor's last
// byte to the window's text. The near end is taken by np72-pty-sensor on the
// pty that the COM port is mapped to; both read the same real-time clock
// (Wine's precise system time is the host's CLOCK_REALTIME).
//
//   np72_win32_latency_probe.exe OUT_FILE TEXTS
//
// Writes one line per pressure text to OUT_FILE, nanoseconds since 1970, and
// closes the window after TEXTS of them.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "win32/com_device.h"
#include "win32/device_change.h"
#include "win32/main_window.h"
#include "win32/registry_port_lookup.h"
#include "win32/run_form.h"

namespace {

WNDPROC g_edit2_proc = nullptr;
HWND g_window = nullptr;
std::vector<unsigned long long> g_times;
std::size_t g_wanted = 0;

unsigned long long UnixNanoseconds() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  const unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return (ticks - 116444736000000000ULL) * 100;  // 100-ns ticks since 1601
}

LRESULT CALLBACK TimedEdit2(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const LRESULT result = CallWindowProcW(g_edit2_proc, hwnd, message, wparam, lparam);
  // Only pressures count: the active look empties the field first.
  if (message == WM_SETTEXT && lparam != 0 && *reinterpret_cast<const wchar_t*>(lparam) != L'\0' &&
      g_times.size() < g_wanted) {
    g_times.push_back(UnixNanoseconds());
    if (g_times.size() == g_wanted) PostMessageW(g_window, WM_CLOSE, 0, 0);
  }
  return result;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: np72_win32_latency_probe OUT_FILE TEXTS\n");
    return 2;
  }
  g_wanted = static_cast<std::size_t>(std::atoi(argv[2]));
  np72::win32::MainWindow window;
  np72::win32::ComDevice serial(window);
  np72::win32::RegistryPortLookup lookup;
  np72::win32::WindowDeviceNotifications notifications;
  g_window = window.Hwnd();
  g_edit2_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      window.Of(np72::Control::Edit2), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TimedEdit2)));
  const int result = np72::win32::RunForm(window, serial, lookup, notifications);

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  for (const unsigned long long time : g_times) std::fprintf(out, "%llu\n", time);
  std::fclose(out);
  return result;
}
