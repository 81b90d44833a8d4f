#include "stop_signal.h"

namespace np72::sim {

volatile std::sig_atomic_t g_stop = 0;

namespace {

void OnStopSignal(int) {
  g_stop = 1;
}

}  // namespace

void InstallStopSignals() {
  struct sigaction stop_action {};
  stop_action.sa_handler = OnStopSignal;  // no SA_RESTART: poll must wake up
  sigaction(SIGTERM, &stop_action, nullptr);
  sigaction(SIGINT, &stop_action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace np72::sim
