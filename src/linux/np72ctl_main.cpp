// np72ctl on Linux: the core's command line over the tty, udev and signals.
#include <iostream>
#include <string>
#include <vector>

#include "ctl/run.h"
#include "linux/linux_ctl_host.h"
#include "linux/stop_signals.h"

int main(int argc, char** argv) {
  np72::linux_host::InstallStopSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  np72::linux_host::LinuxCtlHost host;
  return np72::RunNp72ctl(args, host, std::cout, std::cerr);
}
