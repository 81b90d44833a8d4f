// Bevels that widen with the display scale.
#pragma once

#include <windows.h>

namespace np72::win32 {

// DrawEdge's bevel of the kind `edge` around `rect`, each of its lines
// `width` pixels wide; with a width of 1 it is DrawEdge's own.
void DrawBevel(HDC dc, RECT rect, UINT edge, int width);

}  // namespace np72::win32
