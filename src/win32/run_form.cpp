/*
 * Builds the Windows side of the Platform and makes the form with it. It then runs FormCreate
 * under the error guard, shows the window unless FormCreate ended the application, and pumps
 * messages until GetMessageW stops.
 */
#include "win32/run_form.h"

#include "app/error_box.h"
#include "win32/control_ops.h"
#include "win32/dialog_keys.h"
#include "win32/shell.h"
#include "win32/window_ticks.h"
#include "win32/write_timing.h"
#include "window/form1.h"

namespace np72::win32 {

int RunForm(MainWindow& window, SerialDevice& serial, PortLookup& lookup, DeviceNotifications& notifications) {
  ControlOps ops(window);
  MessageBoxDialogs dialogs(window.Hwnd());
  QuitApplication application;
  NamedEventGuard guard;
  UserLocale locale;
  // The tick callbacks reach the form through this pointer. The form needs both timers in its
  // Platform, so the timers exist first and the pointer is set right after the form is built.
  TForm1* ticking = nullptr;
  WindowTicks ticks(window, [&ticking] { ticking->Timer1Timer(); });
  TickCountClock clock;
  WriteTimer write_timer(window, dialogs, [&ticking] { ticking->ComPort1.RunWrites(); });
  TForm1 form(
      Platform{ops, serial, ticks, lookup, locale, guard, notifications, dialogs, application, clock, write_timer});
  ticking = &form;
  window.Attach(form, dialogs);

  // Every control exists now; the window is shown after FormCreate.
  RunGuarded(dialogs, [&] { form.FormCreate(); });
  if (!application.Terminated()) window.Show();

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (HandleDialogKey(window, message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace np72::win32
