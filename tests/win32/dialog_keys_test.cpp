// The keyboard on the main window as the operator uses it: real key presses
// (SendInput) through the tool's own message handling, the focused control
// read back after each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/control_ops.h"
#include "win32/dialog_keys.h"
#include "win32/main_window.h"
#include "window_text.h"

namespace np72::win32 {
namespace {

using enum Control;

std::vector<int> g_clicked;  // control IDs of the clicks that reached the main window
WNDPROC g_window_proc = nullptr;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) g_clicked.push_back(LOWORD(wparam));
  return CallWindowProcW(g_window_proc, hwnd, message, wparam, lparam);
}

// One window for all the cases: Wine takes a while to show a window where no
// window manager runs.
class DialogKeysTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_window = new MainWindow;
    g_window_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(shared_window->Hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
  }
  static void TearDownTestSuite() {
    delete shared_window;
    shared_window = nullptr;
  }
  DialogKeysTest() { g_clicked.clear(); }

  // The window shown with only these of its containers visible, the focus on no control.
  void ShowWindowWith(std::initializer_list<Control> shown) {
    for (Control container : {Panel2, Panel1, GroupBox4}) {
      ops.SetVisible(container, std::find(shown.begin(), shown.end(), container) != shown.end());
    }
    window.Show();
    SetForegroundWindow(window.Hwnd());
    SetFocus(window.Hwnd());
    Pump(0);
  }

  // A key pressed and let go, with Shift held when asked; returns once the
  // message loop has handled the release.
  void Press(WORD key, bool shift = false) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD vk, bool up) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = vk;
      input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
      inputs.push_back(input);
    };
    if (shift) add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift) add(VK_SHIFT, true);
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
    Pump(shift ? VK_SHIFT : key);
  }

  // The tool's message loop until the release of `last_key` has been handled
  // (or for a moment when none is awaited).
  void Pump(WORD last_key) {
    const ULONGLONG end = GetTickCount64() + 2000;
    bool released = false;
    while (!released && GetTickCount64() < end) {
      MSG message;
      if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (last_key == 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        continue;
      }
      released = message.message == WM_KEYUP && message.wParam == last_key;
      if (HandleDialogKey(window, message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Pump(0);
  }

  std::string Focused() const {
    const auto control = window.ControlOf(GetFocus());
    return control ? ControlName(*control) : "none";
  }

  std::vector<std::string> FocusAfterPresses(std::size_t presses, bool shift) {
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < presses; ++i) {
      Press(VK_TAB, shift);
      seen.push_back(Focused());
    }
    return seen;
  }

  static MainWindow* shared_window;
  MainWindow& window = *shared_window;
  ControlOps ops{window};
};

MainWindow* DialogKeysTest::shared_window = nullptr;

// The active look: Panel2's controls (their group boxes in tab order, the
// "Текущие данные" buttons before the edit), then GroupBox4's button, then round.
const std::vector<std::string> kActiveLook = {
    "Edit11", "Edit12", "Button9", "Button6", "Button2", "MaskEdit1", "MaskEdit2", "MaskEdit3",
    "MaskEdit4", "Button5", "Button4", "Edit13", "Edit2", "Button7", "Button3", "Edit11"};

TEST_F(DialogKeysTest, TabGoesThroughTheVisibleControlsInTabOrderAndRound) {
  struct Case {
    std::initializer_list<Control> shown;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{}, {"none", "none"}},  // the waiting look has nothing to focus
      {{Panel2, GroupBox4}, kActiveLook},
      // The diagnostics panel, when shown, comes between the data panel and GroupBox4.
      {{Panel2, GroupBox4, Panel1},
       {"Edit11", "Edit12", "Button9", "Button6", "Button2", "MaskEdit1", "MaskEdit2", "MaskEdit3", "MaskEdit4",
        "Button5", "Button4", "Edit13", "Edit2", "Button7", "LogMemo", "Button11", "Button8", "Button1", "Button3",
        "Edit11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order.size());
    ShowWindowWith(c.shown);
    EXPECT_EQ(FocusAfterPresses(c.order.size(), false), c.order);
  }
}

TEST_F(DialogKeysTest, ShiftTabGoesTheOtherWay) {
  ShowWindowWith({Panel2, GroupBox4});
  std::vector<std::string> backwards(kActiveLook.rbegin() + 1, kActiveLook.rend());
  backwards.push_back(backwards.front());
  EXPECT_EQ(FocusAfterPresses(backwards.size(), true), backwards);
}

TEST_F(DialogKeysTest, TabLeavesAControlThatWasHidden) {
  ShowWindowWith({Panel2, GroupBox4});
  FocusAfterPresses(3, false);  // Button9, inside the data panel
  ops.SetVisible(Panel2, false);
  Press(VK_TAB);
  EXPECT_EQ(Focused(), "Button3");
}

TEST_F(DialogKeysTest, TabSelectsAReadOnlyEditsText) {
  ShowWindowWith({Panel2, GroupBox4});
  ops.SetText(Edit11, "1234");
  Press(VK_TAB);
  ASSERT_EQ(Focused(), "Edit11");
  DWORD first = 0, last = 0;
  SendMessageW(window.Of(Edit11), EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(last, 4u);
}

// A settings field entered by Tab has its value selected: the digits typed
// replace it, rather than overwrite it from the left ("100" and 5 give 5, not 500).
TEST_F(DialogKeysTest, TabSelectsASettingsFieldSoThatTypingReplacesIt) {
  ShowWindowWith({Panel2, GroupBox4});
  ops.SetMaskText(MaskEdit1, "100");
  FocusAfterPresses(6, false);
  ASSERT_EQ(Focused(), "MaskEdit1");
  SendMessageW(window.Of(MaskEdit1), WM_CHAR, L'5', 0);
  EXPECT_EQ(ops.MaskText(MaskEdit1), "5   ");
}

TEST_F(DialogKeysTest, SpaceAndEnterPressTheFocusedButtonOnly) {
  ShowWindowWith({Panel2, GroupBox4, Panel1});
  ops.ClearLines(LogMemo);
  SetFocus(window.Of(Button9));
  Press(VK_SPACE);
  Press(VK_RETURN);
  EXPECT_EQ(g_clicked, (std::vector<int>{ControlId(Button9), ControlId(Button9)}));

  g_clicked.clear();
  SetFocus(window.Of(Edit11));
  Press(VK_RETURN);
  Press(VK_SPACE);
  SetFocus(window.Of(MaskEdit2));
  Press(VK_RETURN);
  SetFocus(window.Of(LogMemo));
  Press(VK_RETURN);  // a new line in the log, as the operator may type there
  EXPECT_EQ(g_clicked, std::vector<int>{});
  EXPECT_EQ(TextOf(window.Of(LogMemo)), "\r\n");
  EXPECT_EQ(TextOf(window.Of(MaskEdit2)), "100 ");
}

TEST_F(DialogKeysTest, TheFocusComesBackWhenTheWindowIsActivatedAgain) {
  ShowWindowWith({Panel2, GroupBox4});
  FocusAfterPresses(2, false);
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  SetActiveWindow(other);
  Pump(0);
  ASSERT_NE(Focused(), "Edit12");
  SetActiveWindow(window.Hwnd());
  Pump(0);
  EXPECT_EQ(Focused(), "Edit12");
  DestroyWindow(other);
}

TEST_F(DialogKeysTest, TheStackingOrderStaysThatOfTheTable) {
  // Panel1 lies over Panel2: nearer the top of the window's children.
  int panel1 = -1, panel2 = -1, at = 0;
  for (HWND child = GetWindow(window.Hwnd(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT), ++at) {
    if (child == window.Of(Panel1)) panel1 = at;
    if (child == window.Of(Panel2)) panel2 = at;
  }
  ASSERT_GE(panel1, 0);
  EXPECT_LT(panel1, panel2);
}

}  // namespace
}  // namespace np72::win32
