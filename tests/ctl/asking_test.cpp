// Asking the sensor and waiting: each command takes only its own answer, in
// time, and only the commands that change nothing are asked again.
#include <gtest/gtest.h>

#include <random>

#include "ctl/command_frames.h"
#include "ctl/ctl_error.h"
#include "ctl/sensor_session.h"
#include "fake_ctl_host.h"
#include "protocol/command_answers.h"
#include "sim/response_frames.h"

namespace np72::ctl {
namespace {

using np72::testing::Bytes;
using np72::testing::FakeCtlHost;

Bytes BytesOf(std::span<const std::uint8_t> frame) {
  // Copies the viewed frame into owned bytes, the form the fake host queues for arrival.
  return {frame.begin(), frame.end()};
}

class Asking : public ::testing::Test {
 protected:
  // Every test starts with the port open; the fake host records that in `open`.
  void SetUp() override { session.Open("/dev/ttyACM0"); }

  // The CtlError that `ask` ends with.
  template <typename Ask>
  CtlError FailureOf(Ask ask) {
    try {
      ask();
    } catch (const CtlError& error) {
      return error;
    }
    ADD_FAILURE() << "no failure";
    return CtlError(ExitCode::Done, "");
  }

  FakeCtlHost host;
  // A 1000 ms wait with 2 retries. The bad-checksum message below shows this as "within 1000 ms (3
  // tries)", and silent reads are sent 3 times.
  SensorSession session{host, {1000, 2}};
};

TEST_F(Asking, AnIdentFrameBeforeTheAnswerIsPassedOver) {
  // An ident frame arrives ahead of every answer. The version is still parsed as 1.5 with CRC
  // 0x80000001.
  host.before_each_answer = BytesOf(sim::IdentFrame(42));
  const Answer answer = session.Ask(ShortCommand(CmdReadVersion));
  EXPECT_EQ(answer.firmware.major, 1);
  EXPECT_EQ(answer.firmware.minor, 5);
  EXPECT_EQ(answer.firmware.crc32, 0x80000001u);
}

// A damaged frame shows nothing, so garbage that begins a long frame takes
// the answer it covers with it; the read is asked again and the next answer taken.
TEST_F(Asking, GarbageThatBeginsALongFrameCostsOnlyTheAnswerItCovers) {
  host.before_next_answer = {0x5D, 0x01, 0x00, 0x4D};
  EXPECT_EQ(session.Ask(ShortCommand(CmdReadSettings)).settings.writable, (WritableSettings{2000, 0, 100, 2000}));
  // Two writes mean exactly one retry: the covered answer was lost, and the second one was taken.
  EXPECT_EQ(host.written.size(), 2u);
}

TEST_F(Asking, AnAnswerInPiecesIsTakenWhole) {
  // Each answer is delivered as a first piece of 3 bytes and the rest, and must be joined back
  // whole.
  host.sensor.CutAnswersAfter(3);
  EXPECT_EQ(session.Ask(ShortCommand(CmdReadVersion)).firmware.crc32, 0x80000001u);
}

TEST_F(Asking, ALateAnswerToAnEarlierCommandIsNotTakenForTheWritesAnswer) {
  // With no retries, the read fails once its 1000 ms are up. Its answer, late at 1500 ms, then
  // lands inside the write's 800 ms wait and must not pass for the write's answer.
  SensorSession impatient(host, {1000, 0});
  impatient.Open("/dev/ttyACM0");
  // The read's answer comes after its time-out, in the middle of the write's wait.
  host.latencies_ms = {1500, 800};
  EXPECT_EQ(FailureOf([&] { impatient.Ask(ShortCommand(CmdReadSettings)); }).Code(), ExitCode::NoAnswer);
  const Answer answer = impatient.Ask(WriteSettingsCommand({1, 2, 3, 4}));
  EXPECT_EQ(answer.settings.writable, (WritableSettings{1, 2, 3, 4}));
}

TEST_F(Asking, AnAnswerOfAnotherKindIsNotTaken) {
  // A current-data frame at 5 ms and a settings answer at 6 ms both come before the version
  // answer. Neither is of the kind asked for.
  host.Arrive(BytesOf(sim::CurrentDataFrame(123, 301, 0)), 5);
  host.Arrive(BytesOf(sim::SettingsFrame(CmdReadSettings, sim::kPowerUpSettings)), 6);
  EXPECT_EQ(session.Ask(ShortCommand(CmdReadVersion)).firmware.minor, 5);
}

TEST_F(Asking, WhatWaitedBeforeTheCommandIsDroppedUnread) {
  sim::Settings stale = sim::kPowerUpSettings;
  // The stale frame carries 777. The 0 read back is the power-up value from the real answer, so
  // the waiting frame was discarded.
  stale.threshold1 = 777;
  host.Arrive(BytesOf(sim::SettingsFrame(CmdReadSettings, stale)));
  EXPECT_EQ(session.Ask(ShortCommand(CmdReadSettings)).settings.writable.threshold1, 0);
}

TEST_F(Asking, AnAnswerJustInTimeIsTakenOneJustLateIsNot) {
  SensorSession once(host, {1000, 0});
  once.Open("/dev/ttyACM0");
  // The limit includes its last millisecond: an answer at exactly 1000 ms is taken, and one at
  // 1001 ms is not.
  host.latency_ms = 1000;
  EXPECT_EQ(once.Ask(ShortCommand(CmdReadVersion)).firmware.minor, 5);
  host.latency_ms = 1001;
  EXPECT_EQ(FailureOf([&] { once.Ask(ShortCommand(CmdReadVersion)); }).Code(), ExitCode::NoAnswer);
}

// Whether bytes other than the answer's, before it or running into it, pass
// for a version answer: no receiver can tell such a look-alike from the real one.
bool HoldsALookAlikeVersion(const Bytes& stream, std::size_t answer_start) {
  // Slides a window of long-frame size over every offset except where the real answer starts. Any
  // other window that passes the checksum and answers a version read is a look-alike.
  for (std::size_t at = 0; at + kLongFrameSize <= stream.size(); ++at) {
    const std::span<const std::uint8_t> frame(stream.data() + at, kLongFrameSize);
    if (at != answer_start && ChecksumPasses(frame) && Answers(frame, CmdReadVersion)) return true;
  }
  return false;
}

// Whatever else comes first, in whatever pieces, the answer is found and
// nothing else is taken for it.
TEST_F(Asking, TheAnswerIsFoundAmongUnaskedFramesAndGarbageInAnyPieces) {
  int look_alikes = 0;
  // The fixed seed 7 makes all 300 rounds the same on every run.
  std::mt19937 random(7);
  // below(bound) yields 0 to bound − 1 by taking the remainder.
  const auto below = [&](std::uint32_t bound) { return static_cast<std::uint32_t>(random() % bound); };
  for (int round = 0; round < 300; ++round) {
    Bytes stream;
    const auto append = [&](std::span<const std::uint8_t> bytes) {
      stream.insert(stream.end(), bytes.begin(), bytes.end());
    };
    // Zero to five parts come before the answer, each picked from the four kinds below.
    for (std::uint32_t part = below(6); part > 0; --part) {
      switch (below(4)) {
        case 0: append(sim::IdentFrame(static_cast<std::uint8_t>(below(256)))); break;
        case 1:
          append(sim::CurrentDataFrame(static_cast<std::int16_t>(below(65536)), static_cast<std::int16_t>(below(65536)),
                                       static_cast<std::uint8_t>(below(256))));
          break;
        case 2: {
          const std::uint8_t codes[] = {CmdWriteSettings, CmdZeroAdjust, CmdSetZero, CmdCalibrate, CmdReadSettings};
          // Settings whose bytes hold a header and the awaited code.
          append(sim::SettingsFrame(codes[below(5)], {0x075D, 0x5D07, 0x075D, 0, 0, 0}));
          break;
        }
        default:
          // Garbage that begins frames of both sizes but never completes one.
          for (std::uint32_t count = 1 + below(20); count > 0; --count) {
            const std::uint8_t bytes[] = {0x5D, 0x4D, 0x07, 0x06, static_cast<std::uint8_t>(below(256))};
            stream.push_back(bytes[below(5)]);
          }
      }
    }
    // The version differs per round (major = round, CRC = round × 7919), so an answer left over
    // from an earlier round cannot pass the checks.
    const sim::FirmwareVersion version{static_cast<std::int16_t>(round), 1, static_cast<std::uint32_t>(round) * 7919u};
    host.sensor.SetVersion(version);
    Bytes whole = stream;
    const LongFrame answer_frame = sim::VersionFrame(version);
    whole.insert(whole.end(), answer_frame.begin(), answer_frame.end());
    // Rounds that contain a genuine look-alike are skipped and counted. The final check requires
    // fewer than 30 of 300 to be skipped, so most rounds are really tested.
    if (HoldsALookAlikeVersion(whole, stream.size())) {
      ++look_alikes;
      continue;
    }
    // The answer itself arrives cut after 0 to 17 bytes.
    host.sensor.CutAnswersAfter(below(18));
    // In order, in pieces, all before the answer comes (after 20 ms).
    std::int64_t after_ms = 1;
    // Pieces of 1 to 9 bytes, clipped to what remains, arrive at times starting at 1 ms. Each step
    // adds 0 to 2 ms, capped at 19 ms.
    for (std::size_t at = 0; at < stream.size(); after_ms = std::min<std::int64_t>(after_ms + below(3), 19)) {
      const std::size_t piece = std::min<std::size_t>(1 + below(9), stream.size() - at);
      host.Arrive(Bytes(stream.begin() + at, stream.begin() + at + static_cast<std::ptrdiff_t>(piece)), after_ms);
      at += piece;
    }
    const Answer answer = session.Ask(ShortCommand(CmdReadVersion));
    ASSERT_EQ(answer.firmware.major, round) << "round " << round;
    ASSERT_EQ(answer.firmware.crc32, static_cast<std::uint32_t>(round) * 7919u) << "round " << round;
    // The clock moves on 100 ms between rounds, so each round's arrival times start after the
    // previous round's answer.
    host.now_ms += 100;
  }
  EXPECT_LT(look_alikes, 30);
}

TEST_F(Asking, ABadChecksumIsNoAnswer) {
  // Every answer fails its checksum, so all three tries go unanswered. The message names the
  // command, the wait and the number of tries.
  host.sensor.SetFault(sim::Fault::BadChecksum);
  const CtlError error = FailureOf([&] { session.Ask(ShortCommand(CmdReadVersion)); });
  EXPECT_EQ(error.Code(), ExitCode::NoAnswer);
  EXPECT_STREQ(error.what(), "no answer to read version within 1000 ms (3 tries)");
}

TEST_F(Asking, ARetryIsAnsweredAfterAMissedAnswer) {
  // The first answer comes at 5000 ms, far past the 1000 ms wait. The retry's answer is taken, so
  // the port sees two writes.
  host.latencies_ms = {5000};
  EXPECT_EQ(session.Ask(ShortCommand(CmdReadSettings)).settings.writable.pressure_setting, 2000);
  EXPECT_EQ(host.written.size(), 2u);
}

// A command and how many times it must be sent to a silent sensor.
struct Tries {
  CommandCode code;
  std::size_t sent;
};

class SilentSensor : public Asking, public ::testing::WithParamInterface<Tries> {};

// Reads are sent 1 + 2 retries = 3 times. Commands that change the sensor are sent once, and the
// warning appears exactly when only one was sent.
TEST_P(SilentSensor, OnlyWhatChangesNothingIsSentAgain) {
  host.sensor.SetFault(sim::Fault::Silent);
  const CommandCode code = GetParam().code;
  const CtlError error = FailureOf([&] {
    if (code == CmdWriteSettings) {
      // The write command needs settings to carry, so it is built from kDefaultSettings; the
      // others are short frames.
      session.Ask(WriteSettingsCommand(kDefaultSettings));
    } else {
      session.Ask(ShortCommand(code));
    }
  });
  EXPECT_EQ(error.Code(), ExitCode::NoAnswer);
  EXPECT_EQ(host.written.size(), GetParam().sent);
  const bool warned = std::string(error.what()).find("the sensor did not confirm; it may have executed the command") !=
                      std::string::npos;
  EXPECT_EQ(warned, GetParam().sent == 1) << error.what();
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, SilentSensor,
                         ::testing::Values(Tries{CmdPollCurrent, 3}, Tries{CmdReadSettings, 3},
                                           Tries{CmdReadVersion, 3}, Tries{CmdWriteSettings, 1},
                                           Tries{CmdZeroAdjust, 1}, Tries{CmdSetZero, 1}, Tries{CmdCalibrate, 1},
                                           Tries{CmdShortZeroAdjust, 1}));

TEST_F(Asking, APortThatTakesNothingIsRetriedForReadsOnly) {
  host.writes_fail = true;
  // When the port takes nothing, the read still ends as NoAnswer.
  EXPECT_EQ(FailureOf([&] { session.Ask(ShortCommand(CmdReadSettings)); }).Code(), ExitCode::NoAnswer);
  const CtlError error = FailureOf([&] { session.Ask(ShortCommand(CmdSetZero)); });
  EXPECT_EQ(error.Code(), ExitCode::NoAnswer);
  // The 1800 ms is the port's time limit for the 8-byte set-zero frame. A change command that may
  // have run is not retried, so the message carries the warning.
  EXPECT_STREQ(error.what(),
               "the port did not take set zero within 1800 ms: the sensor did not confirm; it may have executed the "
               "command");
}

TEST_F(Asking, ASensorGoneFromItsPortEndsTheCommand) {
  // A vanished sensor ends with ExitCode::Other, not NoAnswer, and the message names the port.
  host.gone = true;
  const CtlError error = FailureOf([&] { session.Ask(ShortCommand(CmdReadSettings)); });
  EXPECT_EQ(error.Code(), ExitCode::Other);
  EXPECT_STREQ(error.what(), "the sensor on /dev/ttyACM0 is gone");
}

TEST_F(Asking, CtrlCWhileACalibrationIsUnansweredSaysItMayHaveRun) {
  host.latency_ms = 800;
  // The interrupt comes at 300 ms, before the answer due at 800 ms. Calibration was already sent,
  // once, so the message warns it may have run.
  host.interrupt_at_ms = host.now_ms + 300;
  try {
    session.Ask(ShortCommand(CmdCalibrate));
    FAIL() << "not interrupted";
  } catch (const Interrupted& interrupted) {
    EXPECT_STREQ(interrupted.what(),
                 "interrupted while waiting for the answer to calibration: the sensor did not confirm; it may have "
                 "executed the command");
  }
  EXPECT_EQ(host.written.size(), 1u);
}

TEST_F(Asking, AfterCtrlCNothingMoreIsSent) {
  // The interrupt is due at the current time, so it is seen before anything is written. The
  // message then says the command was never sent.
  host.interrupt_at_ms = host.now_ms;
  try {
    session.Ask(WriteSettingsCommand(kDefaultSettings));
    FAIL() << "not interrupted";
  } catch (const Interrupted& interrupted) {
    EXPECT_STREQ(interrupted.what(), "interrupted before write settings was sent");
  }
  EXPECT_TRUE(host.written.empty());
}

TEST_F(Asking, ThePortIsReleasedWhenTheSessionEnds) {
  {
    SensorSession other(host, {});
    other.Open("/dev/ttyACM1");
    EXPECT_TRUE(host.open);
  }
  EXPECT_FALSE(host.open);
}

}  // namespace
}  // namespace np72::ctl
