// The receive path on its own: any split of the byte stream over receive
// events shows the same responses, nothing lost and nothing made up.
#include "protocol/response_receiver.h"

#include <gtest/gtest.h>

#include <random>

#include "response_stream.h"

namespace np72::testing {
namespace {

class ReceiverRig {
 public:
  void Deliver(std::span<const std::uint8_t> piece) {
    receiver.Receive(port.Arrive(piece), port, outputs);
    ASSERT_TRUE(port.pending.empty());
    ASSERT_LE(receiver.Held(), FrameReader::kMaxHeld);
  }
  // The stream cut before each of `cuts` (ascending offsets).
  void Deliver(const Bytes& stream, const std::vector<std::size_t>& cuts) {
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
      Deliver(std::span(stream).subspan(from, cut - from));
      from = cut;
    }
    Deliver(std::span(stream).subspan(from));
  }

  ResponseReceiver receiver;
  QueuedBytes port;
  RecordingOutputs outputs;
};

std::vector<std::string> ExpectedOf(const std::vector<Bytes>& frames) {
  std::vector<std::string> all;
  for (const Bytes& frame : frames) {
    const auto shown = ExpectedOutputs(frame);
    all.insert(all.end(), shown.begin(), shown.end());
  }
  return all;
}

Bytes Poll(std::int16_t voltage) {
  Bytes frame{FrameHeader, CmdPollCurrent, 0, 0, 0x2D, 0x01, 0x02, 0};
  WriteSigned16(frame, offset::SensorVoltage, voltage);
  Seal(frame);
  return frame;
}

Bytes Joined(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Cut points of every awkward kind: single bytes, pieces of a frame, a frame's
// size that is not a frame, and events of several frames and a piece.
std::vector<std::size_t> RandomCuts(std::size_t size, std::mt19937& random) {
  static constexpr std::size_t kPieces[] = {1, 2, 3, 5, 7, 8, 9, 17, 18, 19, 26, 40};
  std::vector<std::size_t> cuts;
  for (std::size_t at = kPieces[random() % std::size(kPieces)]; at < size;
       at += kPieces[random() % std::size(kPieces)]) {
    cuts.push_back(at);
  }
  return cuts;
}

TEST(ResponseReceiverTest, ValidResponsesInAnyPiecesAreShownExactlyOnceInOrder) {
  std::mt19937 random(8);
  const Draw draw = [&] { return static_cast<std::uint32_t>(random()); };
  for (int round = 0; round < 20000; ++round) {
    std::vector<Bytes> sent(random() % 8 + 1);
    for (Bytes& frame : sent) frame = DrawResponse(draw);
    const Bytes stream = Joined(sent);
    ReceiverRig rig;
    rig.Deliver(stream, RandomCuts(stream.size(), random));
    ASSERT_EQ(rig.outputs.shown, ExpectedOf(sent)) << "round " << round;
  }
}

// The settings answer 605, 0, 136, 2000 holds a current-data look-alike at its
// bytes 6 to 13; whichever delivery brings its end, it is shown whole.
TEST(ResponseReceiverTest, ALookAlikeInsideASettingsAnswerIsNotTakenForAFrame) {
  const Bytes settings = LookAlikeSettings();
  const std::vector<Bytes> sent{Poll(10), settings, Poll(20)};
  const Bytes stream = Joined(sent);
  for (std::size_t first = 1; first < stream.size(); ++first) {
    for (std::size_t second = first + 1; second <= stream.size(); ++second) {
      ReceiverRig rig;
      std::vector<std::size_t> cuts{first};
      if (second < stream.size()) cuts.push_back(second);
      rig.Deliver(stream, cuts);
      ASSERT_EQ(rig.outputs.shown, ExpectedOf(sent)) << "cut at " << first << " and " << second;
    }
  }
}

TEST(ResponseReceiverTest, EventsOfAFramesSizeThatHoldOtherThanOneFrame) {
  const Bytes poll = Poll(123);
  const Bytes settings = LookAlikeSettings();
  struct Case {
    const char* what;
    std::vector<Bytes> sent;
    std::vector<std::size_t> cuts;
  };
  const Case cases[] = {
      {"a poll answer and the first ten bytes of a settings answer in 18 bytes", {poll, settings}, {18}},
      {"two poll answers and two bytes of a third in 18 bytes", {poll, poll, poll}, {18}},
      {"the first eight bytes of a settings answer alone", {settings, poll}, {8}},
      {"a settings answer's end with a poll answer's start in 8 bytes", {settings, poll}, {14, 22}},
  };
  for (const Case& c : cases) {
    ReceiverRig rig;
    rig.Deliver(Joined(c.sent), c.cuts);
    EXPECT_EQ(rig.outputs.shown, ExpectedOf(c.sent)) << c.what;
  }
}

// Garbage: bytes that begin frames far more often than chance, and pieces of
// real responses that never end.
Bytes DrawGarbage(std::mt19937& random) {
  const Draw draw = [&] { return static_cast<std::uint32_t>(random()); };
  Bytes garbage;
  for (int part = 0, parts = static_cast<int>(random() % 3 + 1); part < parts; ++part) {
    if (random() % 2 == 0) {
      const Bytes begun = DrawResponse(draw);
      garbage.insert(garbage.end(), begun.begin(), begun.begin() + 1 + random() % (begun.size() - 1));
    } else {
      static constexpr std::uint8_t kFrameLike[] = {0x5D, 0x4D, 0x01, 0x02, 0x06, 0x07, 0x08};
      for (std::size_t n = random() % 20 + 1; n > 0; --n) {
        garbage.push_back(random() % 2 ? kFrameLike[random() % std::size(kFrameLike)]
                                       : static_cast<std::uint8_t>(random()));
      }
    }
  }
  return garbage;
}

// After any garbage, each clean response is shown by the time the 17 bytes
// after its first byte have arrived, unless garbage and the bytes after it
// happen to form a frame whose checksum passes across its start.
TEST(ResponseReceiverTest, CleanResponsesAfterGarbageAreShownWithinTheirOwnLength) {
  std::mt19937 random(72);
  const Draw draw = [&] { return static_cast<std::uint32_t>(random()); };
  int overlapped = 0;
  for (int round = 0; round < 10000; ++round) {
    Bytes stream;
    struct Clean {
      std::size_t start;
      std::string view;
    };
    std::vector<Clean> clean;
    for (int segment = 0, segments = static_cast<int>(random() % 4 + 1); segment < segments; ++segment) {
      if (random() % 3 != 0) {
        const Bytes garbage = DrawGarbage(random);
        stream.insert(stream.end(), garbage.begin(), garbage.end());
      }
      const Bytes frame = DrawResponse(draw);
      clean.push_back({stream.size(), ExpectedOutputs(frame).back()});
      stream.insert(stream.end(), frame.begin(), frame.end());
    }
    const std::size_t checked_end = stream.size();
    stream.resize(checked_end + kLongFrameSize - 1, 0x00);  // the 17 bytes after the last one

    ReceiverRig rig;
    std::size_t next = 0;
    std::size_t found_from = 0;
    std::size_t delivered = 0;
    std::vector<std::size_t> cuts = RandomCuts(stream.size(), random);
    cuts.push_back(stream.size());
    for (const std::size_t cut : cuts) {
      rig.Deliver(std::span(stream).subspan(delivered, cut - delivered));
      delivered = cut;
      const auto& shown = rig.outputs.shown;
      for (; next < clean.size() && clean[next].start + kLongFrameSize <= delivered; ++next) {
        const auto found =
            std::find(shown.begin() + static_cast<std::ptrdiff_t>(found_from), shown.end(), clean[next].view);
        if (found == shown.end()) {
          ASSERT_TRUE(OverlappedByALookAlike(stream, clean[next].start))
              << "round " << round << ": response at " << clean[next].start << " not shown by byte " << delivered;
          ++overlapped;
          continue;
        }
        found_from = static_cast<std::size_t>(found - shown.begin()) + 1;
      }
    }
    ASSERT_EQ(next, clean.size());
  }
  // Look-alikes are rare: one XOR byte passes one random frame in 256.
  EXPECT_LT(overlapped, 10000 / 20);
}

}  // namespace
}  // namespace np72::testing
