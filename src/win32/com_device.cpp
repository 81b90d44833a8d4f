#include "win32/com_device.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <vector>

#include "link/device_gone.h"
#include "link/write_queue.h"
#include "win32/held_bytes.h"
#include "win32/overlapped_call.h"
#include "win32/sensor_line.h"
#include "win32/text.h"

namespace np72::win32 {

namespace {

constexpr UINT kPortNotice = WM_APP + 1;
// The driver's own write time-out, the one the write queue counts with:
// 100 ms a byte plus 1 s. The queue counts it from the moment a frame was
// written, the driver from the start of the transfer, which is never sooner.
constexpr auto kWriteConstantMs = static_cast<DWORD>(WriteTimeoutMs(0));
constexpr auto kWriteMsPerByte = static_cast<DWORD>(WriteTimeoutMs(1) - WriteTimeoutMs(0));
// Reads return at once with what is buffered, else on the first byte, else
// after this long with nothing; the monitor then simply reads again. An hour
// keeps an idle port asleep; the value must stay below MAXDWORD.
constexpr DWORD kFirstByteWaitMs = 60 * 60 * 1000;
// A read of bytes already queued returns at once; this bounds a driver that does not.
constexpr DWORD kReadPatienceMs = 200;
// After a failed read that does not mean the device is gone, the monitor
// waits this long before it reads again, so that a failure repeating at once
// cannot spin it.
constexpr DWORD kFailedReadPauseMs = 100;
// How long Close waits for the monitor: long enough for a monitor whose
// cancelled wait did not end to give it up and end itself.
constexpr DWORD kMonitorEndPatienceMs = kCancelPatienceMs + 1000;

// The sensor's line, with the window's own time-outs on top.
bool Configure(HANDLE port) {
  if (!SetUpSensorLine(port)) return false;
  COMMTIMEOUTS timeouts{MAXDWORD, MAXDWORD, kFirstByteWaitMs, kWriteMsPerByte, kWriteConstantMs};
  return SetCommTimeouts(port, &timeouts) != FALSE;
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

// Appends the bytes waiting in the driver's input queue, as many as `call`
// holds, and reads no more than that: a longer read would wait under Wine.
// `call` is used again for the next read; a new one replaces it when the
// driver kept it. False when the device is gone.
bool ReadQueued(HANDLE port, std::unique_ptr<Pending>& call, std::vector<std::uint8_t>& into) {
  const long queued = QueuedBytes(port);
  if (Gone(queued)) return false;
  if (queued <= 0) return true;
  if (!call) call = std::make_unique<Pending>(HeldBytes::kLimit);
  const auto size = static_cast<DWORD>(std::min<std::size_t>(static_cast<std::size_t>(queued), call->bytes.size()));
  const Transferred read = Transfer(port, call, kReadPatienceMs, [&](Pending& memory) {
    return ReadFile(port, memory.bytes.data(), size, nullptr, &memory.overlapped) != FALSE;
  });
  if (read.error == ERROR_SUCCESS) into.insert(into.end(), call->bytes.begin(), call->bytes.begin() + read.count);
  return !MeansDeviceGone(PortCall::Transfer, read.error);
}

}  // namespace

struct ComDevice::Watch {
  Watch(HWND window, unsigned opening, HANDLE monitor_port, std::function<void()> hook)
      : hwnd(window), generation(opening), port(monitor_port), end_hook(std::move(hook)) {}
  ~Watch() {
    CloseHandle(port);
    CloseHandle(stop);
    CloseHandle(taken);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  void Post(Notice notice) const { PostMessageW(hwnd, kPortNotice, generation, notice); }
  // Tells the window thread once that the device went away.
  void ReportGone() {
    if (!gone_reported.exchange(true)) Post(kGone);
  }
  // Monitor: hands bytes over to the window thread and tells it, unless a
  // notification it has not yet taken will.
  void HandOver(std::span<const std::uint8_t> bytes) {
    if (held.HandOver(bytes)) Post(kBytes);
  }

  const HWND hwnd;
  const unsigned generation;
  // The monitor's own handle of the port: it stays valid for a monitor that
  // Close gave up on, whatever becomes of the window thread's handle.
  const HANDLE port;
  const std::function<void()> end_hook;
  const HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Set when the window thread takes bytes: a full hand-over has room again.
  const HANDLE taken = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<bool> gone_reported{false};
  HeldBytes held;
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
  if (events_ != nullptr) DeliverBytes();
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
  const std::size_t count = watch_->held.Take(data, size);
  if (count > 0) SetEvent(watch_->taken);
  return count;
}

DWORD WINAPI ComDevice::Monitor(void* share) {
  const std::shared_ptr<Watch> watch = std::move(*static_cast<std::shared_ptr<Watch>*>(share));
  delete static_cast<std::shared_ptr<Watch>*>(share);
  // One byte at a time: a longer read waits under Wine until its whole buffer is full.
  auto first = std::make_unique<Pending>(1);
  std::unique_ptr<Pending> queued;
  bool reading = false;  // a read of the first byte is under way
  for (;;) {
    if (watch->held.Full()) {
      const HANDLE waits[] = {watch->stop, watch->taken};
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) break;
      continue;
    }
    DWORD error = ERROR_SUCCESS;
    DWORD count = 0;
    if (!ReadFile(watch->port, first->bytes.data(), 1, nullptr, &first->overlapped)) error = GetLastError();
    if (error == ERROR_SUCCESS || error == ERROR_IO_PENDING) {
      const HANDLE waits[] = {watch->stop, first->overlapped.hEvent};
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
        reading = true;
        break;
      }
      error = GetOverlappedResult(watch->port, &first->overlapped, &count, FALSE) ? ERROR_SUCCESS : GetLastError();
    }
    // A hang-up ends the pending read, and every later one fails the same way at once.
    if (MeansDeviceGone(PortCall::Transfer, error)) {
      watch->ReportGone();
      break;
    }
    if (error != ERROR_SUCCESS) {
      if (WaitForSingleObject(watch->stop, kFailedReadPauseMs) == WAIT_OBJECT_0) break;
      continue;
    }
    // The long wait ended with nothing.
    if (count == 0) continue;
    // The first byte, then whatever queued behind it, go over together.
    std::vector<std::uint8_t> came{first->bytes.front()};
    const bool gone = !ReadQueued(watch->port, queued, came);
    watch->HandOver(came);
    if (gone) {
      watch->ReportGone();
      break;
    }
  }
  // Cancelled at once: a read left pending would take a byte meant for the
  // port's next opening.
  if (reading) CancelIoEx(watch->port, &first->overlapped);
  if (watch->end_hook) watch->end_hook();
  if (reading) Finish(watch->port, first, 0);
  return 0;
}

void ComDevice::OnNotice(WPARAM generation, LPARAM notice) {
  if (!watch_ || generation != watch_->generation || events_ == nullptr) return;
  if (notice == kGone) {
    events_->DeviceGone();
  } else {
    DeliverBytes();
  }
}

void ComDevice::DeliverBytes() {
  // Reported again only when more bytes came since.
  const std::size_t count = watch_->held.TakeNotice();
  if (count > 0) events_->Received(static_cast<int>(count));
}

}  // namespace np72::win32
