// Cuts the byte stream taken off the port into frames to examine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "protocol/frames.h"

namespace np72 {

// Frames may arrive together, in pieces, split anywhere over receive events,
// or after garbage. Where the receive events begin and how many bytes they
// bring says nothing about where frames begin, so only the bytes decide: a
// frame has begun where two bytes name a response, and so its size; it is
// examined only when all its bytes are there. A frame whose checksum fails
// loses only its first byte, and the search goes on from the next one, so that
// a frame that follows garbage, or lies inside it, is still found.
//
// What cannot be told apart: garbage whose bytes, with the bytes after it,
// happen to form a frame whose checksum passes. The protocol has no length,
// sequence or end marker, and one XOR byte passes one random frame in 256;
// such a frame is taken like any other and the frame it overlaps is lost.
//
// At most one unfinished frame is held between reads: fewer than 18 bytes.
class FrameReader {
 public:
  // The most bytes taken off the port in one go.
  static constexpr std::size_t kChunk = 256;
  static constexpr std::size_t kMaxHeld = kLongFrameSize - 1;

  std::size_t Held() const { return end_ - begin_; }

  // Room for the next bytes read off the port: at most kChunk.
  std::span<std::uint8_t> Space();
  // Takes the first `count` bytes of Space().
  void Commit(std::size_t count) { end_ += count; }

  // The next whole frame to examine, or nothing until more bytes come.
  std::optional<std::span<const std::uint8_t>> Next();
  // After Next: the frame passed its checksum and is used up, or it failed
  // and only its first byte is dropped.
  void Advance(bool passed);
  // Drops everything held.
  void Reset() { begin_ = end_ = 0; }

 private:
  void Compact();

  std::array<std::uint8_t, kMaxHeld + kChunk> bytes_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t current_size_ = 0;
};

}  // namespace np72
