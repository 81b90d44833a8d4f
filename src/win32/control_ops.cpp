/*
 * Carries out the core's window operations on the main window's controls: each call finds the
 * control's window through MainWindow::Of, then either sends standard window and edit messages or
 * calls the object Own<> gives for it (panel, indicator, chart, masked edit). Text comes in as
 * UTF-8 and is widened before each call. Indicator brushes are also recorded here, so ImageBrush
 * answers from that record rather than from the control.
 */
#include "win32/control_ops.h"

#include "win32/chart.h"
#include "win32/colours.h"
#include "win32/indicator.h"
#include "win32/mask_edit.h"
#include "win32/own_window.h"
#include "win32/panel.h"
#include "win32/text.h"
#include "window/control_table.h"

namespace np72::win32 {

void ControlOps::SetText(Control control, std::string_view text) {
  HWND hwnd = window_.Of(control);
  const std::wstring wide = Wide(text);
  // A text already shown is not set again, as the form's controls do: nothing
  // is repainted or measured, and an edit keeps its caret and selection.
  if (WindowText(hwnd) == wide) return;
  SetWindowTextW(hwnd, wide.c_str());
  // Only a changed text reaches this, so a label is refitted only when its text really changed.
  if (RowOf(control).kind == ControlKind::Label) window_.FitLabel(control);
}

// Unlike SetText, sets the text even when it is unchanged, and refits nothing.
void ControlOps::SetMaskText(Control control, std::string_view text) {
  SetWindowTextW(window_.Of(control), Wide(text).c_str());
}

std::string ControlOps::MaskText(Control control) const {
  return Own<MaskEdit>(window_.Of(control))->Field().ReadBack();
}

bool ControlOps::MaskEdited(Control control) const {
  return Own<MaskEdit>(window_.Of(control))->Field().Edited();
}

void ControlOps::Clear(Control control) {
  SetWindowTextW(window_.Of(control), L"");
}

void ControlOps::SetColour(Control control, Colour colour) {
  Own<Panel>(window_.Of(control))->SetColour(ColourRef(colour));
}

void ControlOps::SetVisible(Control control, bool visible) {
  // SW_SHOWNA shows the control without activating it, so the focus stays where it was.
  ShowWindow(window_.Of(control), visible ? SW_SHOWNA : SW_HIDE);
}

void ControlOps::PaintImage(Control control, Colour brush) {
  // Recorded first, so ImageBrush returns what was last painted; a control never painted reports a
  // value-initialized Colour.
  brushes_[static_cast<std::size_t>(control)] = brush;
  Own<Indicator>(window_.Of(control))->SetBrush(ColourRef(brush));
}

Colour ControlOps::ImageBrush(Control control) const {
  return brushes_[static_cast<std::size_t>(control)];
}

void ControlOps::AppendLine(Control control, std::string_view line) {
  HWND memo = window_.Of(control);
  const int end = GetWindowTextLengthW(memo);
  // A line break goes only between lines: an empty memo given "a" then "b" holds "a\r\nb", with no
  // break before the first line and none after the last.
  const std::wstring text = (end > 0 ? L"\r\n" : L"") + Wide(line);
  // An empty selection at the end, replaced below, appends without resetting the rest of the text;
  // any selection the user had is lost.
  SendMessageW(memo, EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void ControlOps::ClearLines(Control control) {
  SetWindowTextW(window_.Of(control), L"");
}

void ControlOps::ClearSeries(Control series) {
  Own<Chart>(window_.Of(series))->ClearSeries();
}

void ControlOps::AddPoint(Control series, int x, int y, Colour colour) {
  Own<Chart>(window_.Of(series))->AddPoint(x, y, ColourRef(colour));
}

WindowHandle ControlOps::Handle() {
  return reinterpret_cast<WindowHandle>(window_.Hwnd());
}

}  // namespace np72::win32
