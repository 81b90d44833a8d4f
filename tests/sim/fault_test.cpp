/*
 * Drives SensorModel directly, with the pressure held at 1000 so every clean poll answer equals
 * kCurrentDataAt1000, and checks each fault on what Receive, Flush, SendIdent and SendGarbage hand
 * back as deliveries, the separate byte chunks a host would read. Random faults are sampled over
 * kPolls polls and judged on the set of outcomes seen. The console tool's fault names are checked
 * as well.
 */
#include <gtest/gtest.h>

#include <set>

#include "sim/sensor_model.h"
#include "sim_test_support.h"

namespace np72::sim::test {
namespace {

// The set checks need each random outcome to turn up at least once in this many polls.
constexpr int kPolls = 30;

class Faults : public ::testing::Test {
 protected:
  Faults() { model_.HoldPressure(1000); }  // every clean answer is kCurrentDataAt1000
  SensorModel model_;
};

TEST_F(Faults, BadChecksumCorruptsOnlyTheChecksum) {
  model_.SetFault(Fault::BadChecksum);
  for (int poll = 0; poll < kPolls; ++poll) {
    const Deliveries deliveries = model_.Receive(kPoll);
    ASSERT_EQ(deliveries.size(), 1u);
    const Bytes& answer = deliveries[0];
    EXPECT_FALSE(ChecksumPasses(answer));
    // Every byte but the last matches the clean answer, so the fault touches only the trailing
    // checksum byte.
    EXPECT_TRUE(std::equal(answer.begin(), answer.end() - 1, kCurrentDataAt1000.begin()));
  }
}

TEST_F(Faults, SplitDeliversEveryAnswerInPiecesBothWays) {
  model_.SetFault(Fault::Split);
  std::set<std::size_t> piece_counts;
  for (int poll = 0; poll < kPolls; ++poll) {
    const Deliveries pieces = model_.Receive(kPoll);
    ASSERT_GE(pieces.size(), 2u);
    for (const auto& piece : pieces) EXPECT_FALSE(piece.empty());
    // The pieces joined must give the whole answer, with no byte lost or added.
    EXPECT_EQ(Joined(pieces), kCurrentDataAt1000);
    piece_counts.insert(pieces.size());
  }
  EXPECT_TRUE(piece_counts.contains(kShortFrameSize));        // byte by byte
  EXPECT_TRUE(piece_counts.contains(2) || piece_counts.contains(3));  // at random points
}

TEST_F(Faults, CutAnswersArriveInTwoPiecesAtTheCut) {
  // A cut after 5 bytes gives a piece of 5 and a piece with the rest of the frame.
  model_.CutAnswersAfter(5);
  const Deliveries pieces = model_.Receive(kPoll);
  EXPECT_EQ(pieces, (Deliveries{Bytes(kCurrentDataAt1000.begin(), kCurrentDataAt1000.begin() + 5),
                                Bytes(kCurrentDataAt1000.begin() + 5, kCurrentDataAt1000.end())}));
  model_.CutAnswersAfter(8);  // not longer than the cut: whole
  EXPECT_EQ(model_.Receive(kPoll), Deliveries{kCurrentDataAt1000});
}

TEST_F(Faults, CoalesceDeliversTwoOrThreeAnswersTogether) {
  model_.SetFault(Fault::Coalesce);
  Deliveries deliveries;
  for (int poll = 0; poll < kPolls; ++poll) {
    for (auto& delivery : model_.Receive(kPoll)) deliveries.push_back(delivery);
  }
  // Flush hands back answers still held, so the joined stream covers all 30 answers.
  for (auto& delivery : model_.Flush()) deliveries.push_back(delivery);
  std::set<std::size_t> sizes;
  // The last delivery may be the flushed rest, of one answer.
  for (std::size_t i = 0; i + 1 < deliveries.size(); ++i) sizes.insert(deliveries[i].size());
  // Every full delivery holds two or three whole answers, and both sizes must have appeared.
  EXPECT_EQ(sizes, (std::set<std::size_t>{2 * kShortFrameSize, 3 * kShortFrameSize}));
  Bytes expected;
  for (int poll = 0; poll < kPolls; ++poll) {
    expected.insert(expected.end(), kCurrentDataAt1000.begin(), kCurrentDataAt1000.end());
  }
  EXPECT_EQ(Joined(deliveries), expected);
}

TEST_F(Faults, HeldAnswersComeOutOnFlush) {
  model_.SetFault(Fault::Coalesce);
  // Under Coalesce a single answer is held back; clearing the fault does not release it, only
  // Flush does, and a second Flush finds nothing.
  EXPECT_TRUE(model_.Receive(kPoll).empty());
  model_.SetFault(Fault::None);
  EXPECT_EQ(model_.Flush(), Deliveries{kCurrentDataAt1000});
  EXPECT_TRUE(model_.Flush().empty());
}

TEST_F(Faults, GarbageComesBeforeTheAnswer) {
  model_.SetFault(Fault::Garbage);
  std::set<std::size_t> delivery_counts;
  for (int poll = 0; poll < kPolls; ++poll) {
    const Deliveries deliveries = model_.Receive(kPoll);
    const Bytes all = Joined(deliveries);
    ASSERT_GT(all.size(), kShortFrameSize);
    EXPECT_LT(all.size(), 2 * kShortFrameSize);
    // Compared from the end: the stream ends with the whole answer, and the bytes before it are
    // garbage, fewer than one frame.
    EXPECT_TRUE(std::equal(kCurrentDataAt1000.rbegin(), kCurrentDataAt1000.rend(), all.rbegin()));
    delivery_counts.insert(deliveries.size());
  }
  EXPECT_EQ(delivery_counts, (std::set<std::size_t>{1, 2}));  // alone or in front, in one piece
}

TEST_F(Faults, SilentCarriesCommandsOutButAnswersNothing) {
  model_.SetFault(Fault::Silent);
  // The write is still carried out and recorded while silent; the 2 recorded commands are the
  // write and the poll, as SendIdent is not a received command.
  EXPECT_TRUE(model_.Receive(WriteSettingsCommand(1, 2, 3, 4)).empty());
  EXPECT_TRUE(model_.Receive(kPoll).empty());
  EXPECT_TRUE(model_.SendIdent(1).empty());
  EXPECT_EQ(model_.StoredSettings().threshold3, 4);
  EXPECT_EQ(model_.ReceivedCommands().size(), 2u);
  model_.SetFault(Fault::None);
  EXPECT_EQ(model_.Receive(kPoll).size(), 1u);
}

TEST_F(Faults, WrongStoreKeepsThreshold1OneAboveWhatWasWrittenAndSaysSo) {
  model_.SetFault(Fault::WrongStore);
  const Deliveries answer = model_.Receive(WriteSettingsCommand(1500, 10, 300, 1400));
  EXPECT_EQ(model_.StoredSettings().pressureSetting, 1500);
  EXPECT_EQ(model_.StoredSettings().threshold1, 11);
  EXPECT_EQ(model_.StoredSettings().threshold2, 300);
  EXPECT_EQ(model_.StoredSettings().threshold3, 1400);
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_TRUE(ChecksumPasses(answer[0]));
  EXPECT_EQ(ReadSigned16(answer[0], offset::Threshold1), 11);  // the answer tells what was stored
  // A threshold1 of 32767 plus one wraps to -32768 in 16 bits.
  model_.Receive(WriteSettingsCommand(1500, 32767, 300, 1400));
  EXPECT_EQ(model_.StoredSettings().threshold1, -32768);
}

TEST_F(Faults, VanishDeliversHalfAnAnswerThenNothing) {
  EXPECT_EQ(model_.Receive(kPoll).size(), 1u);
  model_.Vanish();
  // Vanish only arms the fault: the model is gone after the next answer, of which just the first 4
  // bytes are delivered.
  EXPECT_FALSE(model_.Gone());
  const Bytes half(kCurrentDataAt1000.begin(), kCurrentDataAt1000.begin() + 4);
  EXPECT_EQ(model_.Receive(kPoll), Deliveries{half});
  EXPECT_TRUE(model_.Gone());
  EXPECT_TRUE(model_.Receive(kPoll).empty());
  EXPECT_TRUE(model_.SendIdent(1).empty());
  EXPECT_TRUE(model_.SendGarbage(5).empty());
}

TEST_F(Faults, GarbageOnRequestIsThatManyBytes) {
  const Deliveries deliveries = model_.SendGarbage(300);
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].size(), 300u);
  // Zero bytes give no delivery at all rather than an empty one.
  EXPECT_TRUE(model_.SendGarbage(0).empty());
}

TEST(FaultNames, EveryNameOfThePtyToolIsKnown) {
  EXPECT_EQ(FaultNamed("none"), Fault::None);
  EXPECT_EQ(FaultNamed("badsum"), Fault::BadChecksum);
  EXPECT_EQ(FaultNamed("split"), Fault::Split);
  EXPECT_EQ(FaultNamed("coalesce"), Fault::Coalesce);
  EXPECT_EQ(FaultNamed("garbage"), Fault::Garbage);
  EXPECT_EQ(FaultNamed("silent"), Fault::Silent);
  EXPECT_EQ(FaultNamed("wrongstore"), Fault::WrongStore);
  // Names are case-sensitive, so "Split" is not known.
  EXPECT_EQ(FaultNamed("Split"), std::nullopt);
}

}  // namespace
}  // namespace np72::sim::test
