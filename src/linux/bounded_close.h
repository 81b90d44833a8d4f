// close() that waits no longer than it is allowed to. A USB serial driver
// waits in close, up to 30 s, for bytes a stalled device does not take; a
// signal that arrives meanwhile ends that wait.
#pragma once

namespace np72::linux_host {

// Closes `fd` under a WaitLimit of `patience_ms`: whatever the driver waits
// for ends then. The descriptor is gone either way.
void CloseWithin(int fd, int patience_ms);

}  // namespace np72::linux_host
