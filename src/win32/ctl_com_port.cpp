#include "win32/ctl_com_port.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "link/device_gone.h"
#include "win32/sensor_line.h"
#include "win32/ctl_stop.h"
#include "win32/overlapped_call.h"
#include "win32/text.h"

namespace np72::win32 {

namespace {

// The driver's own write time-out: 100 ms a byte plus 1 s; np72ctl's wait
// for a write is bounded by its own time-out before that.
constexpr DWORD kWriteMsPerByte = 100;
constexpr DWORD kWriteConstantMs = 1000;
// Bytes already queued come at once; this only bounds a driver that fails to.
constexpr DWORD kQueuedReadMs = 1000;

std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 ? std::wstring(text, length) : L"";
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(error) : Utf8(message);
}

PortOpenFailure FailureOfOpen(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST: return PortOpenFailure::NoSuchPort;
    // A COM port open elsewhere refuses a second opening with one of these.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return PortOpenFailure::HeldByOther;
    default: return PortOpenFailure::Other;
  }
}

// Runs a started transfer to its end: at most `patience_ms`, and no longer
// than a stop request when `stoppable`. Returns the bytes moved, 0 when it
// did not end (it is cancelled then), -1 when the device is gone.
std::ptrdiff_t Complete(HANDLE port, std::unique_ptr<Pending>& call, BOOL started, DWORD patience_ms, bool stoppable) {
  if (!started && GetLastError() != ERROR_IO_PENDING) {
    return MeansDeviceGone(PortCall::Transfer, GetLastError()) || GetLastError() == ERROR_BROKEN_PIPE ? -1 : 0;
  }
  const HANDLE waits[] = {call->overlapped.hEvent, StopEvent()};
  const DWORD ended = WaitForMultipleObjects(stoppable ? 2 : 1, waits, FALSE, patience_ms);
  if (ended != WAIT_OBJECT_0 && !Finish(port, call, 0)) return 0;
  DWORD count = 0;
  if (!GetOverlappedResult(port, &call->overlapped, &count, FALSE)) {
    const DWORD error = GetLastError();
    return MeansDeviceGone(PortCall::Transfer, error) || error == ERROR_BROKEN_PIPE ? -1 : 0;
  }
  return static_cast<std::ptrdiff_t>(count);
}

}  // namespace

PortOpenResult ComCtlPort::Open(const std::string& port) {
  Close();
  const std::wstring path = port.starts_with("\\\\.\\") ? Wide(port) : L"\\\\.\\" + Wide(port);
  HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return PortOpenResult{FailureOfOpen(error), SystemMessage(error), {}};
  }
  if (!SetUpSensorLine(handle)) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    return PortOpenResult{PortOpenFailure::Other, "not a serial port that can be set up: " + SystemMessage(error), {}};
  }
  port_ = handle;
  read_wait_ms_ = 0;
  SetReadWait(1);
  // Whatever arrived before the opening answers no command of this run.
  PurgeComm(port_, PURGE_RXCLEAR);
  return {};
}

void ComCtlPort::Close() {
  if (port_ == INVALID_HANDLE_VALUE) return;
  // Bytes a stalled device has not taken are dropped, not waited for.
  PurgeComm(port_, PURGE_TXABORT | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_RXCLEAR);
  CloseHandle(port_);
  port_ = INVALID_HANDLE_VALUE;
}

void ComCtlPort::SetReadWait(DWORD wait_ms) {
  if (wait_ms == read_wait_ms_) return;
  // A one-byte read returns at once with a byte already there, else on the
  // first byte, else after wait_ms: the documented way to wait for bytes,
  // and the one Wine keeps on a pty too.
  COMMTIMEOUTS timeouts{MAXDWORD, MAXDWORD, wait_ms, kWriteMsPerByte, kWriteConstantMs};
  if (SetCommTimeouts(port_, &timeouts)) read_wait_ms_ = wait_ms;
}

bool ComCtlPort::Write(std::span<const std::uint8_t> bytes, int timeout_ms) {
  if (port_ == INVALID_HANDLE_VALUE) return false;
  auto call = std::make_unique<Pending>(bytes.size());
  std::memcpy(call->bytes.data(), bytes.data(), bytes.size());
  const BOOL started =
      WriteFile(port_, call->bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &call->overlapped);
  const std::ptrdiff_t written = Complete(port_, call, started, static_cast<DWORD>(std::max(timeout_ms, 0)), false);
  return written == static_cast<std::ptrdiff_t>(bytes.size());
}

std::ptrdiff_t ComCtlPort::Read(std::span<std::uint8_t> into, int timeout_ms) {
  if (port_ == INVALID_HANDLE_VALUE) return -1;
  if (StopRequested() || into.empty()) return 0;
  if (timeout_ms <= 0) return ReadQueued(into);
  const auto wait_ms = static_cast<DWORD>(timeout_ms);
  SetReadWait(wait_ms);
  auto call = std::make_unique<Pending>(1);
  const BOOL started = ReadFile(port_, call->bytes.data(), 1, nullptr, &call->overlapped);
  // Ended by the driver's time-out or, where an overlapped read does not keep
  // it (Wine), by the cancel after the same wait; a byte that comes with the
  // cancel is still taken.
  const std::ptrdiff_t first = Complete(port_, call, started, wait_ms, true);
  if (first <= 0) return first;
  into[0] = call->bytes[0];
  const std::ptrdiff_t rest = ReadQueued(into.subspan(1));
  return rest < 0 ? 1 : 1 + rest;
}

std::ptrdiff_t ComCtlPort::ReadQueued(std::span<std::uint8_t> into) {
  DWORD errors = 0;
  COMSTAT status{};
  if (into.empty()) return 0;
  if (!ClearCommError(port_, &errors, &status)) return MeansDeviceGone(PortCall::Status, GetLastError()) ? -1 : 0;
  if (status.cbInQue == 0) return 0;
  // Exactly what is there: a larger read would wait for more under Wine.
  const DWORD count = std::min<DWORD>(status.cbInQue, static_cast<DWORD>(into.size()));
  auto call = std::make_unique<Pending>(count);
  const BOOL started = ReadFile(port_, call->bytes.data(), count, nullptr, &call->overlapped);
  const std::ptrdiff_t got = Complete(port_, call, started, kQueuedReadMs, false);
  if (got > 0) std::memcpy(into.data(), call->bytes.data(), static_cast<std::size_t>(got));
  return got;
}

}  // namespace np72::win32
