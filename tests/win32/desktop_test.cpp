// The real np72.exe as the desktop sees it: the name Windows shows for the
// program, its declared display scaling, its window on a scaled display, and
// the keyboard going round its form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device_registry.h"
#include "e2e_tool.h"
#include "win32/dpi.h"
#include "win32/text.h"
#include "window/control_table.h"

namespace np72::e2e {
namespace {

std::wstring ExePath() {
  return win32::Wide(NP72_EXE);
}

std::string VersionString(const wchar_t* name) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(ExePath().c_str(), &ignored);
  if (size == 0) return "(no version resource)";
  std::string data(size, '\0');
  if (!GetFileVersionInfoW(ExePath().c_str(), 0, size, data.data())) return "(unreadable)";
  struct Translation {
    WORD language, code_page;
  }* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length)) {
    return "(no translation)";
  }
  wchar_t path[64];
  wsprintfW(path, L"\\StringFileInfo\\%04x%04x\\%s", translation->language, translation->code_page, name);
  wchar_t* value = nullptr;
  if (!VerQueryValueW(data.data(), path, reinterpret_cast<void**>(&value), &length)) return "(none)";
  return win32::Utf8(value);
}

TEST(DesktopTest, TheProgramIsNamedNp72Viewer) {
  // The task bar groups the program's windows and names the group (and its
  // jump list) after the file's description; the window's own title stays.
  EXPECT_EQ(VersionString(L"FileDescription"), "NP72 Viewer");
  EXPECT_EQ(VersionString(L"ProductName"), "NP72 Viewer");
}

TEST(DesktopTest, TheProgramDeclaresPerMonitorDpiAwareness) {
  HMODULE exe = LoadLibraryExW(ExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(exe, nullptr);
  HRSRC resource = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(resource, nullptr) << "no manifest";
  const std::string manifest(static_cast<const char*>(LockResource(LoadResource(exe, resource))),
                             SizeofResource(exe, resource));
  FreeLibrary(exe);
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << manifest;
}

TEST(DesktopTest, OnADisplayOf144DpiTheWindowStartsScaledByOneAndAHalf) {
  constexpr int kDpi = 144;
  const std::unique_ptr<Tool> tool = StartAtDpi(kDpi);
  HWND window = tool->Window();
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  EXPECT_EQ(outer.left, win32::Scaled(kMainWindow.left, kDpi));
  EXPECT_EQ(outer.top, win32::Scaled(kMainWindow.top, kDpi));
  // The client area of the table's frame at 96 dpi (this process's scale), scaled.
  const SIZE frame96 = win32::FrameAround(window, {0, 0}, 96);
  EXPECT_EQ(client.right, win32::Scaled(kMainWindow.width - frame96.cx, kDpi));
  EXPECT_EQ(client.bottom, win32::Scaled(kMainWindow.height - frame96.cy, kDpi));
  for (const ControlRow& row : ControlTable()) {
    if (row.kind == ControlKind::Label) continue;  // labels may grow to their text
    SCOPED_TRACE(ControlName(row.id));
    RECT rect;
    GetWindowRect(tool->Of(row.id), &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(tool->Of(row.id)), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, win32::Scaled(row.left, kDpi));
    EXPECT_EQ(rect.top, win32::Scaled(row.top, kDpi));
    EXPECT_EQ(rect.right - rect.left, win32::Scaled(row.width, kDpi));
    EXPECT_EQ(rect.bottom - rect.top, win32::Scaled(row.height, kDpi));
  }
}

// The focused control of another process's window, by the control table's name.
std::string FocusedIn(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || info.hwndFocus == nullptr) return "none";
  const int index = GetDlgCtrlID(info.hwndFocus) - ControlId(Control::Form1);
  if (index <= 0 || index >= static_cast<int>(kControlCount)) return "none";
  return ControlName(static_cast<Control>(index));
}

void PressTab() {
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = VK_TAB;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

TEST(DesktopTest, TabGoesRoundTheActiveToolsFormInTabOrder) {
  testing_registry::SetFriendlyName("NP72000123", REG_SZ, L"USB Serial Device (COM5)");
  Tool tool;  // the sensor is present at start: the active look
  testing_registry::RemoveDeviceKey("NP72000123");
  ASSERT_TRUE(WaitFor([&] { return tool.Text(Control::Label10) == "Устройство активно"; }));
  SetForegroundWindow(tool.Window());
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == tool.Window(); }));
  const std::vector<std::string> expected = {
      "Edit11", "Edit12", "Button9", "Button6", "Button2", "MaskEdit1", "MaskEdit2", "MaskEdit3",
      "MaskEdit4", "Button5", "Button4", "Edit13", "Edit2", "Button7", "Button3", "Edit11"};
  std::vector<std::string> seen;
  for (const std::string& next : expected) {
    PressTab();
    WaitFor([&] { return FocusedIn(tool.Window()) == next; }, 2000);
    seen.push_back(FocusedIn(tool.Window()));
  }
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace np72::e2e
