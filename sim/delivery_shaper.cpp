/*
 * DeliveryShaper turns each answer frame into the byte pieces that reach the host, applying the
 * current fault, an optional fixed cut and a one-shot vanish. All randomness comes from one seeded
 * minstd_rand, so the same seed and the same calls replay the same pieces, bit flips and garbage.
 * Coalescing keeps answers in held_ across calls until two or three have gathered, and Flush hands
 * back whatever is still held. Once gone_ is set, Answer and Garbage yield nothing.
 */
#include "sim/delivery_shaper.h"

#include <algorithm>

namespace np72::sim {

namespace {
constexpr std::size_t kMostGarbage = 7;  // fewer than a frame, so it never passes for one
constexpr std::size_t kMostCuts = 3;
}  // namespace

DeliveryShaper::DeliveryShaper(std::uint32_t seed) : random_(seed) {}

Deliveries DeliveryShaper::Answer(std::span<const std::uint8_t> frame) {
  if (gone_) return {};
  Bytes answer(frame.begin(), frame.end());
  // One random bit of the last byte is flipped; this happens before the vanish check, so a
  // vanishing answer under BadChecksum still carries it if its half reaches that far.
  if (fault_ == Fault::BadChecksum) answer.back() ^= static_cast<std::uint8_t>(1u << Below(8));
  // The held answers are dropped and only the first half is delivered, rounding down: 8 bytes give
  // 4, 7 give 3.
  if (vanishing_) {
    gone_ = true;
    held_.clear();
    answer.resize(answer.size() / 2);
    return {answer};
  }
  switch (fault_) {
    case Fault::Silent: return {};
    case Fault::Garbage: return WithGarbage(std::move(answer));
    case Fault::Split: return Split(answer);
    case Fault::Coalesce: return Coalesced(answer);
    case Fault::None:
    case Fault::BadChecksum:
    case Fault::WrongStore: break;
  }
  // Only the faults that fall through the switch reach the cut, and only answers longer than cut_;
  // with cut_ 3 an 8-byte answer arrives as 3 bytes, then 5.
  if (cut_ > 0 && answer.size() > cut_) {
    return {Bytes(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(cut_)),
            Bytes(answer.begin() + static_cast<std::ptrdiff_t>(cut_), answer.end())};
  }
  return {answer};
}

Deliveries DeliveryShaper::Garbage(std::size_t count) {
  if (gone_ || count == 0) return {};
  return {RandomBytes(count)};
}

Deliveries DeliveryShaper::Flush() {
  if (held_.empty()) return {};
  Deliveries out;
  out.push_back(std::move(held_));
  held_.clear();
  held_answers_ = 0;
  return out;
}

Bytes DeliveryShaper::RandomBytes(std::size_t count) {
  Bytes bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random_());
  return bytes;
}

// The garbage comes either on its own or in front of the answer in one piece.
Deliveries DeliveryShaper::WithGarbage(Bytes answer) {
  // Between 1 and kMostGarbage bytes, drawn before the coin that decides whether they travel alone
  // or joined to the answer.
  Bytes garbage = RandomBytes(1 + Below(kMostGarbage));
  if (Below(2) == 0) return {garbage, answer};
  garbage.insert(garbage.end(), answer.begin(), answer.end());
  return {garbage};
}

// Byte by byte, or cut at one to three random points.
Deliveries DeliveryShaper::Split(const Bytes& answer) {
  std::vector<std::size_t> cuts;
  if (Below(2) == 0) {
    for (std::size_t at = 1; at < answer.size(); ++at) cuts.push_back(at);
  } else {
    const std::size_t count = 1 + Below(kMostCuts);
    // Each point lies in 1..size-1, so no piece is empty; duplicates are removed, so three draws
    // may still give only two pieces.
    for (std::size_t i = 0; i < count; ++i) cuts.push_back(1 + Below(answer.size() - 1));
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  }
  cuts.push_back(answer.size());
  Deliveries pieces;
  std::size_t from = 0;
  for (const std::size_t to : cuts) {
    pieces.emplace_back(answer.begin() + static_cast<std::ptrdiff_t>(from),
                        answer.begin() + static_cast<std::ptrdiff_t>(to));
    from = to;
  }
  return pieces;
}

Deliveries DeliveryShaper::Coalesced(const Bytes& answer) {
  held_.insert(held_.end(), answer.begin(), answer.end());
  // With target 2, the first answer is held and the second releases both in one delivery; each
  // release draws a new target of 2 or 3.
  if (++held_answers_ < coalesce_target_) return {};
  coalesce_target_ = 2 + Below(2);
  return Flush();
}

}  // namespace np72::sim
