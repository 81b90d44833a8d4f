#include "protocol/frame_reader.h"

#include <algorithm>
#include <cstring>

namespace np72 {

std::span<std::uint8_t> FrameReader::Space() {
  Compact();
  return std::span<std::uint8_t>(bytes_).subspan(end_, std::min(kChunk, bytes_.size() - end_));
}

std::optional<std::span<const std::uint8_t>> FrameReader::Next() {
  while (begin_ < end_) {
    const std::size_t left = end_ - begin_;
    if (left < 2) {
      // A lone last byte may still begin a frame.
      if (bytes_[begin_] == FrameHeader || bytes_[begin_] == IdentMarker) return std::nullopt;
      DropByte();
      continue;
    }
    const std::size_t size = ResponseSize(bytes_[begin_], bytes_[begin_ + 1]);
    if (size == 0) {
      DropByte();
      continue;
    }
    if (left < size) return std::nullopt;
    const auto frame = std::span<const std::uint8_t>(bytes_).subspan(begin_, size);
    if (!in_step_ && searched_ < kLongFrameSize && ChecksumPasses(frame)) {
      const Confirmation confirmation = ConfirmationOf(begin_ + size);
      if (confirmation == Confirmation::Pending) return std::nullopt;
      if (confirmation == Confirmation::Refused) {
        DropByte();
        continue;
      }
    }
    current_size_ = size;
    return frame;
  }
  return std::nullopt;
}

FrameReader::Confirmation FrameReader::ConfirmationOf(std::size_t at) const {
  const std::size_t left = end_ - at;
  if (left < 2) {
    return left == 1 && bytes_[at] != FrameHeader && bytes_[at] != IdentMarker ? Confirmation::Refused
                                                                                : Confirmation::Pending;
  }
  const std::size_t size = ResponseSize(bytes_[at], bytes_[at + 1]);
  if (size == 0) return Confirmation::Refused;
  if (left < size) return Confirmation::Pending;
  return ChecksumPasses(std::span<const std::uint8_t>(bytes_).subspan(at, size)) ? Confirmation::Confirmed
                                                                                 : Confirmation::Refused;
}

void FrameReader::Advance(bool passed) {
  if (passed || in_step_) {
    begin_ += current_size_;
  } else {
    ++begin_;
    ++searched_;
  }
  // A frame dropped whole keeps the step: the next one is due right behind it.
  in_step_ = passed || in_step_;
  current_size_ = 0;
}

void FrameReader::DropByte() {
  ++begin_;
  searched_ = in_step_ ? 1 : searched_ + 1;
  in_step_ = false;
}

void FrameReader::Compact() {
  if (begin_ == 0) return;
  const std::size_t held = end_ - begin_;
  std::memmove(bytes_.data(), bytes_.data() + begin_, held);
  begin_ = 0;
  end_ = held;
}

}  // namespace np72
