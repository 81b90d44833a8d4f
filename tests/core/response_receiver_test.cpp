// The receive path on its own: any split of the byte stream over receive
// events shows the same responses, nothing lost and nothing made up.
#include "protocol/response_receiver.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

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

// One fault in a stream of valid responses, in any pieces: what shows must be
// sent responses, in the order sent. Counted by where the fault falls, over
// values drawn to look like frames and over plain random values.
struct FaultClass {
  FaultKind kind;
  bool at_start;  // in a frame's header or code (an insertion: before either)
  bool operator<(const FaultClass& other) const {
    return std::pair(kind, at_start) < std::pair(other.kind, other.at_start);
  }
};

// How the damaged stream reaches the receive path: cut anywhere, or each
// response in a receive event of its own, as the sensor's USB link brings them.
enum class Delivery { AnyPieces, ResponseByResponse };

// The cuts between responses, where the fault has moved them.
std::vector<std::size_t> ResponseCuts(const SentStream& sent, const Fault& fault) {
  std::vector<std::size_t> cuts;
  for (std::size_t frame = 1; frame < sent.starts.size(); ++frame) {
    std::size_t start = sent.starts[frame];
    if (start > fault.at && fault.kind == FaultKind::Insert) ++start;
    if (start > fault.at && fault.kind == FaultKind::Delete) --start;
    cuts.push_back(start);
  }
  return cuts;
}

std::map<FaultClass, int> InventedOverSingleFaults(Bytes (*response)(const Draw&), int rounds_per_class,
                                                   Delivery delivery) {
  std::mt19937 random(13);
  const Draw draw = [&] { return static_cast<std::uint32_t>(random()); };
  std::map<FaultClass, int> invented;
  for (const FaultKind kind : {FaultKind::Flip, FaultKind::Insert, FaultKind::Delete}) {
    for (const bool at_start : {true, false}) {
      int& count = invented[{kind, at_start}];
      for (int round = 0; round < rounds_per_class; ++round) {
        SentStream sent;
        for (std::size_t n = random() % 8 + 1; n > 0; --n) sent.Add(response(draw));
        const std::size_t frame = random() % sent.frames.size();
        const std::size_t size = sent.frames[frame].size();
        const std::size_t offset = at_start ? random() % 2 : 2 + random() % (size - 2);
        const Fault fault = DrawFault(draw, kind, sent.starts[frame] + offset);
        const Bytes damaged = WithFault(sent.bytes, fault);
        ReceiverRig rig;
        rig.Deliver(damaged, delivery == Delivery::AnyPieces ? RandomCuts(damaged.size(), random)
                                                             : ResponseCuts(sent, fault));
        if (!OnlySentInOrder(rig.outputs.shown, sent.Expected())) ++count;
      }
    }
  }
  return invented;
}

// Per 10,000 rounds, at most how many showed something not sent, over values
// drawn to look like frames and over plain random values.
struct Bound {
  FaultClass fault;
  int frame_like;
  int plain;
};

void ExpectInventedWithin(const Bound (&bounds)[6], Delivery delivery) {
  constexpr int kRounds = 10000;
  const auto frame_like = InventedOverSingleFaults(&DrawResponse, kRounds, delivery);
  const auto plain = InventedOverSingleFaults(&DrawPlainResponse, kRounds, delivery);
  for (const Bound& bound : bounds) {
    const std::string what = "fault kind " + std::to_string(static_cast<int>(bound.fault.kind)) +
                             (bound.fault.at_start ? " in header or code" : " in values or checksum");
    EXPECT_LE(frame_like.at(bound.fault), bound.frame_like) << what << ", frame-like values";
    EXPECT_LE(plain.at(bound.fault), bound.plain) << what << ", plain values";
  }
}

// As the sensor's link brings them, each response in a receive event of its
// own: a flipped bit or an added byte never shows anything that was not sent,
// in any round. A damaged response is dropped whole, and one shifted by an
// added byte, or read at the other size, whose checksum passes by chance has
// bytes behind it that begin no frame or one that fails. What is left is a
// lost header or code byte and a look-alike inside that response that ends
// exactly where the next response begins: no rule over the bytes tells it
// from a response after garbage (see frame_reader.h).
TEST(ResponseReceiverTest, OneFaultInResponsesThatComeAnEventEachShowsOnlySentResponses) {
  const Bound bounds[] = {
      {{FaultKind::Flip, false}, 0, 0},   {{FaultKind::Flip, true}, 0, 0},
      {{FaultKind::Insert, false}, 0, 0}, {{FaultKind::Insert, true}, 0, 0},
      {{FaultKind::Delete, false}, 3, 2}, {{FaultKind::Delete, true}, 8, 2},
  };
  ExpectInventedWithin(bounds, Delivery::ResponseByResponse);
}

// Cut anywhere, a shifted or resized frame can complete exactly where an
// event ends, with nothing behind it yet to refuse it, and a look-alike can be
// confirmed by bytes that pass by chance. How often is pinned here; a flipped
// bit in the values or checksum still never shows anything.
TEST(ResponseReceiverTest, OneFaultInAnyPiecesShowsOnlySentResponsesInOrderButRarely) {
  const Bound bounds[] = {
      {{FaultKind::Flip, false}, 0, 0},   {{FaultKind::Flip, true}, 5, 2},
      {{FaultKind::Insert, false}, 15, 10}, {{FaultKind::Insert, true}, 5, 3},
      {{FaultKind::Delete, false}, 80, 5},  {{FaultKind::Delete, true}, 8, 3},
  };
  ExpectInventedWithin(bounds, Delivery::AnyPieces);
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

// The settings answer 605, 0, 136, 2000 with any one bit of its values or its
// checksum wrong: the current-data look-alike inside it is payload, so all that
// shows is the damaged answer's dump, and the next answer shows as sent.
TEST(ResponseReceiverTest, ADamagedAnswerShowsOnlyItsDump) {
  const Bytes next = Poll(20);
  for (std::size_t at = 2; at < kLongFrameSize; ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      Bytes damaged = LookAlikeSettings();
      damaged[at] ^= static_cast<std::uint8_t>(1 << bit);
      std::vector<std::string> expected = ExpectedOf({next});
      expected.insert(expected.begin(), ExpectedOutputs(damaged).front());  // its dump
      for (const std::size_t cut : {kShortFrameSize, kLongFrameSize, kLongFrameSize + 3}) {
        ReceiverRig rig;
        rig.Deliver(Joined({damaged, next}), {cut});
        ASSERT_EQ(rig.outputs.shown, expected) << "byte " << at << " bit " << bit << " cut at " << cut;
      }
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

// After any garbage, each clean response is shown once the two clean
// responses behind it have arrived, unless bytes before it begin a frame that
// reaches into it (garbage that begins like a frame may cost the responses it
// covers, or pass for a frame across their start), or garbage follows it (the
// bytes behind a response must begin a frame that passes), or garbage
// follows the response behind it (a response found by searching after
// garbage needs the one behind it to stand too).
TEST(ResponseReceiverTest, CleanResponsesAmongGarbageShowOnceTheTwoBehindThemCameUnlessGarbageTouchesThem) {
  std::mt19937 random(72);
  const Draw draw = [&] { return static_cast<std::uint32_t>(random()); };
  int clean_count = 0;
  int lost = 0;
  for (int round = 0; round < 10000; ++round) {
    Bytes stream;
    struct Clean {
      std::size_t start;
      std::size_t end;
      std::string view;
      bool garbage_behind = false;
    };
    std::vector<Clean> clean;
    for (int segment = 0, segments = static_cast<int>(random() % 4 + 1); segment < segments; ++segment) {
      if (random() % 3 != 0) {
        const Bytes garbage = DrawGarbage(random);
        stream.insert(stream.end(), garbage.begin(), garbage.end());
        if (!clean.empty()) clean.back().garbage_behind = true;
      }
      const Bytes frame = DrawResponse(draw);
      clean.push_back({stream.size(), stream.size() + frame.size(), ExpectedOutputs(frame).back()});
      stream.insert(stream.end(), frame.begin(), frame.end());
    }
    clean_count += static_cast<int>(clean.size());
    // The next poll's answer behind the last one.
    const Bytes next_poll = Poll(1);
    stream.insert(stream.end(), next_poll.begin(), next_poll.end());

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
      for (; next < clean.size(); ++next) {
        // Judged once the two frames behind it have arrived (with any garbage between).
        const std::size_t behind_end = next + 2 < clean.size() ? clean[next + 2].end : stream.size();
        if (behind_end > delivered) break;
        const auto found =
            std::find(shown.begin() + static_cast<std::ptrdiff_t>(found_from), shown.end(), clean[next].view);
        const bool next_has_garbage_behind = next + 1 < clean.size() && clean[next + 1].garbage_behind;
        if (ReachedByAFrameStart(stream, clean[next].start) || clean[next].garbage_behind || next_has_garbage_behind) {
          // Perhaps lost; an equal response later on must not be taken for it.
          if (found == shown.end()) ++lost;
          continue;
        }
        ASSERT_NE(found, shown.end()) << "round " << round << ": response at " << clean[next].start
                                      << " not shown by byte " << delivered;
        found_from = static_cast<std::size_t>(found - shown.begin()) + 1;
      }
    }
    ASSERT_EQ(next, clean.size());
  }
  // Garbage drawn to begin like frames, half of it the start of an answer cut
  // short, before or behind two clean responses in three, costs about two in
  // five of them (10,710 of 24,978), mostly those it follows in the same
  // bytes; each loss is visible, and the next poll replaces it.
  EXPECT_LT(lost, clean_count * 45 / 100) << lost << " of " << clean_count;
}

}  // namespace
}  // namespace np72::testing
