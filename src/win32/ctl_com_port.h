// The sensor's COM port for np72ctl: opened exclusively, so that the window
// and np72ctl each see the other's hold as a sharing violation; overlapped
// transfers whose every wait is bounded; a stop request (ctl_stop.h) ends a
// pending read.
#pragma once

#include <windows.h>

#include "platform/ctl_host.h"

namespace np72::win32 {

class ComCtlPort final : public CtlPort {
 public:
  ComCtlPort() = default;
  ~ComCtlPort() { Close(); }
  ComCtlPort(const ComCtlPort&) = delete;
  ComCtlPort& operator=(const ComCtlPort&) = delete;

  PortOpenResult Open(const std::string& port) override;
  void Close() override;
  bool Write(std::span<const std::uint8_t> bytes, int timeout_ms) override;
  std::ptrdiff_t Read(std::span<std::uint8_t> into, int timeout_ms) override;

 private:
  // Reads what the driver holds, up to `into`'s size, without waiting; -1
  // when the device is gone.
  std::ptrdiff_t ReadQueued(std::span<std::uint8_t> into);
  // Sets the time a one-byte read waits for its byte, when it changed.
  void SetReadWait(DWORD wait_ms);

  HANDLE port_ = INVALID_HANDLE_VALUE;
  DWORD read_wait_ms_ = 0;
};

}  // namespace np72::win32
