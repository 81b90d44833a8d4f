/*
 * Answers np72ctl's host queries on Windows: the plugged sensors, each with its port name, sorted
 * by port name; a millisecond clock; a local timestamp with its UTC offset; and whether a stop was
 * requested.
 */
#include "win32/ctl_host.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "link/sensor_names.h"
#include "win32/ctl_stop.h"
#include "win32/device_change.h"
#include "win32/registry_port_lookup.h"

namespace np72::win32 {

namespace {

// Whole minutes since the FILETIME epoch, whose ticks are 100 ns: 600,000,000 ticks make a minute.
std::int64_t Minutes(const SYSTEMTIME& time) {
  FILETIME file{};
  SystemTimeToFileTime(&time, &file);
  const std::int64_t ticks = (static_cast<std::int64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  return ticks / (10'000'000LL * 60);
}

}  // namespace

std::vector<PluggedSensor> WindowsCtlHost::Sensors() {
  WindowDeviceNotifications devices;
  RegistryPortLookup ports;
  std::vector<PluggedSensor> sensors;
  for (const std::string& name : devices.PresentInterfaces()) {
    std::string port;
    try {
      port = ports.PortName(name);
    } catch (const std::runtime_error&) {
      // The sensor is left out; the others are still listed.
      continue;  // a "FriendlyName" that is no text names no port
    }
    // An interface whose name maps to no port is left out as well.
    if (!port.empty()) sensors.push_back({port, UsbDeviceOf(name).serial});
  }
  // A plain string order, so "COM10" sorts before "COM2".
  std::sort(sensors.begin(), sensors.end(),
            [](const PluggedSensor& a, const PluggedSensor& b) { return a.port < b.port; });
  return sensors;
}

std::int64_t WindowsCtlHost::MonotonicMs() {
  return static_cast<std::int64_t>(GetTickCount64());
}

std::string WindowsCtlHost::LocalTimestamp() {
  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  SYSTEMTIME local{};
  SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
  // Both times come from one instant, so their difference is the zone's offset: local 14:30 at
  // 12:30 UTC gives +120, printed "+02:00"; -90 prints "-01:30".
  const long long offset_minutes = Minutes(local) - Minutes(utc);
  std::array<char, 96> text{};
  std::snprintf(text.data(), text.size(), "%04u-%02u-%02uT%02u:%02u:%02u.%03u%c%02lld:%02lld", local.wYear,
                local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds,
                offset_minutes < 0 ? '-' : '+', std::llabs(offset_minutes) / 60, std::llabs(offset_minutes) % 60);
  return text.data();
}

bool WindowsCtlHost::Interrupted() {
  return StopRequested();
}

}  // namespace np72::win32
