/*
 * Holds an overlapped call's manual-reset event and buffer, and waits for a call to end,
 * cancelling it when it runs past its patience.
 */
#include "win32/overlapped_call.h"

namespace np72::win32 {

Pending::Pending(std::size_t size) : bytes(size) {
  // Manual-reset and unsignalled, so Ended and Finish can both test the event without consuming
  // it.
  overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

Pending::~Pending() {
  CloseHandle(overlapped.hEvent);
}

bool Finish(HANDLE port, std::unique_ptr<Pending>& call, DWORD patience_ms) {
  if (WaitForSingleObject(call->overlapped.hEvent, patience_ms) == WAIT_OBJECT_0) return true;
  CancelIoEx(port, &call->overlapped);
  if (WaitForSingleObject(call->overlapped.hEvent, kCancelPatienceMs) == WAIT_OBJECT_0) return true;
  // Releasing the Pending leaves `call` empty and keeps its OVERLAPPED and bytes alive for the
  // driver.
  static_cast<void>(call.release());
  return false;
}

}  // namespace np72::win32
