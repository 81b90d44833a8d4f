#include "linux/wait_limit.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace np72::linux_host {

namespace {

// A real-time signal that nothing else in the tool uses.
int WakeSignal() {
  return SIGRTMIN + 5;
}

void Wake(int) {}

void InstallWakeHandler() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = &Wake;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: the interrupted wait must end, not start again.
    action.sa_flags = 0;
    return sigaction(WakeSignal(), &action, nullptr) == 0;
  }();
  static_cast<void>(installed);
}

}  // namespace

WaitLimit::WaitLimit(int limit_ms) {
  InstallWakeHandler();
  sigset_t wake;
  sigemptyset(&wake);
  sigaddset(&wake, WakeSignal());
  pthread_sigmask(SIG_UNBLOCK, &wake, nullptr);
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = WakeSignal();
  // glibc 2.36 names no accessor for the thread id.
  event._sigev_un._tid = gettid();
  if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) return;
  // Again and again: a wait that began after one signal ends at the next.
  const timespec period{limit_ms / 1000, static_cast<long>(limit_ms % 1000) * 1000000L};
  const itimerspec schedule{period, period};
  armed_ = timer_settime(timer_, 0, &schedule, nullptr) == 0;
  if (!armed_) timer_delete(timer_);
}

WaitLimit::~WaitLimit() {
  if (armed_) timer_delete(timer_);
}

}  // namespace np72::linux_host
