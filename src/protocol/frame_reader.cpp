#include "protocol/frame_reader.h"

#include <algorithm>
#include <cstring>

namespace np72 {

std::span<std::uint8_t> FrameReader::Space() {
  Compact();
  return std::span<std::uint8_t>(bytes_).subspan(end_, std::min(kChunk, bytes_.size() - end_));
}

FrameReader::FrameStart FrameReader::StartAt(std::size_t at) const {
  const std::size_t left = end_ - at;
  if (left == 0) return {Start::Unfinished, 0};
  if (left == 1) {
    // A lone last byte may still begin a frame.
    const bool may_begin = bytes_[at] == FrameHeader || bytes_[at] == IdentMarker;
    return {may_begin ? Start::Unfinished : Start::None, 0};
  }
  const std::size_t size = ResponseSize(bytes_[at], bytes_[at + 1]);
  if (size == 0) return {Start::None, 0};
  return {left < size ? Start::Unfinished : Start::Whole, size};
}

std::optional<std::span<const std::uint8_t>> FrameReader::Next() {
  while (begin_ < end_) {
    const FrameStart start = StartAt(begin_);
    if (start.kind == Start::None) {
      DropByte();
      continue;
    }
    if (start.kind == Start::Unfinished) return std::nullopt;
    const auto frame = std::span<const std::uint8_t>(bytes_).subspan(begin_, start.size);
    if (!in_step_ && searched_ < kLongFrameSize && ChecksumPasses(frame)) {
      const Confirmation confirmation = ConfirmationOf(begin_ + start.size);
      if (confirmation == Confirmation::Pending) return std::nullopt;
      if (confirmation == Confirmation::Refused) {
        DropByte();
        continue;
      }
    }
    current_size_ = start.size;
    return frame;
  }
  return std::nullopt;
}

FrameReader::Confirmation FrameReader::ConfirmationOf(std::size_t at) const {
  const FrameStart next = StartAt(at);
  if (next.kind == Start::None) return Confirmation::Refused;
  if (next.kind == Start::Unfinished) return Confirmation::Pending;
  return ChecksumPasses(std::span<const std::uint8_t>(bytes_).subspan(at, next.size)) ? Confirmation::Confirmed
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
