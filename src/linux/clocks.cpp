/*
 * Reads CLOCK_MONOTONIC for elapsed-time arithmetic and CLOCK_REALTIME, in the local zone, for
 * printed timestamps.
 */
#include "linux/clocks.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace np72::linux_host {

std::int64_t MonotonicNowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::string LocalTimestampNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // tm_gmtoff is seconds east of UTC; at -5400 s the offset is -90 min, printed as -01:30 from
  // labs(90)/60 and labs(90)%60.
  const long offset_minutes = local.tm_gmtoff / 60;
  std::array<char, 96> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03ld%c%02ld:%02ld", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, now.tv_nsec / 1'000'000,
                offset_minutes < 0 ? '-' : '+', std::labs(offset_minutes) / 60, std::labs(offset_minutes) % 60);
  return text.data();
}

}  // namespace np72::linux_host
