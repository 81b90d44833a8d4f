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
// examined only when all its bytes are there.
//
// A frame found where one is due (at the start, or right after a frame that
// passed) whose checksum fails is dropped whole: what lies inside a damaged
// answer is payload, not answers. The settings answer 605, 0, 136, 2000 holds
// a current-data frame at its bytes 6 to 13; with one bit of it wrong, taking
// that frame would show a reading the sensor never sent, and the operator
// would believe it. Only a byte that begins no frame, or a failed frame found
// by searching after one, loses just its first byte: that search is what finds
// the answer that follows garbage.
//
// The order of priorities is deliberate. For a service tool a lost answer is
// visible (the value does not change, the count and the dump do) and the next
// poll replaces it; an invented one is believed, and a settings value shown
// wrongly may be written back into the sensor.
//
// What that costs and what it cannot prevent:
// - Garbage that begins like a frame right after a good frame (or as the first
//   bytes of a connection) is taken for a damaged frame and dropped whole,
//   with the answers it covers: those that begin within the 16 bytes after
//   the garbage (the next one when answers are long, the next two when they
//   are 8-byte polls). The first clean answer that begins later shows.
// - Garbage whose bytes, with the bytes after it, happen to form a frame whose
//   checksum passes cannot be told from an answer: the protocol has no
//   length, sequence or end marker, and one XOR byte passes one random frame
//   in 256. Such a frame is taken and the frame it overlaps is lost. Nor can
//   a frame inside an answer that the search has entered (the garbage's
//   dropped frame ended in it): it is taken like the answer after garbage.
// - One fault in a stream of valid answers: a flipped bit in an answer's
//   values or checksum costs exactly that answer, every time. A fault that
//   takes an answer's header or code (a flipped or lost byte there), or that
//   shifts its bytes (a byte lost or added), loses the step: the search that
//   follows may find a frame inside the answer, or a shifted frame whose
//   checksum passes (an added byte equal to the checksum, a lost one equal to
//   the next header). The single-fault test measures it per 10,000 faults:
//   with plain random values, at most 0.4% of such faults show something not
//   sent; with values drawn to look like frames, 0.3% of the added bytes in
//   values and 9% to 34% of the other faults do. docs/receive.md has the table.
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
  // After Next: the frame passed its checksum and is used up, or it failed and
  // is dropped whole where a frame was due, else only its first byte.
  void Advance(bool passed);
  // Drops everything held; the next byte is where a frame begins.
  void Reset() {
    begin_ = end_ = 0;
    in_step_ = true;
  }

 private:
  void Compact();
  // A byte that begins no frame: the frames' step is lost.
  void DropByte();

  std::array<std::uint8_t, kMaxHeld + kChunk> bytes_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t current_size_ = 0;
  // The next byte is where the last frame that passed ended (or the first
  // byte read): a frame is expected to begin here.
  bool in_step_ = true;
};

}  // namespace np72
