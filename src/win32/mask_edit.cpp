/*
 * Edits a four-position digit field inside a painted window. Characters, keys and the mouse change
 * a MaskedField and anchor_, and every edit ends in Changed, which stores the read-back as the
 * window text, places the caret and repaints. The selection spans anchor_ and the field's caret,
 * and it is inverted on screen only while the control has the focus. The caret exists only while
 * the control has the focus: it is made on WM_SETFOCUS, remade on kSetDpi and destroyed on
 * WM_KILLFOCUS.
 */
#include "win32/mask_edit.h"

#include <algorithm>
#include <string>

#include "win32/text.h"

namespace np72::win32 {

namespace {

constexpr int kMargin = 2;  // at 96 dpi

}  // namespace

LRESULT MaskEdit::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      Place(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpszName);
      return 0;
    case WM_SETTEXT:
      // The given text goes through the field, so the stored text is the field's read-back, not
      // the string that was passed.
      Place(reinterpret_cast<const wchar_t*>(lparam));
      return TRUE;
    case WM_GETDLGCODE:
      // Asks the dialog manager to pass characters and arrow keys to the control.
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case EM_SETSEL:
      Select(static_cast<int>(wparam), static_cast<int>(lparam));
      return 0;
    case EM_GETSEL: {
      // The two ends are reported in order, whichever way the selection was made.
      const DWORD first = static_cast<DWORD>(std::min(anchor_, field_.Caret()));
      const DWORD last = static_cast<DWORD>(std::max(anchor_, field_.Caret()));
      if (wparam != 0) *reinterpret_cast<DWORD*>(wparam) = first;
      if (lparam != 0) *reinterpret_cast<DWORD*>(lparam) = last;
      return MAKELRESULT(first, last);
    }
    case WM_CHAR:
      OnChar(static_cast<wchar_t>(wparam));
      return 0;
    case WM_KEYDOWN:
      OnKey(wparam);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd_);
      // The short cast keeps the sign of x. Shift extends the selection from the anchor.
      MoveCaret(PositionAt(static_cast<short>(LOWORD(lparam))), (wparam & MK_SHIFT) != 0);
      // Capturing the mouse lets a drag keep extending the selection even outside the control.
      SetCapture(hwnd_);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd_) MoveCaret(PositionAt(static_cast<short>(LOWORD(lparam))), true);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd_) ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK:
      // As an edit selects the word: here the whole value, for the digits typed to replace.
      Select(0, -1);
      return 0;
    case WM_SETFOCUS:
      ShowNewCaret();
      // Only the field with the focus shows its selection.
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case kSetDpi: {
      // The base handler stores the DPI first, so the new caret is sized at that DPI.
      const LRESULT result = PaintedWindow::Handle(message, wparam, lparam);
      // The caret takes the new scale at once.
      if (GetFocus() == hwnd_) ShowNewCaret();
      return result;
    }
    case WM_KILLFOCUS:
      DestroyCaret();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    default:
      return PaintedWindow::Handle(message, wparam, lparam);
  }
}

void MaskEdit::Place(const wchar_t* text) {
  // A null text is treated as empty. Placing a text collapses any selection to the caret.
  field_.Place(Utf8(text != nullptr ? text : L""));
  anchor_ = field_.Caret();
  Changed();
}

void MaskEdit::OnChar(wchar_t character) {
  if (character == L'\b') {
    // Backspace removes the selection if there is one, otherwise a single position.
    if (!EraseSelection()) field_.Backspace();
  } else if (character >= L'0' && character <= L'9') {
    EraseSelection();
    if (!field_.Type(static_cast<char>(character))) {
      // A rejected digit beeps and returns before Changed.
      MessageBeep(MB_OK);
      return;
    }
  } else {
    // Every other character is ignored.
    return;
  }
  anchor_ = field_.Caret();
  Changed();
}

void MaskEdit::OnKey(WPARAM key) {
  // GetKeyState is negative while the key is held down.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (key) {
    case VK_LEFT: MoveCaret(field_.Caret() - 1, shift); break;
    case VK_RIGHT: MoveCaret(field_.Caret() + 1, shift); break;
    case VK_HOME: MoveCaret(0, shift); break;
    // kPositions is the boundary past the last position.
    case VK_END: MoveCaret(MaskedField::kPositions, shift); break;
    case VK_DELETE:
      if (!EraseSelection()) field_.Delete();
      anchor_ = field_.Caret();
      Changed();
      break;
    default: break;
  }
}

void MaskEdit::MoveCaret(int position, bool extend) {
  field_.SetCaret(position);
  // Without `extend`, the anchor follows the caret and the selection collapses.
  if (!extend) anchor_ = field_.Caret();
  PlaceCaret();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// As an edit takes EM_SETSEL: a start of -1 selects nothing, an end of -1
// (or past the last position) runs to the end.
void MaskEdit::Select(int start, int end) {
  if (start < 0) {
    MoveCaret(field_.Caret(), false);
    return;
  }
  field_.SetCaret(start);
  anchor_ = field_.Caret();
  // For example, Select(0, -1) anchors at 0 and moves the caret to kPositions, selecting all four
  // positions.
  MoveCaret(end < 0 ? MaskedField::kPositions : end, true);
}

bool MaskEdit::EraseSelection() {
  if (anchor_ == field_.Caret()) return false;
  field_.Erase(std::min(anchor_, field_.Caret()), std::max(anchor_, field_.Caret()));
  anchor_ = field_.Caret();
  return true;
}

void MaskEdit::Changed() {
  const std::wstring text = Wide(field_.ReadBack());
  // DefWindowProcW stores the text directly, bypassing this class's own WM_SETTEXT handling, which
  // would place the text again.
  DefWindowProcW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  PlaceCaret();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

int MaskEdit::XOf(HDC dc, int position) const {
  const std::wstring shown = Wide(field_.Display());
  SIZE size{};
  // x is the margin plus the width of the first `position` characters shown, with the count capped
  // at the display's length.
  GetTextExtentPoint32W(dc, shown.c_str(), std::min(position, static_cast<int>(shown.size())), &size);
  return Scaled(kMargin) + size.cx;
}

int MaskEdit::PositionAt(int x) {
  HDC dc = GetDC(hwnd_);
  const HGDIOBJ old_font = SelectObject(dc, Font());
  int position = 0;
  while (position < MaskedField::kPositions && x > (XOf(dc, position) + XOf(dc, position + 1)) / 2) ++position;
  SelectObject(dc, old_font);
  ReleaseDC(hwnd_, dc);
  return position;
}

void MaskEdit::ShowNewCaret() {
  // The caret is 1 pixel wide and 16 high at 96 dpi, scaled to the current DPI.
  CreateCaret(hwnd_, nullptr, Scaled(1), Scaled(16));
  PlaceCaret();
  ShowCaret(hwnd_);
}

void MaskEdit::PlaceCaret() {
  // Without the focus there is no caret to move.
  if (GetFocus() != hwnd_) return;
  HDC dc = GetDC(hwnd_);
  const HGDIOBJ old_font = SelectObject(dc, Font());
  SetCaretPos(XOf(dc, field_.Caret()), Scaled(kMargin));
  SelectObject(dc, old_font);
  ReleaseDC(hwnd_, dc);
}

void MaskEdit::Paint(HDC target, RECT rect) {
  FillRect(target, &rect, GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ old_font = SelectObject(target, Font());
  const std::wstring shown = Wide(field_.Display());
  SetBkMode(target, TRANSPARENT);
  SetTextColor(target, GetSysColor(COLOR_WINDOWTEXT));
  TextOutW(target, Scaled(kMargin), Scaled(kMargin), shown.c_str(), static_cast<int>(shown.size()));
  if (anchor_ != field_.Caret() && GetFocus() == hwnd_) {
    const int first = std::min(anchor_, field_.Caret());
    const int last = std::max(anchor_, field_.Caret());
    // The inverted band stops one pixel short of the top and bottom.
    RECT selection{XOf(target, first), rect.top + 1, XOf(target, last), rect.bottom - 1};
    InvertRect(target, &selection);
  }
  SelectObject(target, old_font);
}

}  // namespace np72::win32
