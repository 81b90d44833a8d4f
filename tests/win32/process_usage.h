// What another process holds: its threads and its handles.
#pragma once

#include <windows.h>

namespace np72::e2e {

struct Usage {
  int threads = 0;
  int handles = 0;
};

Usage UsageOf(DWORD process_id);
// The least of a few looks over half a second: a transfer or a thread under
// way at one look holds a handle for a moment, a leak holds it for good.
Usage SettledUsageOf(DWORD process_id);

}  // namespace np72::e2e
