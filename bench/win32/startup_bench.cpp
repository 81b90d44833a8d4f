// Time from np72.exe's start to its window shown, under Wine as on Windows:
// starts the program, watches for its visible TForm1 window, closes it, and
// prints the median of several starts.
//
//   np72_win32_startup_bench.exe STARTS PROGRAM
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Carries the wanted process id into the EnumWindows callback and brings the match back out; found
// stays null when no window matches.
struct Search {
  DWORD process_id;
  HWND found;
};

// Returns the first top-level window that belongs to the process, has class TForm1 and is visible,
// or null if there is none yet.
HWND ShownWindowOf(DWORD process_id) {
  Search search{process_id, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM param) {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        wchar_t name[16] = {};
        GetClassNameW(hwnd, name, 16);
        // Returning TRUE lets enumeration go on, while FALSE stops it at the first match.
        if (pid != s->process_id || lstrcmpW(name, L"TForm1") != 0 || !IsWindowVisible(hwnd)) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Counter ticks become milliseconds through the counter's frequency, e.g. 30000 ticks at 10 MHz
// give 3 ms.
double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: np72_win32_startup_bench STARTS PROGRAM\n");
    return 2;
  }
  // atoi gives 0 for a non-number, so a bad or zero count still makes one start.
  const int starts = std::max(1, std::atoi(argv[1]));
  std::vector<double> times;
  for (int i = 0; i < starts; ++i) {
    // The path is quoted so that a path with spaces stays one program name.
    std::string command = std::string("\"") + argv[2] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER start, shown;
    // The clock starts before CreateProcessA, so process creation counts in each time.
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
      std::fprintf(stderr, "%s did not start\n", argv[2]);
      return 1;
    }
    HWND window = nullptr;
    // The window is polled about every millisecond for at most 20 s, and shown is read right after
    // the loop, so the poll interval adds to each time.
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while ((window = ShownWindowOf(process.dwProcessId)) == nullptr && GetTickCount64() < deadline) Sleep(1);
    QueryPerformanceCounter(&shown);
    if (window == nullptr) {
      std::fprintf(stderr, "no window shown\n");
      TerminateProcess(process.hProcess, 1);
      return 1;
    }
    times.push_back(Milliseconds(start, shown));
    // The window is asked to close; if the process has not ended within 10 s it is killed, so the
    // next start does not meet a leftover instance.
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // The median is the middle element after sorting; for an even count it is the upper of the two
  // middle values, e.g. 4 starts give times[2].
  std::sort(times.begin(), times.end());
  std::printf("start to window shown, %d starts: median %.0f ms (%.0f..%.0f)\n", starts, times[times.size() / 2],
              times.front(), times.back());
  return 0;
}
