/*
 * Receive reads the pending bytes in pieces no larger than the reader's free space, commits each
 * piece and examines every whole frame the reader then yields before reading again. Each frame is
 * copied into the short or long buffer by its size, checked, and its fields passed to the outputs.
 * Examine's result tells Advance whether to use the frame up or drop it.
 */
#include "protocol/response_receiver.h"

#include <algorithm>

namespace np72 {

void ResponseReceiver::Receive(int count, ByteSource& port, ResponseOutputs& outputs) {
  outputs.ShowCount(count);
  // A negative count is still shown, but reads nothing.
  auto remaining = static_cast<std::size_t>(std::max(count, 0));
  while (remaining > 0) {
    const std::span<std::uint8_t> space = reader_.Space();
    const std::size_t read = port.Read(space.first(std::min(remaining, space.size())));
    // A port that yields nothing ends the event early; committed bytes stay held for the next
    // event.
    if (read == 0) return;
    remaining -= read;
    reader_.Commit(read);
    while (const auto frame = reader_.Next()) reader_.Advance(Examine(*frame, outputs));
  }
}

bool ResponseReceiver::Examine(std::span<const std::uint8_t> frame, ResponseOutputs& outputs) {
  // Any size other than the short frame's is treated as long.
  return frame.size() == kShortFrameSize ? ExamineShort(frame, outputs) : ExamineLong(frame, outputs);
}

bool ResponseReceiver::ExamineShort(std::span<const std::uint8_t> frame, ResponseOutputs& outputs) {
  std::copy(frame.begin(), frame.end(), short_.begin());
  // The failed bytes stay in short_, so ShortReceiveBuffer shows them.
  if (!ChecksumPasses(short_)) return false;
  outputs.ShowShortDump(short_);
  switch (KindOf(short_)) {
    case ResponseKind::Ident: outputs.ShowIdent(short_[offset::DeviceId]); break;
    case ResponseKind::CurrentData:
      outputs.ShowCurrentData(ReadSigned16(short_, offset::SensorVoltage), ReadSigned16(short_, offset::Pressure),
                              short_[offset::StatusFlags]);
      break;
    case ResponseKind::ShortZeroAdjust:
      outputs.ShowShortZeroAdjust(ReadSigned16(short_, offset::ZeroVoltage),
                                  ReadSigned16(short_, offset::PressureVoltage));
      break;
    // Other kinds still return true, so the frame is used up.
    default: break;
  }
  return true;
}

bool ResponseReceiver::ExamineLong(std::span<const std::uint8_t> frame, ResponseOutputs& outputs) {
  std::copy(frame.begin(), frame.end(), long_.begin());
  // Dumped before the check, so failed long frames show too.
  outputs.ShowLongDump(long_);
  if (!ChecksumPasses(long_)) return false;
  switch (KindOf(long_)) {
    case ResponseKind::Settings:
      outputs.ShowSettings(ReadSigned16(long_, offset::ZeroVoltage), ReadSigned16(long_, offset::PressureVoltage),
                           ReadSigned16(long_, offset::PressureSetting), ReadSigned16(long_, offset::Threshold1),
                           ReadSigned16(long_, offset::Threshold2), ReadSigned16(long_, offset::Threshold3));
      break;
    case ResponseKind::Version:
      outputs.ShowVersion(ReadUnsigned16(long_, offset::CrcLow), ReadUnsigned16(long_, offset::CrcHigh),
                          ReadSigned16(long_, offset::VersionMajor), ReadSigned16(long_, offset::VersionMinor));
      break;
    default: break;
  }
  return true;
}

}  // namespace np72
