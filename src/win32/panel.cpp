/*
 * Paints a panel's face: its colour fills the client rectangle, a raised outer bevel goes round it
 * (a sunken one when the style has kLowered), and any window text is drawn centred on one line.
 */
#include "win32/panel.h"

#include "win32/bevel.h"

namespace np72::win32 {

void Panel::SetColour(COLORREF colour) {
  // The same colour again repaints nothing.
  if (colour_ == colour) return;
  colour_ = colour;
  // FALSE, because the paint fills every pixel and needs no background erase.
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void Panel::Paint(HDC dc, RECT rect) {
  HBRUSH brush = CreateSolidBrush(colour_);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  const bool lowered = (GetWindowLongW(hwnd_, GWL_STYLE) & kLowered) != 0;
  DrawBevel(dc, rect, lowered ? BDR_SUNKENOUTER : BDR_RAISEDOUTER, Scaled(1));

  const std::wstring text = WindowText(hwnd_);
  if (text.empty()) return;
  const HGDIOBJ old_font = SelectObject(dc, Font());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old_font);
}

}  // namespace np72::win32
