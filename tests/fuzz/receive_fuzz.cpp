// The receive path under arbitrary input. The first byte chooses the kind:
// - 0 (mod 3): valid responses only, drawn from the input, in pieces drawn
//   from the input; exactly the sent responses must be shown, in order.
// - 1: arbitrary bytes in pieces (a length byte, 1 to 64, then that many
//   bytes that arrive together), through the whole form and its views; then
//   five clean poll answers, each in a piece of its own. The first must show
//   unless a frame that begins in the garbage reaches into it; the fourth,
//   beyond any such frame, must show, and the fifth must be the last shown.
// - 2: valid responses with one fault drawn from the input (a bit flipped, a
//   byte inserted or deleted), in pieces. A flipped bit in a response's values
//   or checksum costs that response, and perhaps the one right before it (the
//   damaged bytes behind it refuse it): all else shows as sent. Any fault
//   leaves the responses before those as they were.
// Every way, nothing crashes and the held bytes stay bounded.
#include <algorithm>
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
    if (control == Control::Edit13) voltages.emplace_back(text);
  }
  void SetMaskText(Control, std::string_view text) override { Require(!text.empty()); }
  std::string MaskText(Control) const override { return "    "; }
  bool MaskEdited(Control) const override { return false; }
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

  std::vector<std::string> voltages;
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

testing::Draw InputDraw(std::span<const std::uint8_t> input, std::size_t& at) {
  return [input, &at]() -> std::uint32_t { return at < input.size() ? input[at++] : 0; };
}

testing::SentStream DrawStream(const testing::Draw& draw) {
  testing::SentStream sent;
  for (std::uint32_t frames = draw() % 16 + 1; frames > 0; --frames) sent.Add(testing::DrawResponse(draw));
  return sent;
}

std::vector<std::string> ShownInPieces(std::span<const std::uint8_t> stream, const testing::Draw& draw) {
  ResponseReceiver receiver;
  testing::QueuedBytes port;
  testing::RecordingOutputs outputs;
  for (std::size_t from = 0; from < stream.size();) {
    const std::size_t piece = std::min<std::size_t>(draw() % 40 + 1, stream.size() - from);
    receiver.Receive(port.Arrive(stream.subspan(from, piece)), port, outputs);
    Require(port.pending.empty() && receiver.Held() <= FrameReader::kMaxHeld);
    from += piece;
  }
  return outputs.shown;
}

void ValidResponsesInPieces(std::span<const std::uint8_t> input) {
  std::size_t at = 0;
  const testing::Draw draw = InputDraw(input, at);
  const testing::SentStream sent = DrawStream(draw);
  Require(ShownInPieces(sent.bytes, draw) == sent.Expected());
}

void OneFaultInPieces(std::span<const std::uint8_t> input) {
  std::size_t at = 0;
  const testing::Draw draw = InputDraw(input, at);
  const testing::SentStream sent = DrawStream(draw);
  const testing::Fault fault = testing::DrawFault(draw, sent.bytes.size());
  const std::vector<std::string> shown = ShownInPieces(testing::WithFault(sent.bytes, fault), draw);

  // The frames before the damaged one show as sent, but for the one right
  // before it: the damaged bytes behind it may refuse it.
  const std::size_t damaged = sent.FrameAt(fault.at);
  const std::size_t kept = damaged == 0 ? 0 : damaged - 1;
  testing::SentStream before;
  for (std::size_t frame = 0; frame < kept; ++frame) before.Add(sent.frames[frame]);
  const std::vector<std::string> intact = before.Expected();
  Require(shown.size() >= intact.size() && std::equal(intact.begin(), intact.end(), shown.begin()));

  // A flipped bit in the values or checksum costs the damaged frame, whose
  // long dump shows, and perhaps the frame right before it: nothing else.
  if (fault.kind != testing::FaultKind::Flip || fault.at - sent.starts[damaged] < 2) return;
  for (const bool with_the_one_before : {true, false}) {
    testing::SentStream others = before;
    if (with_the_one_before && damaged > 0) others.Add(sent.frames[kept]);
    const std::size_t dump_at = others.Expected().size();
    for (std::size_t frame = damaged + 1; frame < sent.frames.size(); ++frame) others.Add(sent.frames[frame]);
    std::vector<std::string> candidate = others.Expected();
    if (sent.frames[damaged].size() == kLongFrameSize) {
      const testing::Fault in_frame{fault.kind, fault.at - sent.starts[damaged], fault.value};
      const auto dump = testing::ExpectedOutputs(testing::WithFault(sent.frames[damaged], in_frame)).front();
      candidate.insert(candidate.begin() + static_cast<std::ptrdiff_t>(dump_at), dump);
    }
    if (shown == candidate) return;
  }
  Require(false);
}

void GarbageThenCleanAnswers(std::span<const std::uint8_t> input) {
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
  // Polls of 1000 to 1004 мв; only the first may be reached from the garbage
  // (a frame begun in it spans at most 17 bytes), the last confirms the one before.
  const std::size_t start = device.arrived.size();
  window.voltages.clear();
  for (std::int16_t voltage = 10000; voltage <= 10040; voltage += 10) {
    ShortFrame poll{FrameHeader, CmdPollCurrent, 0, 0, 0, 0, 0, 0};
    WriteSigned16(poll, offset::SensorVoltage, voltage);
    Seal(poll);
    device.Arrive(poll);
  }
  const auto& shown = window.voltages;
  Require(std::find(shown.begin(), shown.end(), "1000 мв") != shown.end() ||
          testing::ReachedByAFrameStart(device.arrived, start));
  Require(std::find(shown.begin(), shown.end(), "1003 мв") != shown.end());
  Require(shown.back() == "1004 мв");
}

}  // namespace
}  // namespace np72::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: np72::fuzz::ValidResponsesInPieces(input); break;
    case 1: np72::fuzz::GarbageThenCleanAnswers(input); break;
    default: np72::fuzz::OneFaultInPieces(input); break;
  }
  return 0;
}
