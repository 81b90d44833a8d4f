#include "link/write_queue.h"

#include <algorithm>

namespace np72 {

bool WriteQueue::Push(std::span<const std::uint8_t> frame, std::int64_t now_ms) {
  if (count_ == kCapacity || frame.size() > kMaxFrame || frame.empty()) return false;
  Frame& slot = frames_[(first_ + count_) % kCapacity];
  std::copy(frame.begin(), frame.end(), slot.bytes.begin());
  slot.size = frame.size();
  slot.offered = 0;
  slot.due_ms = now_ms + WriteTimeoutMs(frame.size());
  ++count_;
  return true;
}

std::optional<std::int64_t> WriteQueue::Run(WriteChannel& channel, std::int64_t now_ms) {
  while (count_ > 0) {
    Frame& head = Head();
    if (now_ms >= head.due_ms) {
      // Its bytes still in the driver would reach the device late: they go too.
      if (head.offered > 0 && channel.Draining()) channel.Discard();
      PopHead();
      continue;
    }
    if (head.offered < head.size) {
      head.offered += channel.Offer(std::span(head.bytes).subspan(head.offered, head.size - head.offered));
      if (head.offered < head.size) return head.due_ms;
    }
    // Only one frame is in the driver at a time, so a late one is all a
    // discard can hit.
    if (channel.Draining()) return std::min(head.due_ms, now_ms + kDrainCheckMs);
    PopHead();
  }
  return std::nullopt;
}

bool WriteQueue::WantsRoom() const {
  return count_ > 0 && Head().offered < Head().size;
}

void WriteQueue::PopHead() {
  first_ = (first_ + 1) % kCapacity;
  --count_;
}

}  // namespace np72
