/*
 * Counts another process's threads from a Toolhelp process snapshot and its handles from the
 * system-wide handle table. SettledUsageOf takes the minimum of eleven samples for each count.
 * Either count is -1 when its lookup fails.
 */
#include "process_usage.h"

#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <vector>

namespace np72::e2e {

namespace {

int ThreadsOf(DWORD process_id) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  // Stays -1 when the process is not in the snapshot, as happens after it has ended.
  int threads = -1;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == process_id) threads = static_cast<int>(entry.cntThreads);
  }
  CloseHandle(snapshot);
  return threads;
}

// The system's handle table, as NtQuerySystemInformation's class 16 gives it:
// Wine has no GetProcessHandleCount for another process.
struct HandleEntry {
  ULONG process_id;
  BYTE object_type;
  BYTE flags;
  USHORT handle;
  PVOID object;
  ACCESS_MASK access;
};
struct HandleTable {
  ULONG count;
  // entries[1] stands for a variable-length tail that is read past its declared size, up to count.
  HandleEntry entries[1];
};
constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

int HandlesOf(DWORD process_id) {
  // The buffer starts at 1 MiB and doubles after each length-mismatch status until the table fits;
  // any other failing status gives -1.
  std::vector<char> buffer(1 << 20);
  ULONG length = 0;
  NTSTATUS status;
  while ((status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                                            &length)) == kInfoLengthMismatch) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0) return -1;
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  int handles = 0;
  // Every entry in the system's table is scanned, and only those carrying this process's ID are
  // counted.
  for (ULONG i = 0; i < table->count; ++i) handles += table->entries[i].process_id == process_id ? 1 : 0;
  return handles;
}

}  // namespace

Usage UsageOf(DWORD process_id) {
  return {ThreadsOf(process_id), HandlesOf(process_id)};
}

Usage SettledUsageOf(DWORD process_id) {
  Usage least = UsageOf(process_id);
  // The first sample plus ten more taken 50 ms apart. The minimum is taken per field, so the
  // thread and handle counts may come from different samples.
  for (int look = 0; look < 10; ++look) {
    Sleep(50);
    const Usage now = UsageOf(process_id);
    least.threads = std::min(least.threads, now.threads);
    least.handles = std::min(least.handles, now.handles);
  }
  return least;
}

}  // namespace np72::e2e
