#include "win32/com_write_channel.h"

#include <algorithm>

#include "link/device_gone.h"

namespace np72::win32 {

ComWriteChannel::ComWriteChannel(HANDLE port, std::function<void()> gone) : port_(port), gone_(std::move(gone)) {}

ComWriteChannel::~ComWriteChannel() {
  if (call_) Finish(port_, call_, 0);
}

std::size_t ComWriteChannel::Offer(std::span<const std::uint8_t> bytes) {
  if (Holding()) return 0;
  auto call = std::make_unique<Pending>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), call->bytes.begin());
  if (WriteFile(port_, call->bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &call->overlapped) ||
      GetLastError() == ERROR_IO_PENDING) {
    call_ = std::move(call);
  } else {
    // A write that does not start is lost like one that times out.
    Fail(GetLastError());
  }
  return bytes.size();
}

bool ComWriteChannel::Holding() {
  if (!call_) return false;
  if (!call_->Ended()) return true;
  DWORD written = 0;
  if (!GetOverlappedResult(port_, &call_->overlapped, &written, FALSE)) Fail(GetLastError());
  call_.reset();
  return false;
}

void ComWriteChannel::TakeBack() {
  if (!call_) return;
  CancelIoEx(port_, &call_->overlapped);
  PurgeComm(port_, PURGE_TXABORT | PURGE_TXCLEAR);
}

void ComWriteChannel::Fail(DWORD error) const {
  // A write that failed or timed out only loses its frame; the link stays.
  if (MeansDeviceGone(PortCall::Transfer, error)) gone_();
}

}  // namespace np72::win32
