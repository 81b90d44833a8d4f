// A control's window text as UTF-8, the way the tests compare it, and where it stands.
#pragma once

#include <string>

#include "win32/own_window.h"
#include "win32/text.h"

namespace np72::win32 {

inline std::string TextOf(HWND hwnd) { return Utf8(WindowText(hwnd)); }

// Where a control stands in its parent's client area.
inline RECT RectInParent(HWND hwnd) {
  RECT rect;
  GetWindowRect(hwnd, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace np72::win32
