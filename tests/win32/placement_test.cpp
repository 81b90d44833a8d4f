// The real np72.exe on a common laptop screen, 1920 x 1080 at 144 dpi (150 %),
// where the table's position, scaled, would put the right and bottom parts of
// the window off the screen. scripts/test-win32.sh runs it on such a screen.
#include <gtest/gtest.h>

#include <memory>

#include "e2e_tool.h"
#include "win32/dpi.h"
#include "window/control_table.h"

namespace np72::e2e {
namespace {

TEST(PlacementTest, OnA1080pScreenAt144DpiTheWholeWindowOpensInTheWorkAreaAtItsScaledSize) {
  constexpr int kDpi = 144;
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920) << "run on a 1920 x 1080 screen: scripts/test-win32.sh";
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080) << "run on a 1920 x 1080 screen: scripts/test-win32.sh";
  const std::unique_ptr<Tool> tool = StartAtDpi(kDpi);
  HWND window = tool->Window();
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT& work = monitor.rcWork;

  // The size stays the table's, scaled.
  const SIZE frame96 = win32::FrameAround(window, {0, 0}, 96);
  EXPECT_EQ(client.right, win32::Scaled(kMainWindow.width - frame96.cx, kDpi));
  EXPECT_EQ(client.bottom, win32::Scaled(kMainWindow.height - frame96.cy, kDpi));
  // The whole frame lies in the work area.
  EXPECT_GE(outer.left, work.left);
  EXPECT_GE(outer.top, work.top);
  EXPECT_LE(outer.right, work.right);
  EXPECT_LE(outer.bottom, work.bottom);
  // Moved the least: at the table's position it would cross the right and
  // bottom edges, so now it meets them.
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  ASSERT_GT(win32::Scaled(kMainWindow.left, kDpi) + width, work.right);
  ASSERT_GT(win32::Scaled(kMainWindow.top, kDpi) + height, work.bottom);
  EXPECT_EQ(outer.right, work.right);
  EXPECT_EQ(outer.bottom, work.bottom);
}

}  // namespace
}  // namespace np72::e2e
