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
    current_size_ = size;
    return std::span<const std::uint8_t>(bytes_).subspan(begin_, size);
  }
  return std::nullopt;
}

void FrameReader::Advance(bool passed) {
  if (passed || in_step_) {
    begin_ += current_size_;
  } else {
    ++begin_;
  }
  in_step_ = passed;
  current_size_ = 0;
}

void FrameReader::DropByte() {
  ++begin_;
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
