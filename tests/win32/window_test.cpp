// The main window as built from the control table, read back through Win32.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

#include "win32/control_ops.h"
#include "win32/main_window.h"
#include "window_text.h"
#include "win32/text.h"
#include "window/control_table.h"

namespace np72::win32 {
namespace {

class MainWindowTest : public testing::Test {
 protected:
  // The control's window, found the way another program would: by control ID below its parent.
  HWND Find(Control control) const {
    if (control == Control::Form1) return window.Hwnd();
    return GetDlgItem(Find(RowOf(control).parent), ControlId(control));
  }
  // Shows everything that holds the control, as the active look does.
  void ShowWhatHolds(Control control) {
    for (Control c = RowOf(control).parent; c != Control::Form1; c = RowOf(c).parent) ops.SetVisible(c, true);
  }

  MainWindow window;
  ControlOps ops{window};
};

TEST_F(MainWindowTest, FrameHasTitlePositionSizeAndNoMaximiseButton) {
  EXPECT_EQ(TextOf(window.Hwnd()), "НП72");
  RECT rect;
  GetWindowRect(window.Hwnd(), &rect);
  EXPECT_EQ(rect.left, 646);
  EXPECT_EQ(rect.top, 177);
  EXPECT_EQ(rect.right - rect.left, 926);
  EXPECT_EQ(rect.bottom - rect.top, 615);
  const LONG style = GetWindowLongW(window.Hwnd(), GWL_STYLE);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0);
  EXPECT_NE(style & WS_SYSMENU, 0);
  EXPECT_NE(style & WS_THICKFRAME, 0);
  EXPECT_EQ(GetClassLongPtrW(window.Hwnd(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

TEST_F(MainWindowTest, EveryControlHasItsTextPlaceSizeVisibilityAndFont) {
  for (const ControlRow& row : ControlTable()) {
    SCOPED_TRACE(ControlName(row.id));
    HWND control = Find(row.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control, window.Of(row.id));
    EXPECT_EQ(TextOf(control), row.text);
    const RECT rect = RectInParent(control);
    EXPECT_EQ(rect.left, row.left);
    EXPECT_EQ(rect.top, row.top);
    // A label is wider than the table says only where this font needs more for its text.
    EXPECT_EQ(rect.right - rect.left, row.kind == ControlKind::Label ? std::max(row.width, TextWidth(control)) : row.width);
    EXPECT_EQ(rect.bottom - rect.top, row.height);
    EXPECT_EQ((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0, row.visibleAtStart);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(Utf8(font.lfFaceName), row.font.family);
    EXPECT_EQ(font.lfHeight, -row.font.pixelHeight);
  }
}

TEST_F(MainWindowTest, ControlsAreOfTheirKind) {
  struct Case {
    Control control;
    const wchar_t* className;
    LONG style;  // bits that must be set
  };
  const Case cases[] = {
      {Control::Panel3, L"TPanel", 0x0001},  // lowered bevel
      {Control::GroupBox1, L"TGroupBox", 0},
      {Control::Label10, L"Static", SS_LEFTNOWORDWRAP},
      {Control::Edit2, L"Edit", ES_READONLY},
      {Control::MaskEdit4, L"TMaskEdit", WS_TABSTOP},
      {Control::Button6, L"Button", WS_TABSTOP},
      {Control::LogMemo, L"Edit", ES_MULTILINE | WS_VSCROLL},
      {Control::Image1, L"TImage", 0},
      {Control::Chart1, L"TChart", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ControlName(c.control));
    wchar_t name[32] = {};
    GetClassNameW(Find(c.control), name, 32);
    EXPECT_EQ(lstrcmpiW(name, c.className), 0) << Utf8(name);
    EXPECT_EQ(GetWindowLongW(Find(c.control), GWL_STYLE) & c.style, c.style);
  }
  EXPECT_EQ(GetWindowLongW(Find(Control::Panel2), GWL_STYLE) & 0x0001, 0);  // raised
}

TEST_F(MainWindowTest, ALabelGrowsToTheRightWithItsTextOnOneLine) {
  HWND label = Find(Control::Label6);
  const RECT before = RectInParent(label);
  ops.SetText(Control::Label6, "5D 01 00 10 00 20 00 4C 5D 01 00 10 00 20 00 4C");
  const RECT after = RectInParent(label);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  EXPECT_GT(after.right - after.left, 200);
  EXPECT_EQ(TextOf(label), "5D 01 00 10 00 20 00 4C 5D 01 00 10 00 20 00 4C");
}

TEST_F(MainWindowTest, ContainersShowAndHideWithEverythingInThem) {
  ops.SetVisible(Control::Panel2, true);
  window.Show();
  EXPECT_TRUE(IsWindowVisible(Find(Control::Button6)));
  EXPECT_FALSE(IsWindowVisible(Find(Control::Button3)));  // GroupBox4 still hidden
  ops.SetVisible(Control::Panel2, false);
  EXPECT_FALSE(IsWindowVisible(Find(Control::Button6)));
  EXPECT_TRUE(IsWindowVisible(Find(Control::Label10)));
}

TEST_F(MainWindowTest, TheLogTakesLinesAtItsEndAndEmpties) {
  ops.AppendLine(Control::LogMemo, "0---7");
  ops.AppendLine(Control::LogMemo, "Подкл.");
  EXPECT_EQ(TextOf(Find(Control::LogMemo)), "0---7\r\nПодкл.");
  ops.ClearLines(Control::LogMemo);
  EXPECT_EQ(TextOf(Find(Control::LogMemo)), "");
}

TEST_F(MainWindowTest, TextsReachTheirControls) {
  ops.SetText(Control::Panel4, "Программа в норме");
  ops.SetText(Control::Edit13, "1234 мВ");
  ops.Clear(Control::Edit11);
  EXPECT_EQ(TextOf(Find(Control::Panel4)), "Программа в норме");
  EXPECT_EQ(TextOf(Find(Control::Edit13)), "1234 мВ");
  EXPECT_EQ(TextOf(Find(Control::Edit11)), "");
}

// Twice a second the poll sets most of the window again to what it shows;
// under Wine each text set and each repaint costs the window thread's CPU.
WNDPROC g_counted_proc = nullptr;
int g_texts_set = 0;

LRESULT CALLBACK CountingTexts(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SETTEXT) ++g_texts_set;
  return CallWindowProcW(g_counted_proc, hwnd, message, wparam, lparam);
}

TEST_F(MainWindowTest, ATextShownAgainIsNotSetAgain) {
  for (const Control control : {Control::Label9, Control::Edit13, Control::Panel4}) {
    SCOPED_TRACE(ControlName(control));
    HWND hwnd = Find(control);
    ops.SetText(control, "a");
    g_counted_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingTexts)));
    g_texts_set = 0;
    ops.SetText(control, "a");
    EXPECT_EQ(g_texts_set, 0);
    ops.SetText(control, "b");
    EXPECT_EQ(g_texts_set, 1);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_counted_proc));
  }
}

TEST_F(MainWindowTest, AColourShownAgainRepaintsNothingAndANewOneRepaints) {
  window.Show();
  // A status flag, with what holds it shown as in the active look.
  const Control panel = Control::FlagPorog1;
  ShowWhatHolds(panel);
  struct Case {
    Control control;
    std::function<void(bool)> paint;
  };
  const Case cases[] = {
      {panel, [&](bool on) { ops.SetColour(panel, on ? Colour::Red : Colour::ButtonFace); }},
      {Control::Image1, [&](bool on) { ops.PaintImage(Control::Image1, on ? Colour::Green : Colour::ButtonFace); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ControlName(c.control));
    HWND control = Find(c.control);
    ASSERT_TRUE(IsWindowVisible(control));
    c.paint(true);
    UpdateWindow(window.Hwnd());
    ASSERT_FALSE(GetUpdateRect(control, nullptr, FALSE));
    c.paint(true);
    EXPECT_FALSE(GetUpdateRect(control, nullptr, FALSE));
    c.paint(false);
    EXPECT_TRUE(GetUpdateRect(control, nullptr, FALSE));
  }
}

TEST_F(MainWindowTest, AnEditSetToTheTextItShowsKeepsItsSelection) {
  HWND edit = Find(Control::Edit13);
  ops.SetText(Control::Edit13, "1234 мв");
  SendMessageW(edit, EM_SETSEL, 1, 3);
  ops.SetText(Control::Edit13, "1234 мв");
  DWORD first = 0;
  DWORD last = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(last, 3u);
}

// The chart repaints into a buffer it keeps: a new line replaces the old one,
// nothing of the old one is left.
TEST_F(MainWindowTest, TheChartShowsOnlyTheNewestLine) {
  window.Show();
  ShowWhatHolds(Control::Chart1);
  HWND chart = Find(Control::Chart1);
  ASSERT_TRUE(IsWindowVisible(chart));
  // Red pixels in the upper and the lower half of the chart.
  const auto red_halves = [&] {
    UpdateWindow(chart);
    RECT client;
    GetClientRect(chart, &client);
    HDC dc = GetDC(chart);
    std::pair<int, int> red{0, 0};
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; x += 2) {
        if (GetPixel(dc, x, y) == RGB(255, 0, 0)) ++(y < client.bottom / 2 ? red.first : red.second);
      }
    }
    ReleaseDC(chart, dc);
    return red;
  };
  const auto line_at = [&](int value) {
    ops.ClearSeries(Control::Series1);
    for (int x = 1; x <= 200; ++x) ops.AddPoint(Control::Series1, x, value, Colour::Red);
  };
  line_at(2300);
  auto [upper, lower] = red_halves();
  EXPECT_GT(upper, 0);
  EXPECT_EQ(lower, 0);
  line_at(200);
  std::tie(upper, lower) = red_halves();
  EXPECT_EQ(upper, 0);
  EXPECT_GT(lower, 0);
}

// Several fields may hold a selection (each entered by Tab selects its
// value), but only the one with the focus shows it: the operator sees which
// field takes the digits.
TEST_F(MainWindowTest, OnlyTheFocusedSettingsFieldShowsItsSelection) {
  window.Show();
  ShowWhatHolds(Control::MaskEdit4);
  const Control fields[] = {Control::MaskEdit4, Control::MaskEdit3};
  for (const Control field : fields) {
    ops.SetMaskText(field, "2000");
    SendMessageW(Find(field), EM_SETSEL, 0, -1);
  }
  // Black pixels: the digits, and the background of a shown selection, which is inverted.
  const auto black = [&](Control field) {
    HWND hwnd = Find(field);
    UpdateWindow(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) count += GetPixel(dc, x, y) == RGB(0, 0, 0);
    }
    ReleaseDC(hwnd, dc);
    return count;
  };
  for (const Control focused : fields) {
    SetFocus(Find(focused));
    const Control other = focused == fields[0] ? fields[1] : fields[0];
    EXPECT_GT(black(focused), 2 * black(other)) << ControlName(focused);
  }
}

TEST_F(MainWindowTest, TheIndicatorKeepsItsBrush) {
  ops.PaintImage(Control::Image1, Colour::Green);
  EXPECT_EQ(ops.ImageBrush(Control::Image1), Colour::Green);
  ops.PaintImage(Control::Image1, Colour::Red);
  EXPECT_EQ(ops.ImageBrush(Control::Image1), Colour::Red);
}

}  // namespace
}  // namespace np72::win32
