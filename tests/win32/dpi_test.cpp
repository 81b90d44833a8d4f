// The main window on scaled displays: WM_DPICHANGED as Windows sends it when
// the window moves to a display of another scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "win32/control_ops.h"
#include "win32/dpi.h"
#include "win32/main_window.h"
#include "window_text.h"
#include "window/control_table.h"

namespace np72::win32 {
namespace {

using Edges = std::array<LONG, 4>;

Edges EdgesOf(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

SIZE ClientSize(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return {client.right, client.bottom};
}

class DpiTest : public testing::Test {
 protected:
  // What Windows does when the window comes onto a display of `dpi`: it
  // tells the window the new DPI with a rectangle for it. The rectangle here
  // keeps the window's frame as it is (this process's frame does not change
  // with the message) and scales the client area of 96 dpi.
  void MoveToDisplayOf(int dpi) {
    RECT outer, client;
    GetWindowRect(window.Hwnd(), &outer);
    GetClientRect(window.Hwnd(), &client);
    const SIZE scaled{MulDiv(client96.cx, dpi, 96), MulDiv(client96.cy, dpi, 96)};
    RECT suggested{outer.left, outer.top, outer.right + scaled.cx - client.right, outer.bottom + scaled.cy - client.bottom};
    SendMessageW(window.Hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  }

  std::map<Control, Edges> Layout() const {
    std::map<Control, Edges> rects;
    for (const ControlRow& row : ControlTable()) rects[row.id] = EdgesOf(RectInParent(window.Of(row.id)));
    return rects;
  }

  MainWindow window;
  ControlOps ops{window};
  const SIZE client96 = ClientSize(window.Hwnd());
};

// A label or button whose text it holds whole on one line (a button keeps
// room for its bevel).
bool HoldsItsText(HWND control, ControlKind kind, int dpi) {
  RECT rect;
  GetWindowRect(control, &rect);
  const int room = rect.right - rect.left - (kind == ControlKind::Button ? Scaled(6, dpi) : 0);
  return TextWidth(control) <= room;
}

TEST_F(DpiTest, EveryPlaceSizeAndFontScalesAndNoTextIsCut) {
  ASSERT_EQ(window.Dpi(), 96) << "run at 96 dpi";
  std::map<Control, bool> holds96;
  for (const ControlRow& row : ControlTable()) holds96[row.id] = HoldsItsText(window.Of(row.id), row.kind, 96);
  for (const int dpi : {120, 144, 192}) {
    SCOPED_TRACE(dpi);
    MoveToDisplayOf(dpi);
    EXPECT_EQ(window.Dpi(), dpi);
    const SIZE client = ClientSize(window.Hwnd());
    EXPECT_EQ(client.cx, MulDiv(client96.cx, dpi, 96));
    EXPECT_EQ(client.cy, MulDiv(client96.cy, dpi, 96));
    for (const ControlRow& row : ControlTable()) {
      SCOPED_TRACE(ControlName(row.id));
      HWND control = window.Of(row.id);
      const RECT rect = RectInParent(control);
      EXPECT_EQ(rect.left, Scaled(row.left, dpi));
      EXPECT_EQ(rect.top, Scaled(row.top, dpi));
      EXPECT_EQ(rect.bottom - rect.top, Scaled(row.height, dpi));
      // A label grows where its text has grown more than the scale.
      if (row.kind == ControlKind::Label) {
        EXPECT_EQ(rect.right - rect.left, std::max(Scaled(row.width, dpi), TextWidth(control)));
      } else {
        EXPECT_EQ(rect.right - rect.left, Scaled(row.width, dpi));
      }
      LOGFONTW font{};
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
      EXPECT_EQ(font.lfHeight, -Scaled(row.font.pixelHeight, dpi));
      if (row.kind == ControlKind::Label || (row.kind == ControlKind::Button && holds96[row.id])) {
        EXPECT_TRUE(HoldsItsText(control, row.kind, dpi));
      }
    }
  }
}

TEST_F(DpiTest, BackAt96NothingHasMovedByAPixel) {
  ops.SetText(Control::Label10, "Устройство активно");  // a label fitted to a new text
  const std::map<Control, Edges> before = Layout();
  RECT frame_before;
  GetWindowRect(window.Hwnd(), &frame_before);
  MoveToDisplayOf(192);
  MoveToDisplayOf(96);
  EXPECT_EQ(Layout(), before);
  RECT frame_after;
  GetWindowRect(window.Hwnd(), &frame_after);
  EXPECT_EQ(EdgesOf(frame_after), EdgesOf(frame_before));
}

TEST_F(DpiTest, TheSizeAskedForAnotherDisplayScalesTheClientArea) {
  const auto asked = [&](int dpi) {
    SIZE size{};
    EXPECT_TRUE(SendMessageW(window.Hwnd(), WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi),
                             reinterpret_cast<LPARAM>(&size)));
    return size;
  };
  RECT outer;
  GetWindowRect(window.Hwnd(), &outer);
  const SIZE same = asked(96);
  EXPECT_EQ(same.cx, outer.right - outer.left);
  EXPECT_EQ(same.cy, outer.bottom - outer.top);
  const SIZE client = ClientSize(window.Hwnd());
  const SIZE twice = asked(192);
  EXPECT_GE(twice.cx, 2 * client.cx);
  EXPECT_GE(twice.cy, 2 * client.cy);
  EXPECT_LT(twice.cx, 2 * client.cx + 100);
  EXPECT_LT(twice.cy, 2 * client.cy + 100);
}

TEST_F(DpiTest, AFittedLabelFitsItsTextAtTheNewScale) {
  ops.SetText(Control::Label6, "5D 01 00 10 00 20 00 4C");
  MoveToDisplayOf(144);
  HWND label = window.Of(Control::Label6);
  const RECT rect = RectInParent(label);
  EXPECT_EQ(rect.right - rect.left, TextWidth(label));
  EXPECT_EQ(rect.left, Scaled(58, 144));
  EXPECT_GT(rect.right - rect.left, Scaled(37, 144));
}

}  // namespace
}  // namespace np72::win32
