// The clocks np72ctl reads on Linux.
#pragma once

#include <cstdint>
#include <string>

namespace np72::linux_host {

// Milliseconds of a clock that only goes forward.
std::int64_t MonotonicNowMs();

// ISO 8601 with milliseconds and the UTC offset: "2026-12-12T18:26:41.123+01:00".
std::string LocalTimestampNow();

}  // namespace np72::linux_host
