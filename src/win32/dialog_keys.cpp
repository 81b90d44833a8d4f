#include "win32/dialog_keys.h"

#include <algorithm>
#include <vector>

#include "window/control_table.h"

namespace np72::win32 {

namespace {

void AppendInTabOrder(Control parent, std::vector<Control>& sequence) {
  std::vector<const ControlRow*> children;
  for (const ControlRow& row : ControlTable()) {
    if (row.parent == parent) children.push_back(&row);
  }
  std::stable_sort(children.begin(), children.end(),
                   [](const ControlRow* a, const ControlRow* b) { return a->tabOrder < b->tabOrder; });
  for (const ControlRow* child : children) {
    if (child->tabOrder >= 0) sequence.push_back(child->id);
    AppendInTabOrder(child->id, sequence);
  }
}

// Every control with a tab order, each container's own controls right after
// it in their tab order: the order in which the focus goes round.
const std::vector<Control>& TabSequence() {
  static const std::vector<Control> sequence = [] {
    std::vector<Control> controls;
    AppendInTabOrder(Control::Form1, controls);
    return controls;
  }();
  return sequence;
}

bool TakesFocus(HWND control) {
  return (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) != 0 && IsWindowVisible(control) != FALSE &&
         IsWindowEnabled(control) != FALSE;
}

bool Pressed(int key) {
  return GetKeyState(key) < 0;
}

}  // namespace

HWND NextTabStop(const MainWindow& window, HWND from, bool forward) {
  const std::vector<Control>& sequence = TabSequence();
  const int count = static_cast<int>(sequence.size());
  int at = forward ? -1 : count;
  for (int i = 0; i < count; ++i) {
    if (window.Of(sequence[static_cast<std::size_t>(i)]) == from) at = i;
  }
  for (int step = 1; step <= count; ++step) {
    const int i = ((forward ? at + step : at - step) % count + count) % count;
    HWND candidate = window.Of(sequence[static_cast<std::size_t>(i)]);
    if (TakesFocus(candidate)) return candidate;
  }
  return nullptr;
}

bool HandleDialogKey(const MainWindow& window, const MSG& message) {
  if (message.message != WM_KEYDOWN || Pressed(VK_CONTROL) || Pressed(VK_MENU)) return false;
  if (message.hwnd != window.Hwnd() && IsChild(window.Hwnd(), message.hwnd) == FALSE) return false;
  switch (message.wParam) {
    case VK_TAB: {
      HWND next = NextTabStop(window, GetFocus(), !Pressed(VK_SHIFT));
      if (next == nullptr) return true;
      // From the first Tab on, the focused control shows its focus rectangle.
      SendMessageW(window.Hwnd(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
      SetFocus(next);
      // An edit entered by Tab has its text selected: a read-only one's ready
      // to copy, a masked field's to be replaced by the digits typed.
      const auto control = window.ControlOf(next);
      const auto kind = control ? RowOf(*control).kind : ControlKind::Window;
      if (kind == ControlKind::ReadOnlyEdit || kind == ControlKind::MaskedField) SendMessageW(next, EM_SETSEL, 0, -1);
      return true;
    }
    case VK_RETURN: {
      const auto control = window.ControlOf(message.hwnd);
      if (!control || RowOf(*control).kind != ControlKind::Button) return false;
      SendMessageW(message.hwnd, BM_CLICK, 0, 0);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace np72::win32
