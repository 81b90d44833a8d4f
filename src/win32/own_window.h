// The front-end's own window classes: one C++ object per window, made when
// the window is created and freed when it is destroyed.
#pragma once

#include <windows.h>

#include <string>

#include "win32/dpi.h"

namespace np72::win32 {

// Sent by the main window to its own controls: wParam is the DPI they draw at.
inline constexpr UINT kSetDpi = WM_APP + 16;

class OwnWindow {
 public:
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;
  virtual ~OwnWindow() = default;

 protected:
  explicit OwnWindow(HWND hwnd) : hwnd_(hwnd) {}
  // The font and the DPI, and the messages a container hands on to the main
  // window (button clicks and the colours of the controls inside it).
  LRESULT Default(UINT message, WPARAM wparam, LPARAM lparam);
  HFONT Font() const { return font_; }
  // A length of the control table at the DPI the window draws at.
  int Scaled(int length) const { return win32::Scaled(length, dpi_); }

  HWND hwnd_;

 private:
  HFONT font_ = nullptr;
  int dpi_ = kTableDpi;
};

// A window that paints every pixel itself, into a buffer so that it never
// flickers, and repaints when its text changes. The buffer is kept while the
// window keeps its size: a chart repainted twice a second costs no new bitmap.
class PaintedWindow : public OwnWindow {
 public:
  ~PaintedWindow() override;
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

 protected:
  using OwnWindow::OwnWindow;
  virtual void Paint(HDC dc, RECT client) = 0;

 private:
  // A memory DC of `size` compatible with `target`.
  HDC Buffer(HDC target, SIZE size);
  void FreeBuffer();

  HDC buffer_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  SIZE buffer_size_{};
};

// A window's text as it stands.
std::wstring WindowText(HWND hwnd);
// The width of a control's text in the control's own font.
int TextWidth(HWND control);

template <class T>
T* Own(HWND hwnd) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

template <class T>
LRESULT CALLBACK OwnWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new T(hwnd)));
  T* self = Own<T>(hwnd);
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  const LRESULT result = self->Handle(message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    delete self;
  }
  return result;
}

// Registers T's class under T::kClassName.
template <class T>
void RegisterOwnClass(LPCWSTR cursor = IDC_ARROW) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &OwnWindowProc<T>;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, cursor);
  wc.lpszClassName = T::kClassName;
  RegisterClassExW(&wc);
}

}  // namespace np72::win32
