// Ctrl+C and SIGTERM as the user's request to stop: a flag, and a descriptor
// that turns readable at once, so that a pending wait ends with it. A second
// signal ends the process the usual way.
#pragma once

namespace np72::linux_host {

// Installs the handlers for SIGINT and SIGTERM; call once, early.
void InstallStopSignals();
bool StopRequested();
// Readable once a stop was requested; -1 before InstallStopSignals.
int StopDescriptor();

}  // namespace np72::linux_host
