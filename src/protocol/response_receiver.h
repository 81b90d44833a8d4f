// The receiving side of the sensor link: bytes taken off the port, cut into
// frames, checked, and each accepted response handed to its view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/byte_source.h"
#include "protocol/frame_reader.h"
#include "protocol/frames.h"
#include "protocol/response_outputs.h"

namespace np72 {

class ResponseReceiver {
 public:
  // One receive event: shows `count`, then reads everything pending and shows
  // every response that is whole, in the order it arrived.
  void Receive(int count, ByteSource& port, ResponseOutputs& outputs);
  // Forgets an unfinished frame, e.g. when a new connection starts.
  void Reset() { reader_.Reset(); }
  std::size_t Held() const { return reader_.Held(); }

  // The last 8-byte and 18-byte frames examined.
  const ShortFrame& ShortReceiveBuffer() const { return short_; }
  const LongFrame& LongReceiveBuffer() const { return long_; }

 private:
  // True when the frame's checksum passed.
  bool Examine(std::span<const std::uint8_t> frame, ResponseOutputs& outputs);
  bool ExamineShort(std::span<const std::uint8_t> frame, ResponseOutputs& outputs);
  bool ExamineLong(std::span<const std::uint8_t> frame, ResponseOutputs& outputs);

  FrameReader reader_;
  ShortFrame short_{};
  LongFrame long_{};
};

}  // namespace np72
