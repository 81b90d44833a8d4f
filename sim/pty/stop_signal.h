// Ends a simulator's serving loop on SIGTERM or SIGINT.
#pragma once

#include <csignal>

namespace np72::sim {

// Turns non-zero when a stop signal arrives.
extern volatile std::sig_atomic_t g_stop;

// Catches SIGTERM and SIGINT (so that a blocking poll wakes up) and ignores
// SIGPIPE, so that a host gone mid-answer ends no simulator.
void InstallStopSignals();

}  // namespace np72::sim
