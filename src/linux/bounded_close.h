// close() that waits no longer than it is allowed to. A USB serial driver
// waits in close, up to 30 s, for bytes a stalled device does not take; a
// signal that arrives meanwhile ends that wait.
#pragma once

namespace np72::linux_host {

// Closes `fd`, interrupting whatever the driver waits for after
// `patience_ms`. The descriptor is gone either way. Arms SIGALRM for the
// time of the call: for a process whose one thread does the closing.
void CloseWithin(int fd, int patience_ms);

}  // namespace np72::linux_host
