// Ctrl+C, Ctrl+Break and the console's closing as the user's request to stop
// np72ctl: a flag, and an event that ends a pending wait at once.
#pragma once

#include <windows.h>

namespace np72::win32 {

// Installs the console control handler; call once, early.
void InstallStopHandler();
bool StopRequested();
// Signalled once a stop was requested.
HANDLE StopEvent();

}  // namespace np72::win32
