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
    if (ChecksumPasses(frame)) {
      // Found by searching near where the search began, it may be a look-alike
      // inside a damaged answer: it needs a frame right behind it that passes.
      const bool searched_near = !in_step_ && searched_ < kLongFrameSize;
      const Verdict verdict = searched_near ? ConfirmedBehind(begin_ + start.size) : Behind(begin_ + start.size);
      if (verdict == Verdict::Pending) return std::nullopt;
      if (verdict == Verdict::Refused) {
        // Where a frame was due it is dropped whole, as a damaged one is.
        if (in_step_) {
          begin_ += start.size;
        } else {
          DropByte();
        }
        continue;
      }
    }
    current_size_ = start.size;
    return frame;
  }
  return std::nullopt;
}

FrameReader::Verdict FrameReader::Behind(std::size_t at) const {
  if (at == end_) return Verdict::Stands;
  const FrameStart next = StartAt(at);
  if (next.kind == Start::Unfinished) return Verdict::Pending;
  const bool passes =
      next.kind == Start::Whole && ChecksumPasses(std::span<const std::uint8_t>(bytes_).subspan(at, next.size));
  return passes ? Verdict::Stands : Verdict::Refused;
}

FrameReader::Verdict FrameReader::ConfirmedBehind(std::size_t at) const {
  if (at == end_) return Verdict::Pending;
  const Verdict next = Behind(at);
  return next == Verdict::Stands ? Behind(at + StartAt(at).size) : next;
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
