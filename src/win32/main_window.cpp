/*
 * Creates the main form window and one child window per control-table row, scales them from the
 * table's 96 dpi to the display's, and relays window messages to the attached form. The
 * constructor registers the classes, creates the form and its children at table coordinates, then
 * measures the DPI, resizes the form and runs LayOut. LayOut repositions, re-fonts and hands the
 * DPI to the own classes, and WM_DPICHANGED runs it again. Handlers added with Route take
 * precedence over built-in handling. Clicks, device changes and close reach form_ through Guarded,
 * which does nothing before Attach or after WM_DESTROY.
 */
#include "win32/main_window.h"

#include <dbt.h>

#include "app/error_box.h"
#include "win32/chart.h"
#include "win32/device_change.h"
#include "win32/dpi.h"
#include "win32/group_box.h"
#include "win32/indicator.h"
#include "win32/mask_edit.h"
#include "win32/panel.h"
#include "win32/text.h"
#include "window/control_table.h"
#include "window/form1.h"
#include "window/placement.h"

namespace np72::win32 {

namespace {

constexpr const wchar_t* kFormClass = L"TForm1";

struct WindowClass {
  const wchar_t* name;
  DWORD style;
  DWORD exStyle;
  bool own;  // one of the front-end's own classes
};

// Maps a row's kind to a window class and styles. The `own` flag decides whether LayOut sends
// kSetDpi to the control.
WindowClass ClassOf(const ControlRow& row) {
  constexpr DWORD kContainer = WS_CLIPCHILDREN;
  switch (row.kind) {
    case ControlKind::Panel:
      // A lowered panel adds Panel::kLowered to its style bits.
      return {Panel::kClassName, kContainer | (row.bevel == Bevel::Lowered ? Panel::kLowered : 0), 0, true};
    case ControlKind::GroupBox: return {GroupBox::kClassName, kContainer, 0, true};
    case ControlKind::Label: return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, false};
    case ControlKind::ReadOnlyEdit:
      return {L"EDIT", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, false};
    case ControlKind::MaskedField: return {MaskEdit::kClassName, WS_TABSTOP, WS_EX_CLIENTEDGE, true};
    case ControlKind::Button: return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, false};
    case ControlKind::Memo:
      return {L"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
              false};
    case ControlKind::Image: return {Indicator::kClassName, 0, 0, true};
    case ControlKind::Chart: return {Chart::kClassName, 0, 0, true};
    case ControlKind::Window: break;
  }
  // The Window kind, which is the form itself, falls through to a plain STATIC.
  return {L"STATIC", 0, 0, false};
}

// Must run before any CreateWindowExW that names these classes, including the form's.
void RegisterClasses() {
  RegisterOwnClass<Panel>();
  RegisterOwnClass<GroupBox>();
  RegisterOwnClass<MaskEdit>(IDC_IBEAM);
  RegisterOwnClass<Indicator>();
  RegisterOwnClass<Chart>();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &MainWindow::Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
  // By the Win32 convention, a system colour index plus one stands for that colour's brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFormClass;
  RegisterClassExW(&wc);
}

// Keeps the control's place and height. It returns early when the width already matches, sparing a
// move and a repaint.
void SetWidth(HWND control, int width) {
  RECT rect;
  GetWindowRect(control, &rect);
  if (rect.right - rect.left == width) return;
  SetWindowPos(control, nullptr, 0, 0, width, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Erases as well, so that text left over from a wider label is cleared.
  InvalidateRect(control, nullptr, TRUE);
}

// `frame` moved the least needed to lie wholly in the work area of the
// monitor it would open on.
RECT InWorkArea(const RECT& frame) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // When the monitor info cannot be read, the frame is returned unmoved.
  if (!GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) return frame;
  const auto screen_rect = [](const RECT& rect) {
    return ScreenRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  };
  // Both rects are converted to left/top/width/height for PlaceInWorkArea, and the result is
  // converted back to edges.
  const ScreenRect placed = PlaceInWorkArea(screen_rect(frame), screen_rect(monitor.rcWork));
  return RECT{placed.left, placed.top, placed.Right(), placed.Bottom()};
}

bool IsReadOnlyEdit(HWND control) {
  wchar_t name[8] = {};
  // The 8-character buffer is enough to hold "EDIT" and its terminator.
  GetClassNameW(control, name, 8);
  return lstrcmpiW(name, L"EDIT") == 0 && (GetWindowLongW(control, GWL_STYLE) & ES_READONLY) != 0;
}

}  // namespace

MainWindow::MainWindow() {
  RegisterClasses();
  const std::wstring title = Wide(kMainWindow.title);
  DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  if (!kMainWindow.maximizeButton) style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
  // `this` travels as the create parameter, so Proc links the object and sets hwnd_ during
  // WM_NCCREATE, before CreateWindowExW returns.
  hwnd_ = CreateWindowExW(0, kFormClass, title.c_str(), style, kMainWindow.left, kMainWindow.top, kMainWindow.width,
                          kMainWindow.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  // The Form1 slot holds the form itself, so rows whose parent is Form1 find their parent through
  // Of.
  controls_[static_cast<std::size_t>(Control::Form1)] = hwnd_;
  CreateControls();
  // On a scaled display the window and everything in it grow with the scale,
  // its place on the screen too, as far as the screen has room: the whole
  // window stays on it, clear of the task bar.
  dpi_ = DpiOf(hwnd_);
  // Measuring an empty client area at the table's DPI gives the frame's thickness alone.
  const SIZE frame = FrameAround(hwnd_, {0, 0}, kTableDpi);
  // For example, a table width of 400 with a 16-pixel frame leaves a 384 client, which becomes 576
  // at 144 dpi, plus the frame measured at 144.
  const SIZE outer = FrameScaled({kMainWindow.width - frame.cx, kMainWindow.height - frame.cy}, kTableDpi, dpi_);
  // The table's screen position is scaled as well.
  const int left = Scaled(kMainWindow.left), top = Scaled(kMainWindow.top);
  const RECT placed = InWorkArea({left, top, left + outer.cx, top + outer.cy});
  SetWindowPos(hwnd_, nullptr, placed.left, placed.top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // LayOut runs after the resize, because the form's children are scaled to the new dpi_.
  LayOut();
}

MainWindow::~MainWindow() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  // Fonts are deleted only after the windows that use them are destroyed.
  for (const auto& entry : fonts_) DeleteObject(entry.second);
}

HWND MainWindow::Of(Control control) const {
  return controls_[static_cast<std::size_t>(control)];
}

std::optional<Control> MainWindow::ControlOf(HWND hwnd) const {
  // Control IDs are ControlId(Form1) plus the control's index. Index 0 is the form itself and is
  // rejected, as is any ID outside the table.
  const int index = GetDlgCtrlID(hwnd) - ControlId(Control::Form1);
  if (index <= 0 || index >= static_cast<int>(kControlCount)) return std::nullopt;
  const auto control = static_cast<Control>(index);
  // Checking the handle keeps a foreign window that shares an ID from matching.
  if (Of(control) != hwnd) return std::nullopt;
  return control;
}

void MainWindow::CreateControls() {
  // Of(row.parent) is read at creation, so each row's parent must come earlier in the table.
  for (const ControlRow& row : ControlTable()) {
    const WindowClass window_class = ClassOf(row);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | window_class.style;
    if (row.visibleAtStart) style |= WS_VISIBLE;
    // Controls are created at the table's 96-dpi coordinates, and LayOut rescales them afterwards.
    HWND control = CreateWindowExW(window_class.exStyle, window_class.name, Wide(row.text).c_str(), style, row.left,
                                   row.top, row.width, row.height, Of(row.parent),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(row.id))),
                                   GetModuleHandleW(nullptr), nullptr);
    // Each parent's children come from bottom to top: a later one lies over an earlier one.
    SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A limit of 0 lifts the memo's default text limit to the maximum.
    if (row.kind == ControlKind::Memo) SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
    controls_[static_cast<std::size_t>(row.id)] = control;
  }
  // Series1 is drawn by its chart.
  controls_[static_cast<std::size_t>(Control::Series1)] = Of(Control::Chart1);
}

void MainWindow::LayOut() {
  for (const ControlRow& row : ControlTable()) {
    HWND control = Of(row.id);
    SetWindowPos(control, nullptr, Scaled(row.left), Scaled(row.top), Scaled(row.width), Scaled(row.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The TRUE asks the control to redraw in the new font.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(row.font)), TRUE);
    // Only the own classes handle kSetDpi.
    if (ClassOf(row).own) SendMessageW(control, kSetDpi, static_cast<WPARAM>(dpi_), 0);
    if (row.kind != ControlKind::Label) continue;
    // A label whose text has changed fits its text; one with the table's text
    // keeps the table's width unless the text needs more in this font and
    // scale (glyphs do not grow exactly with the scale).
    const int text_width = TextWidth(control);
    // For example, a label with the table's text and a width of 40 scales to 60 at 144 dpi. It is
    // widened only if its text measures more, say 62. A label with changed text always takes its
    // measured width.
    if (WindowText(control) != Wide(row.text) || text_width > Scaled(row.width)) SetWidth(control, text_width);
  }
}

void MainWindow::FitLabel(Control label) const {
  SetWidth(Of(label), TextWidth(Of(label)));
}

SIZE MainWindow::FrameScaled(SIZE client, int from_dpi, int to_dpi) const {
  // MulDiv rounds the result, so a 384-pixel client taken from 96 to 144 dpi gives 576.
  return FrameAround(hwnd_, {MulDiv(client.cx, to_dpi, from_dpi), MulDiv(client.cy, to_dpi, from_dpi)}, to_dpi);
}

HFONT MainWindow::FontFor(const Font& table_font) {
  const int pixel_height = Scaled(table_font.pixelHeight);
  // The key is the family and the scaled pixel height. operator[] inserts a null entry the first
  // time, which marks the font as not yet created.
  HFONT& font = fonts_[{table_font.family, pixel_height}];
  if (font == nullptr) {
    // A negative height requests a character height, not a cell height, in pixels.
    font = CreateFontW(-pixel_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, Wide(table_font.family).c_str());
  }
  return font;
}

void MainWindow::Attach(TForm1& form, Dialogs& dialogs) {
  form_ = &form;
  dialogs_ = &dialogs;
}

void MainWindow::Route(UINT message, std::function<void(WPARAM, LPARAM)> handler) {
  routes_[message] = std::move(handler);
}

void MainWindow::Show() {
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
}

template <class Handler>
void MainWindow::Guarded(Handler&& handler) {
  // dialogs_ is set together with form_, so checking form_ alone is enough.
  if (form_ != nullptr) RunGuarded(*dialogs_, std::forward<Handler>(handler));
}

LRESULT CALLBACK MainWindow::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE is the first message that carries the create parameters. Messages before it have
  // no user data and go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self != nullptr ? self->Handle(message, wparam, lparam) : DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // Any routed message is handled here, even one that also has a case below, and answers 0.
  if (const auto route = routes_.find(message); route != routes_.end()) {
    Guarded([&] { route->second(wparam, lparam); });
    return 0;
  }
  switch (message) {
    case WM_COMMAND:
      // A nonzero lparam means the notification came from a control, not from a menu or an
      // accelerator.
      if (HIWORD(wparam) == BN_CLICKED && lparam != 0) {
        if (const auto control = ControlOf(reinterpret_cast<HWND>(lparam))) Guarded([&] { form_->Click(*control); });
      }
      return 0;
    case WM_ACTIVATE:
      // As in a dialog, the focus comes back to the control that had it.
      if (LOWORD(wparam) == WA_INACTIVE) {
        // Only a focused child of this window is remembered.
        if (HWND focus = GetFocus(); focus != nullptr && IsChild(hwnd_, focus)) focus_ = focus;
      } else if (focus_ != nullptr && IsWindow(focus_) && IsWindowVisible(focus_)) {
        SetFocus(focus_);
        // Returning without DefWindowProcW keeps the default handling from moving the focus to the
        // form itself.
        return 0;
      }
      break;
    case WM_GETDPISCALEDSIZE: {
      // The client area keeps its proportions exactly.
      RECT client;
      GetClientRect(hwnd_, &client);
      *reinterpret_cast<SIZE*>(lparam) = FrameScaled({client.right, client.bottom}, dpi_, static_cast<int>(wparam));
      return TRUE;
    }
    case WM_DPICHANGED: {
      // The high word holds the Y-axis DPI.
      dpi_ = HIWORD(wparam);
      const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      // The window is moved to the system's suggested rect first, then every child is laid out at
      // the new DPI.
      LayOut();
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      // A read-only edit keeps the white of an edit; labels take the face colour.
      if (IsReadOnlyEdit(reinterpret_cast<HWND>(lparam))) {
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    case WM_DEVICECHANGE:
      Guarded([&] { form_->WMDeviceChange(DecodeDeviceChange(wparam, reinterpret_cast<const void*>(lparam))); });
      // TRUE grants any query the system sends.
      return TRUE;
    case WM_CLOSE:
      // The form's close handler runs first, and the window is destroyed whether or not it
      // succeeds.
      Guarded([&] { form_->FormClose(); });
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      // Clearing form_ makes Guarded ignore any message that arrives during teardown.
      form_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace np72::win32
