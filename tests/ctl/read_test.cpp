// read: readings polled on the monotonic clock, as text, CSV or JSON lines,
// and ended cleanly by Ctrl+C.
#include <gtest/gtest.h>

#include <sstream>

#include "ctl/reading_line.h"
#include "ctl_fixture.h"

namespace np72::testing {
namespace {

using nlohmann::json;

// std::getline drops each newline, and a final newline adds no empty entry, so the count is the
// number of lines ended or begun.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Reading : public CtlTest {};

// Elapsed seconds count from the first answer, not from the start. Three polls at 500 ms give 0,
// 0.5 and 1.0, and each poll sends one command to the host.
TEST_F(Reading, PollsEveryIntervalAndCountsSecondsFromTheFirstReading) {
  const CtlRun run = Run({"--json", "read", "--count", "3", "--interval", "500"});
  EXPECT_EQ(run.code, 0);
  const auto lines = run.JsonLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["time"], "2026-12-12T10:00:01.020+01:00");
  EXPECT_EQ(lines[0]["elapsed_s"], 0.0);
  EXPECT_EQ(lines[1]["elapsed_s"], 0.5);
  EXPECT_EQ(lines[2]["elapsed_s"], 1.0);
  EXPECT_EQ(lines[2]["pressure_kpa"], 10.0);
  EXPECT_EQ(host.written.size(), 3u);
}

// The first answer comes at 20 ms. The second poll goes at 500 and is answered 300 ms later, at
// 800, which is 0.78 s after the first. The third poll still goes at 1000 and reads 1.0, so polls
// keep to the start's schedule rather than to the last answer.
TEST_F(Reading, ASlowAnswerDoesNotShiftTheNextPoll) {
  host.latencies_ms = {20, 300};
  const auto lines = Run({"--json", "read", "--count", "3", "--interval", "500"}).JsonLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["elapsed_s"], 0.78);
  EXPECT_EQ(lines[2]["elapsed_s"], 1.0);
}

// CSV prints elapsed seconds with three decimals, pressure with two, and each flag as 0 or 1.
TEST_F(Reading, CsvHasAHeaderAndOneRowAReading) {
  const CtlRun run = Run({"read", "--csv", "--count", "2"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out,
            "time,elapsed_s,pressure_kpa,voltage_mv,settings_error,threshold1_exceeded,threshold2_exceeded,"
            "threshold3_exceeded,firmware_fault\n"
            "2026-12-12T10:00:01.020+01:00,0.000,10.00,845,0,1,1,0,0\n"
            "2026-12-12T10:00:01.520+01:00,0.500,10.00,845,0,1,1,0,0\n");
}

TEST_F(Reading, TextNamesTheFlagsThatAreSet) {
  EXPECT_EQ(Run({"read", "--count", "1"}).out,
            "2026-12-12T10:00:01.020+01:00  0.000 s  10.00 kPa  845 mV  threshold1_exceeded  threshold2_exceeded\n");
}

// Raw device values, with the CSV text expected after the time and elapsed columns.
struct Shown {
  std::int16_t voltage;
  std::int16_t pressure;
  std::uint8_t flags;
  const char* csv;
};

class ReadingValues : public ::testing::TestWithParam<Shown> {};

TEST_P(ReadingValues, AreShownAsTheWindowShowsThemWithADecimalPoint) {
  // 1234 ms of elapsed time shows as 1.234 seconds.
  const ctl::ReadingLine line{"T", 1234, {GetParam().voltage, GetParam().pressure, GetParam().flags}};
  EXPECT_EQ(ctl::CsvRow(line), std::string("T,1.234,") + GetParam().csv + "\n");
  const json reading = ctl::ReadingJson(line);
  // Integer division by 10 truncates toward zero, so -15 shows as -1 mV and 15 as 1. Pressure is
  // divided by 100, so -5 shows as -0.05 and 12345 as 123.45.
  EXPECT_EQ(reading["voltage_mv"], GetParam().voltage / 10);
  EXPECT_DOUBLE_EQ(reading["pressure_kpa"].get<double>(), GetParam().pressure / 100.0);
}

// The flag byte 0x01 shows as settings_error and 0x80 as firmware_fault. 0x8F sets all five flag
// columns, while 0x70 sets none. The two 16-bit extremes show as -327.68/-3276 and 327.67/3276.
INSTANTIATE_TEST_SUITE_P(Edges, ReadingValues,
                         ::testing::Values(Shown{-15, -5, 0x00, "-0.05,-1,0,0,0,0,0"},
                                           Shown{15, 12345, 0x80, "123.45,1,0,0,0,0,1"},
                                           Shown{-32768, -32768, 0x8F, "-327.68,-3276,1,1,1,1,1"},
                                           Shown{32767, 32767, 0x70, "327.67,3276,0,0,0,0,0"},
                                           Shown{0, 100, 0x01, "1.00,0,1,0,0,0,0"}));

TEST_F(Reading, CtrlCBetweenReadingsEndsWithEveryRowComplete) {
  host.interrupt_at_ms = 2200;  // after the third reading, while waiting for the fourth poll
  const CtlRun run = Run({"read", "--csv"});
  EXPECT_EQ(run.code, 0);
  // Four lines are the header and three complete rows.
  EXPECT_EQ(Lines(run.out).size(), 4u);
  // The output ends in a newline, so no row was cut off by the interrupt.
  EXPECT_EQ(run.out.back(), '\n');
  EXPECT_EQ(run.err, "");
}

// Only the first reading is printed: the interrupt comes while the second poll's answer is
// outstanding. The run still exits with code 0.
TEST_F(Reading, CtrlCWhileWaitingForAnAnswerEndsCleanly) {
  host.interrupt_at_ms = 1510;  // the second poll went out at 1500; its answer comes at 1520
  const CtlRun run = Run({"--json", "read", "--count", "5"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.JsonLines().size(), 1u);
}

TEST_F(Reading, AnUnansweredPollEndsTheReadWithExitCodeFourAfterTheRowsPrinted) {
  // The three 5000 ms latencies cover the three tries of the second poll, and each is longer than
  // the 1000 ms wait.
  host.latencies_ms = {20, 5000, 5000, 5000};
  const CtlRun run = Run({"--json", "read", "--count", "5"});
  EXPECT_EQ(run.code, 4);
  const auto lines = run.JsonLines();
  // The one reading printed before the failure stays, followed by the error line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["type"], "reading");
  EXPECT_EQ(lines[1]["message"], "no answer to read current data within 1000 ms (3 tries)");
}

}  // namespace
}  // namespace np72::testing
