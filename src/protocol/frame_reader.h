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
// A frame found where one is due (at the start, right after a frame that
// passed, or right after one dropped whole) whose checksum fails is dropped
// whole: what lies inside a damaged answer is payload, not answers. The
// settings answer 605, 0, 136, 2000 holds a current-data frame at its bytes 6
// to 13; with one bit of it wrong, taking that frame would show a reading the
// sensor never sent, and the operator would believe it. Only a byte that
// begins no frame, or a failed frame found by searching after one, loses just
// its first byte: that search is what finds the answer that follows garbage.
//
// Once the step is lost, a frame that passes but begins within a long frame's
// size of where the search began may lie inside a damaged answer whose header
// or code was hit. It is believed only when the frame right behind it passes
// too, and shown then, both in order; else its first byte is dropped and the
// search goes on. A frame that begins farther on lies beyond any damaged
// answer there and is believed at once.
//
// The order of priorities is deliberate. For a service tool a lost answer is
// visible (the value does not change, the count and the dump do) and the next
// poll replaces it; an invented one is believed, and a settings value shown
// wrongly may be written back into the sensor.
//
// What that costs and what it cannot prevent:
// - The first answer after a few bytes of garbage shows only with the answer
//   behind it, one poll later; with garbage before every answer, every second
//   or third answer shows. Garbage that begins like a frame right after a good
//   frame is taken for a damaged frame and dropped whole, with the answers it
//   covers.
// - Garbage whose bytes, with the bytes after it, happen to form a frame whose
//   checksum passes cannot be told from an answer: the protocol has no
//   length, sequence or end marker, and one XOR byte passes one random frame
//   in 256.
// - One fault in a stream of valid answers: a flipped bit in an answer's
//   values or checksum costs exactly that answer, every time. Otherwise a
//   frame read where one is due can still pass by chance: an added byte
//   shifts the answer's values (its XOR passes one time in 256), a flipped
//   code names the other size. So can a look-alike inside the damaged answer
//   that ends exactly where the next answer begins, and frames that a lost
//   byte shifts. The single-fault test measures it per 10,000 faults: with
//   plain random values at most 0.34% of single faults show something not
//   sent; with values drawn to look like frames, 0.05% of flipped header or
//   code bits, 0.3% of added bytes and 5% of lost bytes in values do.
//   docs/receive.md has the table.
//
// At most a frame waiting for the one behind it, and that one unfinished, is
// held between reads: fewer than 36 bytes.
class FrameReader {
 public:
  // The most bytes taken off the port in one go.
  static constexpr std::size_t kChunk = 256;
  // A frame waiting for the one behind it, and that one unfinished.
  static constexpr std::size_t kMaxHeld = 2 * kLongFrameSize - 1;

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
  // What the bytes from `at` on hold: no frame's start, the start of one
  // still unfinished, or a whole frame of `size` bytes.
  enum class Start { None, Unfinished, Whole };
  struct FrameStart {
    Start kind;
    std::size_t size;
  };
  FrameStart StartAt(std::size_t at) const;
  // Whether the frame that begins at `at`, right behind a passing frame found
  // by searching, passes too: only then is the searched one believed.
  enum class Confirmation { Confirmed, Refused, Pending };
  Confirmation ConfirmationOf(std::size_t at) const;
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
  // Out of step: the bytes searched since the step was lost. A frame that
  // begins within a long frame's size of there may lie inside a damaged one.
  std::size_t searched_ = 0;
};

}  // namespace np72
