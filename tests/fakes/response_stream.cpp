/*
 * Builds valid response frames of random kinds from one Draw, appends them into a SentStream that
 * records where each frame begins, damages a stream with one Flip, Insert or Delete fault, and
 * works out the text lines a receive path should show for each frame. ExpectedOutputs and the
 * RecordingOutputs methods both format through Listed, so a test can compare shown and expected
 * lines as plain string vectors. QueuedBytes stands in for a port: Arrive appends bytes and Read
 * drains them from the front. Every helper takes its numbers from the one Draw in a fixed order,
 * so the same input always gives the same stream.
 */
#include "response_stream.h"

#include <algorithm>

#include "protocol/frames.h"

namespace np72::testing {
namespace {

// At -O3 GCC 12 inlines libstdc++'s string insertion behind `" " + text` and
// then warns falsely that its copy may overlap (GCC bug 105329). Silenced for
// these two helpers only; every other warning stays an error.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

// Builds the label followed by each byte in decimal, separated by spaces. For example, the label
// "short" with bytes 7 and 200 gives "short 7 200". An empty span gives the label alone.
std::string Listed(std::string_view what, std::span<const std::uint8_t> bytes) {
  std::string text(what);
  for (const std::uint8_t byte : bytes) text += " " + std::to_string(byte);
  return text;
}

// Same text shape for values already widened to long, so a negative field keeps its minus sign, as
// in "short zero -25 4567".
std::string Listed(std::string_view what, std::initializer_list<long> values) {
  std::string text(what);
  for (const long value : values) text += " " + std::to_string(value);
  return text;
}

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

std::int16_t Signed(std::span<const std::uint8_t> frame, std::size_t at) {
  // Little-endian: the low byte is at `at` and the high byte at `at + 1`, so 0x34, 0x12 reads as
  // 0x1234. The cast turns a high byte of 0x80 or more into a negative value. The caller must keep
  // `at + 1` inside the frame.
  return static_cast<std::int16_t>(frame[at] | frame[at + 1] << 8);
}

std::uint16_t Unsigned(std::span<const std::uint8_t> frame, std::size_t at) {
  // Same read without the sign, so 0xFF, 0xFF gives 65535 rather than -1.
  return static_cast<std::uint16_t>(frame[at] | frame[at + 1] << 8);
}

// Bytes that begin frames or name their kinds, far more often than chance.
std::uint8_t AwkwardByte(const Draw& draw) {
  static constexpr std::uint8_t kFrameLike[] = {0x5D, 0x4D, 0x01, 0x02, 0x06, 0x07, 0x08, 0x00};
  // When a draw is divisible by 3, a second draw supplies a fully random byte. In the other two
  // thirds, a second draw picks one of the listed bytes. Either way each call uses two draws.
  return draw() % 3 == 0 ? static_cast<std::uint8_t>(draw()) : kFrameLike[draw() % std::size(kFrameLike)];
}

// Takes the frame by value, seals it and hands it back, so callers can pass a temporary.
Bytes Sealed(Bytes frame) {
  Seal(frame);
  return frame;
}

Bytes DrawShort(const Draw& draw) {
  static constexpr std::uint8_t kCodes[] = {CmdPollCurrent, CmdShortZeroAdjust, IdentMarker};
  const std::uint8_t code = kCodes[draw() % std::size(kCodes)];
  // Ident responses carry IdentMarker as both first and second byte; the other kinds start with
  // FrameHeader. All eight bytes are listed so the frame has the short size that ExpectedOutputs
  // checks.
  Bytes frame{code == IdentMarker ? IdentMarker : FrameHeader, code, 0, 0, 0, 0, 0, 0};
  // Only bytes 2 to 6 are drawn; byte 7 stays zero until Sealed.
  for (std::size_t at = 2; at < 7; ++at) frame[at] = AwkwardByte(draw);
  return Sealed(frame);
}

Bytes DrawLong(const Draw& draw) {
  static constexpr std::uint8_t kCodes[] = {CmdWriteSettings, CmdZeroAdjust,   CmdSetZero,
                                            CmdCalibrate,     CmdReadSettings, CmdReadVersion};
  Bytes frame(kLongFrameSize, 0);
  frame[0] = FrameHeader;
  frame[1] = kCodes[draw() % std::size(kCodes)];
  for (std::size_t at = 2; at < 17; ++at) frame[at] = AwkwardByte(draw);
  // Each case gets about a third of the draws: embed a whole short response, plant the first two
  // bytes of a long frame, or leave the payload as drawn.
  switch (draw() % 3) {
    case 0: {  // a whole short response inside
      const Bytes inner = DrawShort(draw);
      // The offset runs from 2 to 9. An 8-byte short frame placed at 9 ends at 16, so it never
      // reaches past the drawn payload.
      std::copy(inner.begin(), inner.end(), frame.begin() + 2 + draw() % 8);
      break;
    }
    case 1: {  // the start of a long frame inside
      // `at` runs from 2 to 15, so `at + 1` is at most 16 and stays inside the drawn payload.
      const std::size_t at = 2 + draw() % 14;
      frame[at] = FrameHeader;
      frame[at + 1] = kCodes[draw() % std::size(kCodes)];
      break;
    }
    default: break;
  }
  return Sealed(frame);
}

}  // namespace

Bytes DrawPlainResponse(const Draw& draw) {
  static constexpr std::uint8_t kCodes[] = {CmdWriteSettings, CmdPollCurrent,     CmdZeroAdjust,
                                            CmdSetZero,       CmdCalibrate,       CmdReadSettings,
                                            CmdReadVersion,   CmdShortZeroAdjust, IdentMarker};
  const std::uint8_t code = kCodes[draw() % std::size(kCodes)];
  // The frame size comes from the same ResponseSize lookup the stream checks use, so every kind in
  // kCodes gets its own length.
  Bytes frame(ResponseSize(code == IdentMarker ? IdentMarker : FrameHeader, code), 0);
  frame[0] = code == IdentMarker ? IdentMarker : FrameHeader;
  frame[1] = code;
  // Stops one byte short of the end, leaving the last byte zero until Sealed.
  for (std::size_t at = 2; at + 1 < frame.size(); ++at) frame[at] = static_cast<std::uint8_t>(draw());
  return Sealed(frame);
}

void SentStream::Add(const Bytes& frame) {
  // The start is recorded before the bytes are appended, so starts[i] is where frames[i] begins in
  // `bytes` and `starts` stays ascending. For example, adding frames of 8 and then 10 bytes gives
  // starts 0 and 8.
  frames.push_back(frame);
  starts.push_back(bytes.size());
  bytes.insert(bytes.end(), frame.begin(), frame.end());
}

std::vector<std::string> SentStream::Expected() const {
  return ExpectedOf(frames);
}

std::size_t SentStream::FrameAt(std::size_t at) const {
  // upper_bound finds the first start greater than `at`, and the frame before it holds the byte.
  // With starts 0, 8, 26 and `at` 8, upper_bound lands on index 2, giving frame 1. Any `at` past
  // the last start gives the last frame. `starts` must not be empty.
  return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
}

Fault DrawFault(const Draw& draw, FaultKind kind, std::size_t at) {
  switch (kind) {
    // The mask has exactly one of the eight bits set.
    case FaultKind::Flip: return {kind, at, static_cast<std::uint8_t>(1U << (draw() % 8))};
    case FaultKind::Insert: return {kind, at, AwkwardByte(draw)};
    case FaultKind::Delete: break;
  }
  // A Delete carries no byte, so its value is 0 and WithFault ignores it.
  return {kind, at, 0};
}

Fault DrawFault(const Draw& draw, std::size_t size) {
  static constexpr FaultKind kKinds[] = {FaultKind::Flip, FaultKind::Insert, FaultKind::Delete};
  const FaultKind kind = kKinds[draw() % std::size(kKinds)];
  // An Insert may go at `size`, which appends after the last byte. Flip and Delete need an
  // existing byte, so their range is 0 to size-1 and size must be non-zero.
  return DrawFault(draw, kind, draw() % (kind == FaultKind::Insert ? size + 1 : size));
}

Bytes WithFault(std::span<const std::uint8_t> stream, const Fault& fault) {
  Bytes damaged(stream.begin(), stream.end());
  // The iterator is taken on the copy, so the caller's stream is never changed. An Insert at the
  // end position appends.
  const auto at = damaged.begin() + static_cast<std::ptrdiff_t>(fault.at);
  switch (fault.kind) {
    case FaultKind::Flip: *at ^= fault.value; break;
    case FaultKind::Insert: damaged.insert(at, fault.value); break;
    case FaultKind::Delete: damaged.erase(at); break;
  }
  return damaged;
}

bool OnlySentInOrder(const std::vector<std::string>& shown, const std::vector<std::string>& sent) {
  // Greedy ordered match: each kept shown line must be found in sent after the previous match.
  // Sent lines may be skipped, and one sent line can match at most once.
  auto next = sent.begin();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // A long dump counts as bare when it is the last shown line, or when another dump follows it
    // instead of its view.
    const bool bare_dump =
        shown[i].starts_with("long ") &&
        (i + 1 == shown.size() || shown[i + 1].starts_with("long ") || shown[i + 1].starts_with("short "));
    if (bare_dump) continue;
    next = std::find(next, sent.end(), shown[i]);
    if (next == sent.end()) return false;
    ++next;
  }
  return true;
}

Bytes LookAlikeSettings() {
  Bytes frame(kLongFrameSize, 0);
  frame[0] = FrameHeader;
  frame[1] = CmdReadSettings;
  WriteSigned16(frame, offset::ZeroVoltage, 4567);
  WriteSigned16(frame, offset::PressureVoltage, -25);
  WriteSigned16(frame, offset::PressureSetting, 605);
  WriteSigned16(frame, offset::Threshold1, 0);
  WriteSigned16(frame, offset::Threshold2, 136);
  WriteSigned16(frame, offset::Threshold3, 2000);
  return Sealed(frame);
}

Bytes DrawResponse(const Draw& draw) {
  // Out of five draw values, 0 gives the look-alike settings frame, 1 and 2 give a short frame,
  // and 3 and 4 give a long frame.
  switch (draw() % 5) {
    case 0: return LookAlikeSettings();
    case 1:
    case 2: return DrawShort(draw);
    default: return DrawLong(draw);
  }
}

bool ReachedByAFrameStart(std::span<const std::uint8_t> stream, std::size_t start) {
  for (std::size_t at = 0; at < start && at + 1 < stream.size(); ++at) {
    // Treats the two bytes at each earlier offset as a header and code. For example, at 10 with a
    // size of 8, the frame ends at 18, which is past start 15, so the result is true.
    if (at + ResponseSize(stream[at], stream[at + 1]) > start) return true;
  }
  return false;
}

std::vector<std::string> ExpectedOutputs(std::span<const std::uint8_t> frame) {
  const std::uint8_t header = frame[0];
  const std::uint8_t code = frame[1];
  // Frames are told apart by length alone. After the dump comes at most one view, chosen by the
  // header and code.
  if (frame.size() == kShortFrameSize) {
    std::vector<std::string> shown{Listed("short", frame)};
    if (header == IdentMarker && code == IdentMarker) shown.push_back(Listed("ident", {frame[6]}));
    if (header == FrameHeader && code == CmdPollCurrent) {
      shown.push_back(Listed("current", {Signed(frame, 2), Signed(frame, 4), frame[6]}));
    }
    if (header == FrameHeader && code == CmdShortZeroAdjust) {
      shown.push_back(Listed("short zero", {Signed(frame, 2), Signed(frame, 4)}));
    }
    return shown;
  }
  std::vector<std::string> shown{Listed("long", frame)};
  if (code == CmdReadVersion) {
    shown.push_back(Listed("version", {Unsigned(frame, 2), Unsigned(frame, 4), Signed(frame, 6), Signed(frame, 8)}));
  } else if (code >= CmdWriteSettings && code <= CmdReadSettings && code != CmdPollCurrent) {
    shown.push_back(Listed("settings", {Signed(frame, 2), Signed(frame, 4), Signed(frame, 6), Signed(frame, 8),
                                        Signed(frame, 10), Signed(frame, 12)}));
  }
  return shown;
}

std::vector<std::string> ExpectedOf(const std::vector<Bytes>& frames) {
  std::vector<std::string> all;
  for (const Bytes& frame : frames) {
    const auto shown = ExpectedOutputs(frame);
    all.insert(all.end(), shown.begin(), shown.end());
  }
  return all;
}

void RecordingOutputs::ShowShortDump(const ShortFrame& frame) {
  // Formats exactly as ExpectedOutputs does, so matching output compares equal as strings.
  shown.push_back(Listed("short", frame));
}

void RecordingOutputs::ShowLongDump(const LongFrame& frame) {
  shown.push_back(Listed("long", frame));
}

void RecordingOutputs::ShowIdent(std::uint8_t device_id) {
  shown.push_back(Listed("ident", {device_id}));
}

void RecordingOutputs::ShowCurrentData(std::int16_t sensor_voltage, std::int16_t pressure, std::uint8_t status_flags) {
  // status_flags is widened to long, so it prints as a number and not as a character.
  shown.push_back(Listed("current", {sensor_voltage, pressure, status_flags}));
}

void RecordingOutputs::ShowShortZeroAdjust(std::int16_t zero_voltage, std::int16_t pressure_voltage) {
  shown.push_back(Listed("short zero", {zero_voltage, pressure_voltage}));
}

void RecordingOutputs::ShowSettings(std::int16_t zero_voltage, std::int16_t pressure_voltage,
                                    std::int16_t pressure_setting, std::int16_t threshold1, std::int16_t threshold2,
                                    std::int16_t threshold3) {
  shown.push_back(
      Listed("settings", {zero_voltage, pressure_voltage, pressure_setting, threshold1, threshold2, threshold3}));
}

void RecordingOutputs::ShowVersion(std::uint16_t crc_low, std::uint16_t crc_high, std::int16_t version_major,
                                   std::int16_t version_minor) {
  shown.push_back(Listed("version", {crc_low, crc_high, version_major, version_minor}));
}

std::size_t QueuedBytes::Read(std::span<std::uint8_t> into) {
  // A buffer shorter than the queue leaves the rest for the next Read. An empty queue returns 0.
  const std::size_t taken = std::min(into.size(), pending.size());
  std::copy_n(pending.begin(), taken, into.begin());
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(taken));
  return taken;
}

int QueuedBytes::Arrive(std::span<const std::uint8_t> bytes) {
  pending.insert(pending.end(), bytes.begin(), bytes.end());
  // Returns everything still pending, not only the new bytes, so unread earlier bytes are counted
  // again.
  return static_cast<int>(pending.size());
}

}  // namespace np72::testing
