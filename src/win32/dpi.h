// Display scaling. The control table gives lengths in pixels at 96 dpi; the
// window draws them at the DPI of the display it stands on.
#pragma once

#include <windows.h>

namespace np72::win32 {

inline constexpr int kTableDpi = 96;

// A length of the control table at `dpi`.
inline int Scaled(int length, int dpi) {
  return MulDiv(length, dpi, kTableDpi);
}

// The DPI the window is drawn at: its display's where the system knows one
// per window (Windows 10 1607 on), otherwise the screen's.
int DpiOf(HWND hwnd);

// The outer size of `window`, with its styles, around a client area of `client`, at `dpi`.
SIZE FrameAround(HWND window, SIZE client, int dpi);

}  // namespace np72::win32
