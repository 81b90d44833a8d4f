// The COM port behind ComPort1. A monitoring thread waits on the bytes
// themselves, with a read of one byte that ends when it comes, takes what
// queued behind it, holds all of it for the window thread and posts a
// notification, or one that the device went away; Read takes held bytes.
// Writes never wait: they go through the core's WriteQueue, which drops a
// frame the sensor has not taken within its time-out, counted from the
// moment it was written, so a stalled sensor neither freezes the window nor
// later gets stale commands. Every wait is bounded: a driver that does not
// finish a transfer or the monitor's cancelled wait in time keeps what it
// holds, and the window goes on.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "link/write_queue.h"
#include "platform/serial_device.h"
#include "win32/com_write_channel.h"
#include "win32/main_window.h"

namespace np72::win32 {

class ComDevice final : public SerialDevice {
 public:
  explicit ComDevice(MainWindow& window);
  ~ComDevice();
  ComDevice(const ComDevice&) = delete;
  ComDevice& operator=(const ComDevice&) = delete;

  void SetEvents(SerialEvents& events) override { events_ = &events; }
  bool Open(const std::string& name) override;
  void Close() override;
  void Write(const std::uint8_t* data, std::size_t size) override;
  std::size_t Read(std::uint8_t* data, std::size_t size) override;

  // For tests: runs on the monitoring thread of every later opening just
  // before it ends, to stage a driver that is slow to end the monitor's
  // cancelled read.
  void SetMonitorEndHook(std::function<void()> hook) { monitor_end_hook_ = std::move(hook); }

 private:
  enum Notice : LPARAM { kBytes = 1, kGone = 2 };
  // What the window thread shares with the monitor of one opening.
  struct Watch;

  static DWORD WINAPI Monitor(void* watch);
  void OnNotice(WPARAM generation, LPARAM notice);
  void DeliverBytes();
  // Moves the write queue on and sets when it runs next, on a one-shot timer
  // of the window whose id is this device.
  void RunWrites();
  UINT_PTR WriteTimer() const { return reinterpret_cast<UINT_PTR>(this); }
  static void CALLBACK OnWriteTimer(HWND hwnd, UINT message, UINT_PTR timer, DWORD time) noexcept;

  HWND hwnd_;
  SerialEvents* events_ = nullptr;
  HANDLE port_ = INVALID_HANDLE_VALUE;
  std::shared_ptr<Watch> watch_;
  HANDLE monitor_ = nullptr;
  // Counts the openings: notifications of an earlier one are dropped.
  unsigned generation_ = 0;
  std::function<void()> monitor_end_hook_;
  WriteQueue writes_;
  // Exists while the port is open.
  std::unique_ptr<ComWriteChannel> writer_;
};

}  // namespace np72::win32
