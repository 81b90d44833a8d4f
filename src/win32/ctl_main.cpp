// np72ctl.exe: the core's command line over the COM port, the registry and
// the console, writing UTF-8.
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "ctl/run.h"
#include "win32/ctl_host.h"
#include "win32/ctl_stop.h"
#include "win32/text.h"

int wmain(int argc, wchar_t** argv) {
  SetConsoleOutputCP(CP_UTF8);
  np72::win32::InstallStopHandler();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(np72::win32::Utf8(argv[i]));
  np72::win32::WindowsCtlHost host;
  return np72::RunNp72ctl(args, host, std::cout, std::cerr);
}
