// What np72ctl needs of its host: the sensors plugged in, a port it can wait
// on, the time, and whether the user asked it to stop. Nothing here blocks
// longer than the time it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace np72 {

// A sensor plugged in now, by the core's sensor rule (IsSensor).
struct PluggedSensor {
  std::string port;    // "/dev/ttyACM0", "COM5"
  std::string serial;  // the USB serial, "NP72000123"
};

enum class PortOpenFailure {
  None,          // opened and set up
  NoSuchPort,    // nothing by that name
  HeldByOther,   // another program has it open (the window, another np72ctl)
  AccessDenied,  // the user may not open it (not in dialout, say)
  Other,         // anything else, set-up included
};

struct PortOpenResult {
  PortOpenFailure failure = PortOpenFailure::None;
  // The host's own words for the failure (strerror, FormatMessage); empty on success.
  std::string reason;
  // Who holds the port, where the host tells ("np72, pid 1234"); else empty.
  std::string holder;
};

class CtlPort {
 public:
  // Opens the port at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow
  // control, DTR and RTS inactive, and takes it for this process alone.
  virtual PortOpenResult Open(const std::string& port) = 0;
  // Releases the port; returns within a second whatever the driver still holds.
  virtual void Close() = 0;
  // Hands all the bytes to the device within timeout_ms; false when it did not
  // take them all in time, or the port failed.
  virtual bool Write(std::span<const std::uint8_t> bytes, int timeout_ms) = 0;
  // Waits at most timeout_ms for bytes and takes what is there, up to
  // into.size(). Returns how many were read: 0 on time-out or when the user
  // interrupted (see CtlHost::Interrupted), -1 when the device is gone.
  virtual std::ptrdiff_t Read(std::span<std::uint8_t> into, int timeout_ms) = 0;

 protected:
  ~CtlPort() = default;
};

class CtlHost {
 public:
  virtual std::vector<PluggedSensor> Sensors() = 0;
  virtual CtlPort& Port() = 0;
  // A clock that only goes forward, in milliseconds.
  virtual std::int64_t MonotonicMs() = 0;
  // The local time now, ISO 8601 with milliseconds and the UTC offset:
  // "2026-12-12T18:26:41.123+01:00".
  virtual std::string LocalTimestamp() = 0;
  // True once Ctrl+C or SIGTERM (a console close on Windows) has come; a
  // pending Read returns at once then.
  virtual bool Interrupted() = 0;

 protected:
  ~CtlHost() = default;
};

}  // namespace np72
