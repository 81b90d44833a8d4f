// Where the main window opens: at its table position where it fits, else
// moved the least needed to lie wholly in the screen's work area.
#pragma once

namespace np72 {

struct ScreenRect {
  int left = 0, top = 0, width = 0, height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool operator==(const ScreenRect&) const = default;
};

// `frame` is the window's outer frame at the wanted position and its scaled
// size; `work` is the work area of the monitor it opens on (the screen less
// the task bar). The size never changes. A frame larger than the work area
// keeps its top left corner inside it, so the title bar and the first
// controls stay reachable.
ScreenRect PlaceInWorkArea(const ScreenRect& frame, const ScreenRect& work);

}  // namespace np72
