/*
 * Paints Chart1's single line series on axes fixed by kChart1. AddPoint keeps points sorted by X,
 * and it and ClearSeries only ask for a repaint through Invalidate, which posts at most one
 * invalidation until Paint clears the flag. Paint lays out the title, derives the plot rectangle
 * from font metrics and the display scale, then draws grid, labels and axes, and finally the
 * series clipped to the plot. The title font is cached and rebuilt only when its scaled height
 * changes.
 */
#include "win32/chart.h"

#include <algorithm>

#include "win32/text.h"
#include "window/control_table.h"

namespace np72::win32 {

namespace {

constexpr int kXStep = 20;
constexpr int kYStep = 250;

int MapX(const RECT& plot, int x) {
  // A linear map from the X range onto the plot's width; with a plot 400 pixels wide and a range
  // of 100, x = xMin + 25 lands at left + 100. MulDiv rounds and keeps the product in 64 bits.
  return plot.left + MulDiv(x - kChart1.xMin, plot.right - plot.left, kChart1.xMax - kChart1.xMin);
}

int MapY(const RECT& plot, int y) {
  // Counted up from the bottom, so yMin sits on the plot's bottom edge and larger values rise.
  return plot.bottom - MulDiv(y - kChart1.yMin, plot.bottom - plot.top, kChart1.yMax - kChart1.yMin);
}

void PaintText(HDC dc, const std::wstring& text, RECT rect, UINT format) {
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

Chart::~Chart() {
  if (title_font_ != nullptr) DeleteObject(title_font_);
}

void Chart::ClearSeries() {
  points_.clear();
  Invalidate();
}

void Chart::AddPoint(int x, int y, COLORREF colour) {
  // X values are kept in ascending order.
  const auto at = std::upper_bound(points_.begin(), points_.end(), x, [](int value, const Point& p) { return value < p.x; });
  points_.insert(at, Point{x, y, colour});
  Invalidate();
}

void Chart::Invalidate() {
  // Many points added in a row cost one InvalidateRect, not one each.
  if (invalid_) return;
  invalid_ = true;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void Chart::Paint(HDC dc, RECT rect) {
  // Cleared first, so a point added after this paint asks for another.
  invalid_ = false;
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);

  // The title's font follows the display scale.
  const int title_height = Scaled(kChart1.titleFont.pixelHeight);
  // A change of display scale changes the scaled height, and a new font is made.
  if (title_font_ == nullptr || title_font_height_ != title_height) {
    if (title_font_ != nullptr) DeleteObject(title_font_);
    title_font_height_ = title_height;
    title_font_ = CreateFontW(-title_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                              Wide(kChart1.titleFont.family).c_str());
  }
  const HGDIOBJ old_font = SelectObject(dc, title_font_);
  TEXTMETRICW title_metrics;
  GetTextMetricsW(dc, &title_metrics);
  SetTextColor(dc, RGB(0, 0, 0));
  PaintText(dc, Wide(kChart1.title), RECT{rect.left, Scaled(4), rect.right, Scaled(4) + title_metrics.tmHeight},
            DT_CENTER);

  SelectObject(dc, Font());
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  SIZE widest{};
  // The label for yMax is taken as the widest Y label, and it sets the plot's left margin.
  const std::wstring widest_label = std::to_wstring(kChart1.yMax);
  GetTextExtentPoint32W(dc, widest_label.c_str(), static_cast<int>(widest_label.size()), &widest);
  const RECT plot{rect.left + widest.cx + Scaled(12), Scaled(4) + title_metrics.tmHeight + Scaled(8),
                  rect.right - Scaled(14), rect.bottom - metrics.tmHeight - Scaled(10)};
  PaintAxes(dc, plot);
  PaintSeries(dc, plot);
  SelectObject(dc, old_font);
}

void Chart::PaintAxes(HDC dc, const RECT& plot) {
  HPEN grid = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
  const HGDIOBJ old_pen = SelectObject(dc, grid);
  SetTextColor(dc, RGB(0, 0, 0));
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  // Grid lines and labels start at 0, not at yMin, and step by kYStep up to yMax.
  for (int y = 0; y <= kChart1.yMax; y += kYStep) {
    const int py = MapY(plot, y);
    MoveToEx(dc, plot.left, py, nullptr);
    LineTo(dc, plot.right, py);
    // The label is right-aligned just short of the plot, and its top sits half a line above the
    // grid line, so the text is centred on it.
    PaintText(dc, std::to_wstring(y), RECT{0, py - metrics.tmHeight / 2, plot.left - Scaled(6), py + metrics.tmHeight},
              DT_RIGHT);
  }
  for (int x = kChart1.xMin; x <= kChart1.xMax; x += kXStep) {
    const int px = MapX(plot, x);
    MoveToEx(dc, px, plot.top, nullptr);
    LineTo(dc, px, plot.bottom);
    PaintText(dc, std::to_wstring(x),
              RECT{px - Scaled(20), plot.bottom + Scaled(4), px + Scaled(20), plot.bottom + Scaled(4) + metrics.tmHeight},
              DT_CENTER);
  }
  // The grid stays a hairline; the axes and the line widen with the display scale.
  HPEN axes = CreatePen(PS_SOLID, Scaled(1), RGB(0, 0, 0));
  SelectObject(dc, axes);
  MoveToEx(dc, plot.left, plot.top, nullptr);
  LineTo(dc, plot.left, plot.bottom);
  // LineTo leaves out its end point, so one pixel more is needed to reach plot.right.
  LineTo(dc, plot.right + 1, plot.bottom);
  SelectObject(dc, old_pen);
  DeleteObject(axes);
  DeleteObject(grid);
}

void Chart::PaintSeries(HDC dc, const RECT& plot) {
  if (points_.empty()) return;
  const int saved = SaveDC(dc);
  // The clip extends one pixel past right and bottom, so points on those edges stay visible.
  IntersectClipRect(dc, plot.left, plot.top, plot.right + 1, plot.bottom + 1);
  HPEN pen = nullptr;
  COLORREF pen_colour = 0;
  MoveToEx(dc, MapX(plot, points_.front().x), MapY(plot, points_.front().y), nullptr);
  for (const Point& point : points_) {
    // A pen is made only when the colour changes; each segment takes the colour of the point it
    // ends at.
    if (pen == nullptr || point.colour != pen_colour) {
      HPEN next = CreatePen(PS_SOLID, Scaled(1), point.colour);
      SelectObject(dc, next);
      // The old pen is deleted only after the new one is selected, never while the DC still holds
      // it.
      if (pen != nullptr) DeleteObject(pen);
      pen = next;
      pen_colour = point.colour;
    }
    LineTo(dc, MapX(plot, point.x), MapY(plot, point.y));
  }
  // RestoreDC brings back the DC's earlier pen and clip, so the last series pen is no longer
  // selected when it is deleted.
  RestoreDC(dc, saved);
  if (pen != nullptr) DeleteObject(pen);
}

}  // namespace np72::win32
