// np72ctl: the sensor from the command line, on any host that offers a CtlHost.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "platform/ctl_host.h"

namespace np72 {

// Runs np72ctl with `args` (without the program's name); returns its exit
// code. Results go to `out`; errors to `err`, or to `out` as JSON lines under --json.
int RunNp72ctl(std::span<const std::string> args, CtlHost& host, std::ostream& out, std::ostream& err);

}  // namespace np72
