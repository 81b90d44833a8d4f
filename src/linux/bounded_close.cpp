#include "linux/bounded_close.h"

#include <sys/time.h>
#include <unistd.h>

#include <csignal>

namespace np72::linux_host {

namespace {

void OnCloseAlarm(int) {}

}  // namespace

void CloseWithin(int fd, int patience_ms) {
  struct sigaction alarm_action {};
  struct sigaction previous {};
  alarm_action.sa_handler = OnCloseAlarm;  // no SA_RESTART
  sigemptyset(&alarm_action.sa_mask);
  sigaction(SIGALRM, &alarm_action, &previous);
  itimerval timer{};
  timer.it_value.tv_sec = patience_ms / 1000;
  timer.it_value.tv_usec = (patience_ms % 1000) * 1000;
  setitimer(ITIMER_REAL, &timer, nullptr);
  close(fd);
  timer = {};
  setitimer(ITIMER_REAL, &timer, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
}

}  // namespace np72::linux_host
