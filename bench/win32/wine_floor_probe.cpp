// What Wine itself costs for the visible work np72.exe does on each answer,
// with none of the tool: a window of the main window's size, plain system
// edits and a label where the tool's are, and a double-buffered child of the
// chart's size with a 200-point line. Every 500 ms it does what its mode says:
//
//   timer   nothing but take the timer's message
//   texts   new texts in the two value fields and the byte count
//   chart   the texts, and the chart repainted with the line moved on a point
//
//   np72_win32_wine_floor.exe MODE
//
// It runs until it is closed; scripts/bench-wine-floor.sh measures its CPU.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "window/control_table.h"

namespace {

enum class Mode { Timer, Texts, Chart };

Mode g_mode = Mode::Timer;
HWND g_voltage = nullptr;
HWND g_pressure = nullptr;
HWND g_count = nullptr;
HWND g_chart = nullptr;
int g_tick = 0;

LRESULT CALLBACK ChartProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wparam, lparam);
  PAINTSTRUCT ps;
  HDC target = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  // A buffer the chart's size, made once and kept, as the tool keeps its own.
  static HDC buffer = nullptr;
  if (buffer == nullptr) {
    buffer = CreateCompatibleDC(target);
    SelectObject(buffer, CreateCompatibleBitmap(target, client.right, client.bottom));
  }
  FillRect(buffer, &client, GetSysColorBrush(COLOR_BTNFACE));
  DrawTextW(buffer, L"Выходное напряжение сенсора, мв", -1, &client, DT_CENTER | DT_SINGLELINE);
  for (int x = 0; x <= 200; x += 20) {
    MoveToEx(buffer, 40 + x * (client.right - 60) / 200, 30, nullptr);
    LineTo(buffer, 40 + x * (client.right - 60) / 200, client.bottom - 30);
  }
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  const HGDIOBJ old_pen = SelectObject(buffer, red);
  for (int x = 0; x < 200; ++x) {
    const int y = 30 + ((x + g_tick) * 37 % 97) * (client.bottom - 60) / 97;
    const int px = 40 + x * (client.right - 60) / 200;
    if (x == 0) MoveToEx(buffer, px, y, nullptr);
    LineTo(buffer, px, y);
  }
  SelectObject(buffer, old_pen);
  DeleteObject(red);
  BitBlt(target, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
         ps.rcPaint.bottom - ps.rcPaint.top, buffer, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      ++g_tick;
      if (g_mode != Mode::Timer) {
        SetWindowTextW(g_voltage, (std::to_wstring(1000 + g_tick % 50) + L" мв").c_str());
        SetWindowTextW(g_pressure, (L"1," + std::to_wstring(10 + g_tick % 80)).c_str());
        SetWindowTextW(g_count, std::to_wstring(g_tick % 2 == 0 ? 8 : 16).c_str());
      }
      if (g_mode == Mode::Chart) InvalidateRect(g_chart, nullptr, FALSE);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

// Where the tool has the control, counted from the window's client area.
HWND Child(const wchar_t* window_class, DWORD style, np72::Control control, HWND parent) {
  const np72::ControlRow& row = np72::RowOf(control);
  int left = row.left;
  int top = row.top;
  for (np72::Control up = row.parent; up != np72::Control::Form1; up = np72::RowOf(up).parent) {
    left += np72::RowOf(up).left;
    top += np72::RowOf(up).top;
  }
  return CreateWindowExW(0, window_class, L"", WS_CHILD | WS_VISIBLE | style, left, top, row.width, row.height,
                         parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2 || (std::strcmp(argv[1], "timer") != 0 && std::strcmp(argv[1], "texts") != 0 &&
                    std::strcmp(argv[1], "chart") != 0)) {
    std::fprintf(stderr, "usage: np72_win32_wine_floor timer|texts|chart\n");
    return 2;
  }
  g_mode = std::strcmp(argv[1], "timer") == 0 ? Mode::Timer : std::strcmp(argv[1], "texts") == 0 ? Mode::Texts : Mode::Chart;

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszClassName = L"WineFloor";
  RegisterClassW(&window_class);
  WNDCLASSW chart_class{};
  chart_class.lpfnWndProc = ChartProc;
  chart_class.hInstance = instance;
  chart_class.lpszClassName = L"WineFloorChart";
  RegisterClassW(&chart_class);

  const np72::WindowSetup& setup = np72::kMainWindow;
  const HWND window = CreateWindowExW(0, L"WineFloor", L"floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, setup.width,
                                      setup.height, nullptr, nullptr, instance, nullptr);
  g_voltage = Child(L"EDIT", ES_READONLY | WS_BORDER, np72::Control::Edit13, window);
  g_pressure = Child(L"EDIT", ES_READONLY | WS_BORDER, np72::Control::Edit2, window);
  g_count = Child(L"STATIC", 0, np72::Control::Label11, window);
  g_chart = Child(L"WineFloorChart", 0, np72::Control::Chart1, window);
  SetTimer(window, 1, 500, nullptr);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
