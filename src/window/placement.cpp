#include "window/placement.h"

#include <algorithm>

namespace np72 {

namespace {

// The least shift along one axis that brings [start, start + size) into
// [lo, hi); the low edge wins when the span cannot fit.
int Fit(int start, int size, int lo, int hi) {
  if (start + size > hi) start = hi - size;
  return std::max(start, lo);
}

}  // namespace

ScreenRect PlaceInWorkArea(const ScreenRect& frame, const ScreenRect& work) {
  ScreenRect placed = frame;
  placed.left = Fit(frame.left, frame.width, work.left, work.Right());
  placed.top = Fit(frame.top, frame.height, work.top, work.Bottom());
  return placed;
}

}  // namespace np72
