/*
 * Paints a group box into the painted window's buffer. It fills the face colour, draws an etched
 * frame whose top edge runs through the middle of the caption font, then draws the caption
 * opaquely over that edge so the line breaks behind the text.
 */
#include "win32/group_box.h"

#include "win32/bevel.h"

namespace np72::win32 {

void GroupBox::Paint(HDC dc, RECT rect) {
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  const HGDIOBJ old_font = SelectObject(dc, Font());
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  RECT frame = rect;
  // With a tmHeight of 16, the frame's top is 8, the caption's vertical middle.
  frame.top = metrics.tmHeight / 2;
  DrawBevel(dc, frame, EDGE_ETCHED, Scaled(1));

  const std::wstring caption = WindowText(hwnd_);
  if (!caption.empty()) {
    SIZE size;
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    // The box starts 8 table pixels in and is 4 wider than the text, so DT_CENTER leaves 2 on each
    // side. The opaque face-coloured background there blots out the frame line.
    RECT text_rect{Scaled(8), 0, Scaled(8) + size.cx + Scaled(4), metrics.tmHeight};
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text_rect,
              DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(dc, old_font);
}

}  // namespace np72::win32
