#include "qt/front_end.h"

#include "app/error_box.h"

namespace np72::qt {

FrontEnd::FrontEnd(const Host& host)
    : dialogs_(host.dialogs),
      ops_(window_),
      ticks_([this] { Guarded([this] { form_.Timer1Timer(); }); }),
      writeTimer_([this] { Guarded([this] { form_.ComPort1.RunWrites(); }); }),
      form_(Platform{ops_, host.serial, ticks_, host.lookup, locale_, host.guard, host.notifications, host.dialogs,
                     application_, clock_, writeTimer_}) {
  window_.SetClickHandler([this](Control button) { Guarded([&] { form_.Click(button); }); });
  window_.SetCloseHandler([this] { Guarded([this] { form_.FormClose(); }); });
}

template <class Handler>
void FrontEnd::Guarded(Handler&& handler) {
  RunGuarded(dialogs_, std::forward<Handler>(handler));
}

void FrontEnd::Start() {
  // FormCreate makes the native window (to subscribe it): it must find it in its place.
  window_.PlaceOnScreen();
  Guarded([this] { form_.FormCreate(); });
  // A second start has shown its message and is quitting: its window never appears.
  if (!application_.Terminated()) window_.show();
}

void FrontEnd::DeviceChanged(const DeviceChange& event) {
  Guarded([&] { form_.WMDeviceChange(event); });
}

}  // namespace np72::qt
