/*
 * Keeps the frames in a fixed array in write order. Push places or replaces them. Run first drops
 * the frames past due_ms, then feeds the head to the channel until the channel holds bytes or no
 * frame is left, and returns the latest time by which it must run again.
 */
#include "link/write_queue.h"

#include <algorithm>

namespace np72 {

void WriteQueue::Frame::Set(std::span<const std::uint8_t> frame, FrameKind of_kind, std::int64_t now_ms) {
  std::copy(frame.begin(), frame.end(), bytes.begin());
  size = frame.size();
  offered = 0;
  // A 6-byte frame written at 10000 ms is due at 10000 + 1000 + 600 = 11600 ms.
  due_ms = now_ms + WriteTimeoutMs(frame.size());
  kind = of_kind;
}

bool WriteQueue::Push(std::span<const std::uint8_t> frame, FrameKind kind, std::int64_t now_ms) {
  // An empty frame is refused as well as an oversized one.
  if (frame.size() > kMaxFrame || frame.empty()) return false;
  Frame* waiting_poll = WaitingPoll();
  if (kind == FrameKind::Poll && waiting_poll != nullptr) {
    waiting_poll->Set(frame, kind, now_ms);
    return true;
  }
  if (count_ == kCapacity) {
    // A full queue refuses a poll, and refuses a Request or a Command unless a waiting poll can be
    // evicted to make room.
    if (kind == FrameKind::Poll || waiting_poll == nullptr) return false;
    Erase(static_cast<std::size_t>(waiting_poll - frames_.data()));
  }
  frames_[count_++].Set(frame, kind, now_ms);
  return true;
}

WriteQueue::Progress WriteQueue::Run(WriteChannel& channel, std::int64_t now_ms) {
  Progress progress;
  // i moves on only past frames not yet due; after Erase the next frame has shifted into slot i.
  for (std::size_t i = 0; i < count_;) {
    Frame& frame = frames_[i];
    if (now_ms < frame.due_ms) {
      ++i;
      continue;
    }
    // Only the first frame can have reached the driver.
    if (i == 0 && frame.offered > 0 && channel.Holding()) channel.TakeBack();
    if (frame.kind == FrameKind::Command) ++progress.commands_not_taken;
    Erase(i);
  }
  while (count_ > 0) {
    Frame& head = frames_[0];
    if (head.offered < head.size) {
      // What the driver holds may be an earlier frame it could not give back:
      // nothing joins it.
      if (channel.Holding()) break;
      head.offered += channel.Offer(std::span(head.bytes).subspan(head.offered, head.size - head.offered));
      if (head.offered < head.size) break;
    }
    // Taken once it has left the host.
    if (channel.Holding()) break;
    Erase(0);
  }
  if (count_ > 0) {
    // While frames remain, the next run is the sooner of 5 ms from now and the earliest due time.
    std::int64_t next = now_ms + kDrainCheckMs;
    for (std::size_t i = 0; i < count_; ++i) next = std::min(next, frames_[i].due_ms);
    progress.next_ms = next;
  }
  return progress;
}

WriteQueue::Frame* WriteQueue::WaitingPoll() {
  for (std::size_t i = 0; i < count_; ++i) {
    if (frames_[i].kind == FrameKind::Poll && frames_[i].offered == 0) return &frames_[i];
  }
  return nullptr;
}

void WriteQueue::Erase(std::size_t index) {
  std::move(frames_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
            frames_.begin() + static_cast<std::ptrdiff_t>(count_),
            frames_.begin() + static_cast<std::ptrdiff_t>(index));
  --count_;
}

}  // namespace np72
