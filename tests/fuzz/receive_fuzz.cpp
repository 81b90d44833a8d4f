// The receive path under arbitrary input. The first byte chooses the kind:
// - even: valid responses only, drawn from the input, in pieces drawn from
//   the input; exactly the sent responses must be shown, in order.
// - odd: arbitrary bytes in pieces (a length byte, 1 to 64, then that many
//   bytes that arrive together), through the whole form and its views; then a
//   clean poll answer and the 17 bytes after its first byte, which must show
//   unless the garbage before it passes for a frame across its start.
// Either way nothing crashes and the held bytes stay bounded.
#include <cstdlib>
#include <deque>
#include <vector>

#include "idle_host.h"
#include "protocol/response_receiver.h"
#include "response_stream.h"
#include "window/form1.h"

namespace np72::fuzz {
namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

class CheckingWindow final : public WindowOps {
 public:
  void SetText(Control control, std::string_view text) override {
    if (control == Control::Edit13) voltage.assign(text);
  }
  void SetMaskText(Control, std::string_view text) override { Require(!text.empty()); }
  std::string MaskText(Control) const override { return "    "; }
  void Clear(Control) override {}
  void SetColour(Control, Colour) override {}
  void SetVisible(Control, bool) override {}
  void PaintImage(Control, Colour brush) override { brush_ = brush; }
  Colour ImageBrush(Control) const override { return brush_; }
  void AppendLine(Control, std::string_view) override {}
  void ClearLines(Control) override {}
  void ClearSeries(Control) override { points = 0; }
  void AddPoint(Control, int x, int, Colour) override { Require(x == ++points && points <= 200); }
  WindowHandle Handle() override { return 0; }

  std::string voltage;
  int points = 0;

 private:
  Colour brush_ = Colour::ButtonFace;
};

class QueueDevice final : public SerialDevice {
 public:
  void SetEvents(SerialEvents& sink) override { events = &sink; }
  bool Open(const std::string&) override { return true; }
  void Close() override { queue.pending.clear(); }
  std::size_t Offer(std::span<const std::uint8_t> bytes) override { return bytes.size(); }
  bool Holding() override { return false; }
  void TakeBack() override {}
  std::size_t Read(std::uint8_t* data, std::size_t size) override { return queue.Read({data, size}); }
  void Arrive(std::span<const std::uint8_t> bytes) {
    arrived.insert(arrived.end(), bytes.begin(), bytes.end());
    events->Received(queue.Arrive(bytes));
    Require(queue.pending.empty());
  }
  SerialEvents* events = nullptr;
  testing::QueuedBytes queue;
  std::vector<std::uint8_t> arrived;
};

void ValidResponsesInPieces(std::span<const std::uint8_t> input) {
  std::size_t at = 0;
  const testing::Draw draw = [&]() -> std::uint32_t { return at < input.size() ? input[at++] : 0; };
  std::vector<std::uint8_t> stream;
  std::vector<std::string> expected;
  for (std::uint32_t frames = draw() % 16 + 1; frames > 0; --frames) {
    const testing::Bytes frame = testing::DrawResponse(draw);
    stream.insert(stream.end(), frame.begin(), frame.end());
    const auto shown = testing::ExpectedOutputs(frame);
    expected.insert(expected.end(), shown.begin(), shown.end());
  }
  ResponseReceiver receiver;
  testing::QueuedBytes port;
  testing::RecordingOutputs outputs;
  for (std::size_t from = 0; from < stream.size();) {
    const std::size_t piece = std::min<std::size_t>(draw() % 40 + 1, stream.size() - from);
    receiver.Receive(port.Arrive(std::span(stream).subspan(from, piece)), port, outputs);
    Require(port.pending.empty() && receiver.Held() <= FrameReader::kMaxHeld);
    from += piece;
  }
  Require(outputs.shown == expected);
}

void GarbageThenACleanAnswer(std::span<const std::uint8_t> input) {
  CheckingWindow window;
  QueueDevice device;
  testing::IdleHost idle;
  TForm1 form(idle.With(window, device));
  form.FormCreate();
  Require(form.ComPort1.Connected());

  for (std::size_t at = 0; at + 1 < input.size();) {
    const std::size_t piece = std::min<std::size_t>(input[at] % 64 + 1, input.size() - at - 1);
    ++at;
    device.Arrive(input.subspan(at, piece));
    at += piece;
    Require(form.Session().Receiver.Held() <= FrameReader::kMaxHeld);
  }
  ShortFrame clean{FrameHeader, CmdPollCurrent, 0x39, 0x30, 0, 0, 0, 0};
  Seal(clean);
  const std::size_t start = device.arrived.size();
  window.voltage.clear();
  device.Arrive(clean);
  device.Arrive(std::vector<std::uint8_t>(kLongFrameSize - kShortFrameSize, 0));
  Require(window.voltage == "1234 мв" || testing::OverlappedByALookAlike(device.arrived, start));
}

}  // namespace
}  // namespace np72::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    np72::fuzz::ValidResponsesInPieces(input);
  } else {
    np72::fuzz::GarbageThenACleanAnswer(input);
  }
  return 0;
}
