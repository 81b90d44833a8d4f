#include "win32/com_device.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "link/device_gone.h"
#include "link/write_queue.h"
#include "win32/overlapped_call.h"
#include "win32/text.h"

namespace np72::win32 {

namespace {

constexpr UINT kPortNotice = WM_APP + 1;
// Wine's pty waits end at once: between two looks at an unchanged queue the monitor pauses.
constexpr DWORD kIdlePauseMs = 15;
constexpr DWORD kLineEvents =
    EV_RXCHAR | EV_TXEMPTY | EV_RXFLAG | EV_RING | EV_BREAK | EV_CTS | EV_DSR | EV_ERR | EV_RLSD | EV_RX80FULL;
// The driver's own write time-out, the one the write queue counts with:
// 100 ms a byte plus 1 s. The queue counts it from the moment a frame was
// written, the driver from the start of the transfer, which is never sooner.
constexpr auto kWriteConstantMs = static_cast<DWORD>(WriteTimeoutMs(0));
constexpr auto kWriteMsPerByte = static_cast<DWORD>(WriteTimeoutMs(1) - WriteTimeoutMs(0));
// Reads return at once with what has arrived; under Wine a read that finds
// nothing waits for the first byte instead.
constexpr DWORD kReadPatienceMs = 200;
// How long Close waits for the monitor: long enough for a monitor whose
// cancelled wait did not end to give it up and end itself.
constexpr DWORD kMonitorEndPatienceMs = kCancelPatienceMs + 1000;

bool Configure(HANDLE port) {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(port, &dcb)) return false;
  dcb.BaudRate = CBR_9600;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fRtsControl = RTS_CONTROL_DISABLE;
  dcb.fAbortOnError = FALSE;
  if (!SetCommState(port, &dcb)) return false;
  SetupComm(port, 1024, 1024);
  COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, kWriteMsPerByte, kWriteConstantMs};
  SetCommTimeouts(port, &timeouts);
  SetCommMask(port, kLineEvents);
  return true;
}

struct Transferred {
  DWORD count = 0;
  DWORD error = ERROR_SUCCESS;
};

// Runs one read or write on `call`'s bytes to its end or its time-out.
template <class Start>
Transferred Transfer(HANDLE port, std::unique_ptr<Pending>& call, DWORD patience_ms, Start start) {
  Transferred result;
  if (!start(*call) && GetLastError() != ERROR_IO_PENDING) {
    result.error = GetLastError();
  } else if (!Finish(port, call, patience_ms)) {
    result.error = ERROR_OPERATION_ABORTED;
  } else if (!GetOverlappedResult(port, &call->overlapped, &result.count, FALSE)) {
    result.error = GetLastError();
  }
  return result;
}

// The bytes waiting in the driver's input queue; -1 when the status call failed.
long QueuedBytes(HANDLE port) {
  DWORD errors = 0;
  COMSTAT status{};
  if (!ClearCommError(port, &errors, &status)) return -1;
  return static_cast<long>(status.cbInQue);
}

bool Gone(long pending) {
  return pending < 0 && MeansDeviceGone(PortCall::Status, GetLastError());
}

}  // namespace

struct ComDevice::Watch {
  Watch(HWND window, unsigned opening, HANDLE monitor_port, std::function<void()> hook)
      : hwnd(window), generation(opening), port(monitor_port), end_hook(std::move(hook)) {}
  ~Watch() {
    CloseHandle(port);
    CloseHandle(stop);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  void Post(Notice notice) const { PostMessageW(hwnd, kPortNotice, generation, notice); }
  // Tells the window thread once that the device went away.
  void ReportGone() {
    if (!gone_reported.exchange(true)) Post(kGone);
  }

  const HWND hwnd;
  const unsigned generation;
  // The monitor's own handle of the port: it stays valid for a monitor that
  // Close gave up on, whatever becomes of the window thread's handle.
  const HANDLE port;
  const std::function<void()> end_hook;
  const HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> notice_pending{false};
  std::atomic<bool> read_since_notice{false};
  std::atomic<bool> gone_reported{false};
};

ComDevice::ComDevice(MainWindow& window) : hwnd_(window.Hwnd()) {
  window.Route(kPortNotice, [this](WPARAM generation, LPARAM notice) { OnNotice(generation, notice); });
}

ComDevice::~ComDevice() {
  // The form is gone by now: nothing is delivered any more.
  events_ = nullptr;
  Close();
}

bool ComDevice::Open(const std::string& name) {
  Close();
  const std::wstring path = L"\\\\.\\" + Wide(name);
  HANDLE port =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (port == INVALID_HANDLE_VALUE) return false;
  HANDLE monitor_port = nullptr;
  // A name that maps to nothing may still open; its state cannot be read then.
  if (!Configure(port) || !DuplicateHandle(GetCurrentProcess(), port, GetCurrentProcess(), &monitor_port, 0, FALSE,
                                           DUPLICATE_SAME_ACCESS)) {
    CloseHandle(port);
    return false;
  }
  auto watch = std::make_shared<Watch>(hwnd_, ++generation_, monitor_port, monitor_end_hook_);
  // The monitor owns a share of the watch of its own.
  auto* share = new std::shared_ptr<Watch>(watch);
  HANDLE monitor = CreateThread(nullptr, 0, &ComDevice::Monitor, share, 0, nullptr);
  if (monitor == nullptr) {
    delete share;
    CloseHandle(port);
    return false;
  }
  port_ = port;
  writer_ = std::make_unique<ComWriteChannel>(port, [watch] { watch->ReportGone(); });
  watch_ = std::move(watch);
  monitor_ = monitor;
  reported_ = 0;
  read_since_report_ = false;
  return true;
}

void ComDevice::Close() {
  if (!watch_) return;
  // A write under way is dropped.
  writer_.reset();
  SetEvent(watch_->stop);
  // A monitor that does not end in time is left to itself: it holds its own
  // share of the watch and its own handle of the port, ends once the driver
  // lets it, and touches nothing of this device's.
  WaitForSingleObject(monitor_, kMonitorEndPatienceMs);
  CloseHandle(monitor_);
  monitor_ = nullptr;
  // A notification the monitor had already handed over still runs, before
  // the port goes; later ones belong to a closed opening.
  if (watch_->notice_pending.exchange(false) && events_ != nullptr) DeliverBytes();
  watch_.reset();
  CloseHandle(port_);
  port_ = INVALID_HANDLE_VALUE;
}

std::size_t ComDevice::Offer(std::span<const std::uint8_t> bytes) {
  return writer_ ? writer_->Offer(bytes) : 0;
}

bool ComDevice::Holding() {
  return writer_ && writer_->Holding();
}

void ComDevice::TakeBack() {
  if (writer_) writer_->TakeBack();
}

std::size_t ComDevice::Read(std::uint8_t* data, std::size_t size) {
  if (!watch_ || size == 0) return 0;
  auto call = std::make_unique<Pending>(size);
  const Transferred read = Transfer(port_, call, kReadPatienceMs, [&](Pending& memory) {
    return ReadFile(port_, memory.bytes.data(), static_cast<DWORD>(size), nullptr, &memory.overlapped) != FALSE;
  });
  if (MeansDeviceGone(PortCall::Transfer, read.error)) watch_->ReportGone();
  read_since_report_ = true;
  watch_->read_since_notice = true;
  if (read.error != ERROR_SUCCESS) return 0;
  std::memcpy(data, call->bytes.data(), read.count);
  return read.count;
}

DWORD WINAPI ComDevice::Monitor(void* share) {
  const std::shared_ptr<Watch> watch = std::move(*static_cast<std::shared_ptr<Watch>*>(share));
  delete static_cast<std::shared_ptr<Watch>*>(share);
  auto wait = std::make_unique<Pending>();
  bool waiting = false;  // a line-event wait is under way
  long seen = 0;
  for (;;) {
    ResetEvent(wait->overlapped.hEvent);
    DWORD error = ERROR_SUCCESS;
    if (!WaitCommEvent(watch->port, &wait->mask, &wait->overlapped)) error = GetLastError();
    if (error == ERROR_IO_PENDING) {
      const HANDLE waits[] = {watch->stop, wait->overlapped.hEvent};
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
        waiting = true;
        break;
      }
      DWORD ignored = 0;
      error = GetOverlappedResult(watch->port, &wait->overlapped, &ignored, FALSE) ? ERROR_SUCCESS : GetLastError();
    }
    // Whatever ended the wait, the queue tells what is there.
    const long pending = QueuedBytes(watch->port);
    if (Gone(pending) || MeansDeviceGone(PortCall::Transfer, error)) {
      watch->ReportGone();
      break;
    }
    if (pending > 0 && !watch->notice_pending && (pending != seen || watch->read_since_notice)) {
      watch->read_since_notice = false;
      watch->notice_pending = true;
      seen = pending;
      watch->Post(kBytes);
      continue;
    }
    if (pending == 0) seen = 0;
    if (WaitForSingleObject(watch->stop, kIdlePauseMs) == WAIT_OBJECT_0) break;
  }
  if (watch->end_hook) watch->end_hook();
  if (waiting) Finish(watch->port, wait, 0);
  return 0;
}

void ComDevice::OnNotice(WPARAM generation, LPARAM notice) {
  if (!watch_ || generation != watch_->generation || events_ == nullptr) return;
  if (notice == kGone) {
    events_->DeviceGone();
  } else if (watch_->notice_pending.exchange(false)) {
    DeliverBytes();
  }
}

void ComDevice::DeliverBytes() {
  const long pending = QueuedBytes(port_);
  if (Gone(pending)) {
    watch_->ReportGone();
    return;
  }
  // Reported again only when more bytes came or some were taken since.
  if (pending == 0 || (pending <= reported_ && !read_since_report_)) return;
  reported_ = pending;
  read_since_report_ = false;
  events_->Received(static_cast<int>(pending));
}

}  // namespace np72::win32
