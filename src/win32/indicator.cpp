#include "win32/indicator.h"

namespace np72::win32 {

void Indicator::Paint(HDC dc, RECT rect) {
  if (!brush_) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  HBRUSH brush = CreateSolidBrush(*brush_);
  const HGDIOBJ old_brush = SelectObject(dc, brush);
  // The outline widens with the square, inside it.
  HPEN pen = CreatePen(PS_INSIDEFRAME, Scaled(1), RGB(0, 0, 0));
  const HGDIOBJ old_pen = SelectObject(dc, pen);
  Rectangle(dc, 0, 0, Scaled(10), Scaled(10));
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  SelectObject(dc, old_brush);
  DeleteObject(brush);
}

void Indicator::SetBrush(COLORREF brush) {
  // The same colour again repaints nothing.
  if (brush_ == brush) return;
  brush_ = brush;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

}  // namespace np72::win32
