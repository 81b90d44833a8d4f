// Which frame answers which command: the kind the protocol gives, with the
// command's own code.
#include "protocol/command_answers.h"

#include <gtest/gtest.h>

#include "sim/response_frames.h"

namespace np72 {
namespace {

// One row of the table: a command and the kind of frame the protocol answers it with.
struct Expected {
  CommandCode command;
  ResponseKind kind;
};

class AnswerKinds : public ::testing::TestWithParam<Expected> {};

// Each row runs as its own test, so a failure names the one command whose answer kind strays from
// the table.
TEST_P(AnswerKinds, FollowTheCommandTable) {
  EXPECT_EQ(AnswerKindOf(GetParam().command), GetParam().kind);
}

// Five of the eight commands share the Settings kind; only the poll, version and short zero adjust
// commands have answer kinds of their own.
INSTANTIATE_TEST_SUITE_P(EveryCommand, AnswerKinds,
                         ::testing::Values(Expected{CmdWriteSettings, ResponseKind::Settings},
                                           Expected{CmdPollCurrent, ResponseKind::CurrentData},
                                           Expected{CmdZeroAdjust, ResponseKind::Settings},
                                           Expected{CmdSetZero, ResponseKind::Settings},
                                           Expected{CmdCalibrate, ResponseKind::Settings},
                                           Expected{CmdReadSettings, ResponseKind::Settings},
                                           Expected{CmdReadVersion, ResponseKind::Version},
                                           Expected{CmdShortZeroAdjust, ResponseKind::ShortZeroAdjust}));

// The same five codes serve both as the code a settings frame carries and as the command asked. A
// frame matches only where the two are equal, so a settings frame for one command is never taken
// as the answer to another.
TEST(Answers, ASettingsFrameAnswersOnlyTheCommandWhoseCodeItCarries) {
  for (const std::uint8_t code : {1, 3, 4, 5, 6}) {
    const LongFrame frame = sim::SettingsFrame(code, sim::kPowerUpSettings);
    for (const std::uint8_t command : {1, 3, 4, 5, 6}) {
      EXPECT_EQ(Answers(frame, static_cast<CommandCode>(command)), code == command) << int{code} << int{command};
    }
    // A version request is never answered by a settings frame, whatever code that frame carries.
    EXPECT_FALSE(Answers(frame, CmdReadVersion));
  }
}

TEST(Answers, AnIdentFrameAnswersNoCommand) {
  const ShortFrame ident = sim::IdentFrame(CmdPollCurrent);
  // The loop covers each integer between the first and last command codes.
  for (int command = CmdWriteSettings; command <= CmdShortZeroAdjust; ++command) {
    EXPECT_FALSE(Answers(ident, static_cast<CommandCode>(command)));
  }
}

TEST(Answers, EachShortAnswerAnswersItsOwnCommand) {
  EXPECT_TRUE(Answers(sim::CurrentDataFrame(1, 2, 3), CmdPollCurrent));
  // A poll's answer must not be taken as the answer to a short zero adjust.
  EXPECT_FALSE(Answers(sim::CurrentDataFrame(1, 2, 3), CmdShortZeroAdjust));
  EXPECT_TRUE(Answers(sim::ShortZeroAdjustFrame(sim::kPowerUpSettings), CmdShortZeroAdjust));
  EXPECT_TRUE(Answers(sim::VersionFrame(sim::kPowerUpVersion), CmdReadVersion));
}

}  // namespace
}  // namespace np72
