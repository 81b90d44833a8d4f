// A control's window text as UTF-8, the way the tests compare it, and its width.
#pragma once

#include <string>

#include "win32/own_window.h"
#include "win32/text.h"

namespace np72::win32 {

inline std::string TextOf(HWND hwnd) { return Utf8(WindowText(hwnd)); }

// The width of a control's text in the control's own font.
inline int TextWidth(HWND control) {
  const std::wstring text = WindowText(control);
  HDC dc = GetDC(control);
  const HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old_font);
  ReleaseDC(control, dc);
  return size.cx;
}

}  // namespace np72::win32
