/*
 * Gives the front-end's own controls their shared behaviour. OwnWindow::Default keeps the font and
 * DPI sent by the main window and passes command and colour messages to the top-level window.
 * PaintedWindow::Handle paints through an off-screen bitmap, kept between paints and remade when
 * the client size changes, so a subclass only implements Paint. WindowText and TextWidth read and
 * measure any window's text.
 */
#include "win32/own_window.h"

namespace np72::win32 {

LRESULT OwnWindow::Default(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wparam);
      // The low word of lparam is the redraw flag.
      if (LOWORD(lparam) != 0) InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case kSetDpi:
      dpi_ = static_cast<int>(wparam);
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      // These messages go to the root window, so MainWindow receives clicks and colour requests
      // even from controls nested in panels or group boxes.
      return SendMessageW(GetAncestor(hwnd_, GA_ROOT), message, wparam, lparam);
    default:
      return DefWindowProcW(hwnd_, message, wparam, lparam);
  }
}

LRESULT PaintedWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC target = BeginPaint(hwnd_, &ps);
      RECT client;
      GetClientRect(hwnd_, &client);
      // The whole client area is painted into the buffer, but only the update rect is copied to
      // the screen.
      HDC buffer = Buffer(target, SIZE{client.right, client.bottom});
      Paint(buffer, client);
      BitBlt(target, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, buffer, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcW(hwnd_, message, wparam, lparam);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return result;
    }
    default:
      return Default(message, wparam, lparam);
  }
}

PaintedWindow::~PaintedWindow() {
  FreeBuffer();
}

HDC PaintedWindow::Buffer(HDC target, SIZE size) {
  // A buffer of the same size is reused from paint to paint.
  if (buffer_ != nullptr && size.cx == buffer_size_.cx && size.cy == buffer_size_.cy) return buffer_;
  FreeBuffer();
  buffer_ = CreateCompatibleDC(target);
  bitmap_ = CreateCompatibleBitmap(target, size.cx, size.cy);
  old_bitmap_ = SelectObject(buffer_, bitmap_);
  buffer_size_ = size;
  return buffer_;
}

void PaintedWindow::FreeBuffer() {
  if (buffer_ == nullptr) return;
  // The original bitmap is reselected before deleting ours, because a bitmap still selected into a
  // DC cannot be deleted.
  SelectObject(buffer_, old_bitmap_);
  DeleteObject(bitmap_);
  DeleteDC(buffer_);
  buffer_ = nullptr;
}

std::wstring WindowText(HWND hwnd) {
  // The extra character holds the terminator, and the string is then cut to the count actually
  // copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

int TextWidth(HWND control) {
  // One memory DC serves every measure: a window's own DC costs a trip to the
  // window system at each label update, and the font's pixel height gives the
  // same width on either.
  static const HDC measure = CreateCompatibleDC(nullptr);
  const std::wstring text = WindowText(control);
  // The control's own font, obtained with WM_GETFONT, is selected for the measurement.
  const HGDIOBJ old_font = SelectObject(measure, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(measure, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(measure, old_font);
  return size.cx;
}

}  // namespace np72::win32
