// The keys of a Windows dialog on the main window: Tab and Shift+Tab move the
// focus through the controls in the control table's tab order, at every
// level; Enter presses the focused button (Space is the button's own).
#pragma once

#include <windows.h>

#include "win32/main_window.h"

namespace np72::win32 {

// Carries out a queued key message meant for the window; false when it is
// not one of those keys, and the message goes on to its control.
bool HandleDialogKey(const MainWindow& window, const MSG& message);

// The control that takes the focus after `from` (from the start when `from`
// is none of the window's), forward or back, round the end; null when no
// control can take the focus.
HWND NextTabStop(const MainWindow& window, HWND from, bool forward);

}  // namespace np72::win32
