/*
 * Draws a DrawEdge bevel with lines of any width. DrawEdge is first run into a small off-screen
 * bitmap so that its colours can be read back; then each line the edge asks for, outer before
 * inner, is filled as four bars `width` pixels thick, and the rectangle shrinks by that width
 * before the next line. The DC's background colour, which the fills change, is restored at the
 * end.
 */
#include "win32/bevel.h"

namespace np72::win32 {

namespace {

struct LineColours {
  COLORREF top_left, bottom_right;
};

// An opaque ExtTextOutW with no characters fills `bar` with the background colour, so no brush has
// to be created.
void FillBar(HDC dc, RECT bar, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &bar, nullptr, 0, nullptr);
}

}  // namespace

void DrawBevel(HDC dc, RECT rect, UINT edge, int width) {
  // The colours are DrawEdge's own, read from a small drawing of the same bevel.
  constexpr int kSample = 6;
  HDC sample = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, kSample, kSample);
  const HGDIOBJ old_bitmap = SelectObject(sample, bitmap);
  RECT sample_rect{0, 0, kSample, kSample};
  DrawEdge(sample, &sample_rect, edge, BF_RECT);
  // Column 2 stays clear of the corners; with a 6-pixel sample, rows 0 and 5 hold the outer line's
  // colours and rows 1 and 4 the inner's.
  const LineColours outer{GetPixel(sample, 2, 0), GetPixel(sample, 2, kSample - 1)};
  const LineColours inner{GetPixel(sample, 2, 1), GetPixel(sample, 2, kSample - 2)};
  SelectObject(sample, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(sample);

  const COLORREF old_background = GetBkColor(dc);
  const struct {
    UINT part;
    LineColours colours;
  } lines[] = {{BDR_OUTER, outer}, {BDR_INNER, inner}};
  for (const auto& line : lines) {
    // A part the edge lacks is skipped before the inset, so an edge with only BDR_INNER draws its
    // inner line at the outer border.
    if ((edge & line.part) == 0) continue;
    // As DrawEdge: top and left first, bottom and right over their corners.
    FillBar(dc, {rect.left, rect.top, rect.right, rect.top + width}, line.colours.top_left);
    FillBar(dc, {rect.left, rect.top, rect.left + width, rect.bottom}, line.colours.top_left);
    FillBar(dc, {rect.left, rect.bottom - width, rect.right, rect.bottom}, line.colours.bottom_right);
    FillBar(dc, {rect.right - width, rect.top, rect.right, rect.bottom}, line.colours.bottom_right);
    // The next line is drawn just inside the one before.
    InflateRect(&rect, -width, -width);
  }
  SetBkColor(dc, old_background);
}

}  // namespace np72::win32
