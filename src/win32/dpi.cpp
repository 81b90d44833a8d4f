/*
 * Finds a window's DPI and the outer size a window needs around a given client area. Both
 * functions use the per-DPI functions of user32 when the running system exports them, and fall
 * back to the older screen-wide calls otherwise. Each function looks up its entry point once and
 * keeps it in a function-local static.
 */
#include "win32/dpi.h"

namespace np72::win32 {

namespace {

// Looked up at run time, so that the tool still starts on systems older than
// the function.
template <class Function>
Function* User32Function(const char* name) {
  // GetProcAddress gives null when user32 lacks the name, and callers test for that null. The cast
  // goes through void* to reach the requested function-pointer type.
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

int DpiOf(HWND hwnd) {
  static const auto get_dpi_for_window = User32Function<UINT WINAPI(HWND)>("GetDpiForWindow");
  if (get_dpi_for_window != nullptr) return static_cast<int>(get_dpi_for_window(hwnd));
  // The fallback reads LOGPIXELSY from the window's DC, which is the same for every monitor.
  HDC dc = GetDC(hwnd);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(hwnd, dc);
  return dpi;
}

SIZE FrameAround(HWND window, SIZE client, int dpi) {
  static const auto adjust_for_dpi =
      User32Function<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  RECT rect{0, 0, client.cx, client.cy};
  if (adjust_for_dpi != nullptr) {
    adjust_for_dpi(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi));
  } else {
    // The fallback measures the frame at the system's metrics and ignores `dpi`.
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
  // The rect starts at the origin, and adjusting pushes left and top negative, so width and height
  // include the borders on every side.
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace np72::win32
