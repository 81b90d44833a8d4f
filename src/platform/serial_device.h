// The host's serial device behind ComPort1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace np72 {

// What the device reports, always on the window thread.
class SerialEvents {
 public:
  // Bytes have arrived; count is the number now pending (at least 1). The
  // device reads nothing by itself, and reports again only after more bytes
  // have arrived.
  virtual void Received(int count) = 0;
  // The device went away under an open port (failing reads, writes or status calls).
  virtual void DeviceGone() = 0;

 protected:
  ~SerialEvents() = default;
};

// The host's side of writing: the core decides what goes when (link/write_driver.h);
// the host only hands bytes to its driver and says what the driver holds. None
// of these waits.
class WriteChannel {
 public:
  // Hands the driver as many leading bytes as it takes now; returns how many
  // (0 when it takes none now, or the port failed). A failure that means the
  // device is gone is reported through SerialEvents::DeviceGone, later, never
  // from inside this call.
  virtual std::size_t Offer(std::span<const std::uint8_t> bytes) = 0;
  // True while bytes handed over have not yet left the host.
  virtual bool Holding() = 0;
  // Takes back what the driver still holds unsent, where the driver can (a
  // pty, Windows' purge); a driver that cannot (Linux's cdc-acm) sends it
  // whenever the device takes bytes again.
  virtual void TakeBack() = 0;

 protected:
  ~WriteChannel() = default;
};

class SerialDevice : public WriteChannel {
 public:
  virtual void SetEvents(SerialEvents& events) = 0;
  // Opens the named device at 9600 baud, 8 data bits, no parity, 1 stop bit,
  // no flow control, DTR and RTS inactive, and starts watching it. False when
  // the device could not be opened or set up; nothing stays open then.
  virtual bool Open(const std::string& name) = 0;
  // Stops watching and releases the device, within a second whatever the
  // driver still holds. A receive event already handed over to the window
  // thread is delivered before Close returns, none after.
  virtual void Close() = 0;
  // Takes up to size pending bytes at once, in arrival order; returns how many.
  virtual std::size_t Read(std::uint8_t* data, std::size_t size) = 0;

 protected:
  ~SerialDevice() = default;
};

}  // namespace np72
