// The sensor's serial line on a COM port: 9600 baud, 8 data bits, no parity,
// 1 stop bit, no flow control of any kind, DTR and RTS held inactive.
#pragma once

#include <windows.h>

namespace np72::win32 {

// Sets the line up and sizes the driver's queues; false when the handle is
// no serial port whose state can be read (a COM name that maps to nothing).
bool SetUpSensorLine(HANDLE port);

}  // namespace np72::win32
