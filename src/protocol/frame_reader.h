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
// A frame that passes is believed only when the bytes right behind it, as
// far as they have come, agree: nothing yet, or a frame that passes. When
// they begin no frame, or one that fails, it is refused (dropped whole where
// it was due, else its first byte): an answer shifted by an added byte, or
// read at the other size through a flipped code, passes its XOR one time in
// 256, but the bytes behind it do not line up. While the frame behind it is
// unfinished, it waits. The sensor's link brings each answer in a receive
// event of its own, so an answer is judged alone and shows as soon as it is
// in; only bytes that came with it can hold it back.
//
// Once the step is lost, a frame that passes but begins within a long frame's
// size of where the search began may lie inside a damaged answer whose header
// or code was hit. It is believed only when the frame right behind it passes
// and is believed in turn, and shown then, both in order; else its first byte
// is dropped and the search goes on. A frame that begins farther on lies
// beyond any damaged answer there.
//
// The order of priorities is deliberate. For a service tool a lost answer is
// visible (the value does not change, the count and the dump do) and the next
// poll replaces it; an invented one is believed, and a settings value shown
// wrongly may be written back into the sensor.
//
// What that costs and what it cannot prevent:
// - The first answer after a few bytes of garbage shows only with the answer
//   behind it, one poll later; an answer that garbage follows in the same
//   bytes is lost; with garbage before and behind two answers in three, about
//   two in five are lost. Garbage that begins like a frame right after a good
//   frame is taken for a damaged frame and dropped whole, with the answers it
//   covers.
// - A damaged answer costs itself, and the answer before it when they came
//   together.
// - Garbage whose bytes, with the bytes after it, happen to form a frame whose
//   checksum passes cannot be told from an answer: the protocol has no
//   length, sequence or end marker, and one XOR byte passes one random frame
//   in 256.
// - One fault in a stream of valid answers, each answer in an event of its
//   own: a flipped bit or an added byte never shows anything that was not
//   sent. A lost header or code byte can: a look-alike inside that answer
//   that ends exactly where the next answer begins is confirmed by it, and no
//   rule over these bytes tells it from an answer after garbage.
// - Cut anywhere, a shifted frame can end exactly where an event ends, with
//   nothing behind it yet to refuse it. The single-fault test measures it per
//   10,000 faults: with plain random values at most 0.03% of single faults
//   show something not sent; with values drawn to look like frames, 0.01% of
//   flipped header or code bits, 0.05% of added bytes and 0.5% of lost bytes
//   in values do. docs/receive.md has the table.
//
// At most a searched frame waiting, the frame behind it, and one unfinished
// behind that are held between reads: fewer than 54 bytes.
class FrameReader {
 public:
  // The most bytes taken off the port in one go.
  static constexpr std::size_t kChunk = 256;
  // A searched frame waiting, the one behind it, and one unfinished.
  static constexpr std::size_t kMaxHeld = 3 * kLongFrameSize - 1;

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
  // What the bytes from `at` on, right behind a frame that passed, say of it.
  enum class Verdict { Pending, Stands, Refused };
  // Stands when nothing is behind it yet or a frame that passes; refused when
  // they begin no frame or one that fails; waits while that one is unfinished.
  Verdict Behind(std::size_t at) const;
  // Stands only when a frame that passes is behind it and stands in turn.
  Verdict ConfirmedBehind(std::size_t at) const;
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
