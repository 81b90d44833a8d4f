// Bevels that widen with the display scale, drawn into bitmaps and compared
// pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "win32/bevel.h"

namespace np72::win32 {
namespace {

constexpr int kSize = 24;

// A 24 x 24 bitmap of the button face with `draw` applied, as its pixels.
template <class Draw>
std::vector<COLORREF> Drawn(Draw draw) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kSize, kSize);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, kSize, kSize};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  draw(dc, all);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

constexpr UINT kEdges[] = {BDR_RAISEDOUTER, BDR_SUNKENOUTER, EDGE_ETCHED};

TEST(BevelTest, OnePixelWideItIsDrawEdgesOwn) {
  for (const UINT edge : kEdges) {
    SCOPED_TRACE(edge);
    const auto own = Drawn([&](HDC dc, RECT rect) { DrawBevel(dc, rect, edge, 1); });
    const auto system = Drawn([&](HDC dc, RECT rect) { DrawEdge(dc, &rect, edge, BF_RECT); });
    EXPECT_EQ(own, system);
  }
}

TEST(BevelTest, TwoPixelsWideEachLineIsDoubled) {
  for (const UINT edge : kEdges) {
    SCOPED_TRACE(edge);
    const auto thin = Drawn([&](HDC dc, RECT rect) { DrawEdge(dc, &rect, edge, BF_RECT); });
    const auto wide = Drawn([&](HDC dc, RECT rect) { DrawBevel(dc, rect, edge, 2); });
    const auto at = [](const std::vector<COLORREF>& pixels, int x, int y) { return pixels[y * kSize + x]; };
    // Along the middle of each side, line n of the thin bevel is lines 2n and 2n+1 of the wide one.
    const int lines = (edge & BDR_INNER) != 0 && (edge & BDR_OUTER) != 0 ? 2 : 1;
    for (int n = 0; n < lines; ++n) {
      for (int k : {2 * n, 2 * n + 1}) {
        EXPECT_EQ(at(wide, kSize / 2, k), at(thin, kSize / 2, n));                          // top
        EXPECT_EQ(at(wide, k, kSize / 2), at(thin, n, kSize / 2));                          // left
        EXPECT_EQ(at(wide, kSize / 2, kSize - 1 - k), at(thin, kSize / 2, kSize - 1 - n));  // bottom
        EXPECT_EQ(at(wide, kSize - 1 - k, kSize / 2), at(thin, kSize - 1 - n, kSize / 2));  // right
      }
    }
    // Inside the bevel the face is untouched.
    EXPECT_EQ(at(wide, kSize / 2, 2 * lines), GetSysColor(COLOR_BTNFACE));
  }
}

}  // namespace
}  // namespace np72::win32
