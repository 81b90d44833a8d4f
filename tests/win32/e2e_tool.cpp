/*
 * Starts np72.exe as a child process and drives it from this process through window messages, and
 * reads the simulator's log and appends to its command file at paths taken from the environment. A
 * Tool owns the process handles and the main window, which it finds by class name. Of resolves any
 * control by walking the table's parents up to Form1 and asking GetDlgItem for each ID, and Text,
 * SetText, Visible and Click all go through it. The message-box helpers find the process's visible
 * "NP72 Viewer" window by its title. The destructor closes a still-running tool, terminates it if
 * closing fails, and then releases both handles.
 */
#include "e2e_tool.h"

#include <dbt.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "display_scale.h"
#include "win32/text.h"
#include "window/control_table.h"

namespace np72::e2e {

namespace {

// Throws instead of returning an empty string, so a run without the script's environment fails
// with this hint rather than opening an unset path.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) throw std::runtime_error(std::string(name) + " is not set: run scripts/test-win32.sh");
  return value;
}

// The first top-level window of the process that `matches` accepts.
HWND TopWindowOf(DWORD process_id, bool (*matches)(HWND)) {
  // State handed to the EnumWindows callback through LPARAM, because a lambda that converts to a
  // callback can capture nothing; found stays null when no window matches.
  struct Search {
    DWORD pid;
    bool (*matches)(HWND);
    HWND found;
  } search{process_id, matches, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM param) {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        // Returning TRUE goes on to the next window and FALSE stops at the first match, so only
        // the first window EnumWindows reports is kept.
        if (pid != s->pid || !s->matches(hwnd)) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND MainWindowOf(DWORD process_id) {
  return TopWindowOf(process_id, [](HWND hwnd) {
    // The 16-character buffer truncates longer class names, and a truncated name can never equal
    // "TForm1".
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    return lstrcmpW(name, L"TForm1") == 0;
  });
}

std::string WindowTextOf(HWND hwnd) {
  wchar_t text[4096] = {};
  DWORD_PTR ignored = 0;
  // On a hung window this gives up after 2 s, leaving the buffer all zeros so the result is an
  // empty string; WM_GETTEXT keeps room for the terminator, so text is cut at 4095 characters.
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &ignored);
  return win32::Utf8(text);
}

}  // namespace

PROCESS_INFORMATION StartTool() {
  // The quotes keep a path with spaces as one argument; CreateProcessW may write into its command
  // buffer, which is why a mutable wstring's data() is passed.
  std::wstring command = L"\"" + win32::Wide(NP72_EXE) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The two handles returned belong to the caller: Tool's destructor closes them, and anyone
  // calling StartTool alone must close both.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    throw std::runtime_error("np72.exe did not start");
  }
  return process;
}

Tool::Tool() : process_(StartTool()) {
  // The window is there once FormCreate has run and it is shown.
  WaitFor([&] { return (window_ = MainWindowOf(process_.dwProcessId)) != nullptr && IsWindowVisible(window_); }, 20000);
  if (window_ == nullptr) throw std::runtime_error("np72.exe showed no window");
}

Tool::~Tool() {
  // A zero timeout only tests whether the process has ended; a running one first gets WM_CLOSE and
  // 10 s, and is terminated with exit code 1 only if it is still running after that.
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT && !Close()) TerminateProcess(process_.hProcess, 1);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

bool Tool::Close() {
  // PostMessageW does not wait for the window thread, so the wait on the process handle is what
  // shows that the close finished.
  PostMessageW(window_, WM_CLOSE, 0, 0);
  return WaitForSingleObject(process_.hProcess, 10000) == WAIT_OBJECT_0;
}

HWND Tool::Of(Control control) const {
  if (control == Control::Form1) return window_;
  // The parent's window is found first, recursively up to Form1, and then the child by its control
  // ID; a null parent yields null.
  return GetDlgItem(Of(RowOf(control).parent), ControlId(control));
}

std::string Tool::Text(Control control) const {
  return WindowTextOf(Of(control));
}

void Tool::SetText(Control control, const std::string& text) const {
  const std::wstring wide = win32::Wide(text);
  SendMessageW(Of(control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

bool Tool::Visible(Control control) const {
  return IsWindowVisible(Of(control)) != FALSE;
}

void Tool::Click(Control control) const {
  SendMessageW(Of(control), BM_CLICK, 0, 0);
}

void Tool::DeviceChange(WPARAM code, const std::string& interface_name, Charset charset) const {
  // With no name the message carries lParam 0, a code with no record.
  if (interface_name.empty()) {
    SendMessageW(window_, WM_DEVICECHANGE, code, 0);
    return;
  }
  const std::wstring wide = win32::Wide(interface_name);
  // The name's bytes and their zero, in the record's character set.
  const std::size_t name_size =
      charset == Charset::Utf16 ? (wide.size() + 1) * sizeof(wchar_t) : interface_name.size() + 1;
  constexpr std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name);
  // The vector is zero-filled, so the name's terminator and any header fields not set below stay
  // zero. For example, "ab" takes (2+1)*2 = 6 name bytes as UTF-16 and 3 as ANSI. The A and W
  // records share the fields before dbcc_name, so one offset serves both.
  std::vector<char> record(kNameOffset + name_size, '\0');
  auto* header = reinterpret_cast<DEV_BROADCAST_HDR*>(record.data());
  header->dbch_size = static_cast<DWORD>(record.size());
  header->dbch_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  if (charset == Charset::Utf16) {
    std::memcpy(record.data() + kNameOffset, wide.data(), wide.size() * sizeof(wchar_t));
  } else {
    // copy writes no terminator; the zero comes from the vector's fill, and the ANSI branch copies
    // the UTF-8 bytes as they are.
    interface_name.copy(record.data() + kNameOffset, interface_name.size());
  }
  SendMessageW(window_, WM_DEVICECHANGE, code, reinterpret_cast<LPARAM>(record.data()));
}

std::unique_ptr<Tool> StartAtDpi(DWORD dpi) {
  // scale is destroyed only after make_unique returns, which is after Tool's constructor has
  // waited for the window to show.
  const testing_display::DisplayScale scale(dpi);
  return std::make_unique<Tool>();
}

HWND MessageBoxOf(DWORD process_id) {
  return TopWindowOf(process_id, [](HWND hwnd) {
    wchar_t title[32] = {};
    GetWindowTextW(hwnd, title, 32);
    return lstrcmpW(title, L"NP72 Viewer") == 0 && IsWindowVisible(hwnd) != FALSE;
  });
}

std::string MessageText(HWND box) {
  return WindowTextOf(GetDlgItem(box, 0xFFFF));
}

bool MessageHasIcon(HWND box) {
  // The message box's icon control holds an icon only when the box has one.
  HWND icon = GetDlgItem(box, 0x0440);
  // STM_GETICON returns the icon's handle, or 0 when the control holds none.
  return icon != nullptr && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
}

void PressOk(HWND box) {
  // Posted rather than sent, so the test does not block while the box closes.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

std::vector<Frame> ReceivedFrames() {
  std::ifstream log(Environment("NP72_SIM_LOG"));
  std::vector<Frame> frames;
  std::string line;
  while (std::getline(log, line)) {
    std::istringstream words(line);
    std::string word;
    // Only lines whose first word is "rx" count. Each later word is a hex byte, so "rx 5D 01"
    // gives {0x5D, 0x01}. A non-hex word makes stoul throw, and if the log file is missing the
    // result is empty.
    if (!(words >> word) || word != "rx") continue;
    Frame frame;
    while (words >> word) frame.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
    frames.push_back(frame);
  }
  return frames;
}

void SimulatorCommand(const std::string& line) {
  // Opened in append mode and closed on return, so each call adds one whole line after the lines
  // earlier calls wrote.
  std::ofstream commands(Environment("NP72_SIM_COMMANDS"), std::ios::app);
  commands << line << '\n';
}

}  // namespace np72::e2e
