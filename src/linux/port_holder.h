// Who holds a serial port, where Linux tells.
#pragma once

#include <string>

namespace np72::linux_host {

// "np72, pid 1234": the process's name from /proc, or `fallback_name` where
// /proc has none or only the first 15 characters of it.
std::string HolderOf(long pid, const std::string& fallback_name);

// A process other than this one that has the device open ("np72, pid 1234"),
// found through /proc/<pid>/fd; empty when none is visible to this user.
std::string ProcessHolding(const std::string& device);

}  // namespace np72::linux_host
