/*
 * Closes a descriptor while a WaitLimit bounds how long close may block.
 */
#include "linux/bounded_close.h"

#include <unistd.h>

#include "linux/wait_limit.h"

namespace np72::linux_host {

void CloseWithin(int fd, int patience_ms) {
  const WaitLimit limit(patience_ms);
  close(fd);
}

}  // namespace np72::linux_host
