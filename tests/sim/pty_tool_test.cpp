/*
 * Runs the simulator's pseudo-terminal tool as a separate process and talks to it both through the
 * slave device, as a host would, and through its standard input and output. SetUp reads the first
 * output line, the slave path under /dev/pts/; later lines log traffic as rx and tx hex text. The
 * last tests check each way of stopping the tool, with a symlink to the slave that must be gone
 * after exit.
 */
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "protocol/frames.h"
#include "pty_tool_process.h"
#include "sim/hex_text.h"
#include "sim_test_support.h"

namespace np72::sim::test {
namespace {

class PtyTool : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto first = tool_.ReadLine();
    ASSERT_TRUE(first.has_value());
    slave_ = *first;
    ASSERT_TRUE(slave_.starts_with("/dev/pts/")) << slave_;
  }

  // Polls and returns the answer, checking that it is a sound CurrentDataFrame.
  Bytes PollThrough(HostPort& port) {
    port.Write(kPoll);
    // Read asks for a full short frame; the size check keeps the checksum and kind checks off a
    // short read.
    const Bytes answer = port.Read(kShortFrameSize);
    EXPECT_EQ(answer.size(), kShortFrameSize);
    if (answer.size() == kShortFrameSize) {
      EXPECT_TRUE(ChecksumPasses(answer));
      EXPECT_EQ(KindOf(answer), ResponseKind::CurrentData);
    }
    return answer;
  }

  PtyToolProcess tool_;
  std::string slave_;
};

TEST_F(PtyTool, AnswersAPollOnTheSlaveAndLogsBothWays) {
  HostPort port(slave_);
  ASSERT_TRUE(port.IsOpen());
  const Bytes answer = PollThrough(port);
  EXPECT_TRUE(tool_.WaitForLine("rx 5D 02 00 00 00 00 00 5F"));
  // The tx line follows the rx line of the same poll, so a plain ReadLine gets it.
  EXPECT_EQ(tool_.ReadLine(), "tx " + HexText(answer));
  tool_.Command("quit");
  EXPECT_EQ(tool_.WaitForExit(), 0);
}

TEST_F(PtyTool, AHostThatReopensTheSlaveStillGetsAnswers) {
  {
    HostPort first(slave_);
    PollThrough(first);
  }
  HostPort again(slave_);
  PollThrough(again);
}

TEST_F(PtyTool, FaultsAndIdentAreTakenFromStandardInput) {
  HostPort port(slave_);
  tool_.Command("fault badsum");
  port.Write(kPoll);
  const Bytes corrupted = port.Read(kShortFrameSize);
  ASSERT_EQ(corrupted.size(), kShortFrameSize);
  EXPECT_FALSE(ChecksumPasses(corrupted));
  tool_.Command("fault none");
  tool_.Command("ident 42");
  // ident writes an unrequested answer to the slave, so no poll is needed before reading it.
  EXPECT_EQ(port.Read(kShortFrameSize), (Bytes{0x4D, 0x4D, 0, 0, 0, 0, 0x2A, 0x2A}));
  tool_.Command("garbage 5");
  EXPECT_EQ(port.Read(5).size(), 5u);
}

TEST_F(PtyTool, AnotherUnitsSettingsAnswerLateWhenDelayed) {
  HostPort port(slave_);
  tool_.Command("settings 4000 11000 1500 10 300 1400");
  tool_.Command("version 2 1 DEADBEEF");
  tool_.Command("delay 400");
  usleep(200'000);  // the commands are read before the host's bytes
  const auto start = std::chrono::steady_clock::now();
  port.Write(ShortCommand(CmdReadSettings));
  port.Write(ShortCommand(CmdReadVersion));
  const Bytes settings = port.Read(kLongFrameSize);
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(settings.size(), kLongFrameSize);
  // The answers are held back by the 400 ms delay; 380 leaves a little room for timer jitter.
  EXPECT_GE(waited, std::chrono::milliseconds(380));
  EXPECT_EQ(ReadSigned16(settings, offset::PressureSetting), 1500);
  EXPECT_EQ(ReadSigned16(settings, offset::Threshold3), 1400);
  const Bytes version = port.Read(kLongFrameSize);
  ASSERT_EQ(version.size(), kLongFrameSize);
  EXPECT_EQ(KindOf(version), ResponseKind::Version);
  tool_.Command("delay 0");
  PollThrough(port);
}

TEST_F(PtyTool, AStalledSensorTakesNothingAndAfterResumeAnswersAgain) {
  HostPort port(slave_);
  tool_.Command("stall");
  std::string stalled;
  for (auto line = tool_.ReadLine(); line; line = tool_.ReadLine()) {
    if (line->starts_with("stalled ")) {
      // The text after "stalled " is the count the tool reports once the way to the sensor takes
      // no more.
      stalled = line->substr(8);
      break;
    }
  }
  ASSERT_FALSE(stalled.empty());
  // The way to the sensor holds kilobytes before it takes no more.
  EXPECT_GT(std::stoul(stalled), 4096u);
  tool_.Command("resume");
  // The filler begins no command: the next poll is answered as ever.
  PollThrough(port);
  EXPECT_TRUE(tool_.WaitForLine("rx 5D 02 00 00 00 00 00 5F"));
}

TEST_F(PtyTool, VanishSendsHalfAnAnswerThenHangsUpAndExits) {
  HostPort port(slave_);
  tool_.Command("vanish");
  port.Write(kPoll);
  // Vanish delivers half a short frame, then the tool hangs up and exits with status 0.
  EXPECT_EQ(port.Read(kShortFrameSize).size(), kShortFrameSize / 2);
  EXPECT_EQ(tool_.WaitForExit(), 0);
}

struct StopCase {
  const char* name;
  void (*stop)(PtyToolProcess&);
};

// Lets gtest print a case by its name in test names and failure messages.
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

const StopCase kStops[] = {
    {"Quit", [](PtyToolProcess& tool) { tool.Command("quit"); }},
    {"EndOfInput", [](PtyToolProcess& tool) { tool.CloseInput(); }},
    {"Sigterm", [](PtyToolProcess& tool) { kill(tool.Pid(), SIGTERM); }},
    {"Sigint", [](PtyToolProcess& tool) { kill(tool.Pid(), SIGINT); }},
};

class PtyToolStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(PtyToolStops, ExitsCleanlyAndRemovesItsLink) {
  // The link name holds the process id and the case name, so concurrent runs and cases never share
  // a path.
  const auto link = std::filesystem::temp_directory_path() /
                    ("np72-sim-test-" + std::to_string(getpid()) + "-" + GetParam().name);
  PtyToolProcess tool({"--link", link.string()});
  const auto slave = tool.ReadLine();
  ASSERT_TRUE(slave.has_value());
  EXPECT_EQ(std::filesystem::read_symlink(link), *slave);
  GetParam().stop(tool);
  EXPECT_EQ(tool.WaitForExit(), 0);
  // symlink_status looks at the link itself, so a dangling link left behind would still count as
  // existing.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

// The name generator makes each instance's test name the StopCase name.
INSTANTIATE_TEST_SUITE_P(EveryWay, PtyToolStops, ::testing::ValuesIn(kStops),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace np72::sim::test
