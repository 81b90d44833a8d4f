#include "linux/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace np72::linux_host {

namespace {

volatile std::sig_atomic_t g_stop = 0;
int g_pipe[2] = {-1, -1};

void OnStop(int) {
  const int saved = errno;
  g_stop = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void InstallStopSignals() {
  if (g_pipe[0] >= 0) return;
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnStop;
  // No SA_RESTART: a blocked call (a wait, a close the driver holds up) ends.
  // SA_RESETHAND: the second Ctrl+C ends a tool that does not stop in time.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() {
  return g_stop != 0;
}

int StopDescriptor() {
  return g_pipe[0];
}

}  // namespace np72::linux_host
