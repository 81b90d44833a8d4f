// The port's receive event, handed to the receive path, and what the
// diagnostics panel shows of it: the pending count and the raw frames.
#include "window/form1.h"
#include "window/number_format.h"

namespace np72 {

void TForm1::ComPort1RxChar(int count) {
  session_.Receiver.Receive(count, ComPort1, *this);
}

void TForm1::ShowCount(int count) {
  window_.SetText(Control::Label11, Decimal(count));
}

void TForm1::ShowShortDump(const ShortFrame& frame) {
  window_.SetText(Control::Label6, DumpText(frame));
}

void TForm1::ShowLongDump(const LongFrame& frame) {
  window_.SetText(Control::Label12, DumpText(frame));
}

}  // namespace np72
