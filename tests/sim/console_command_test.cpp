/*
 * Checks the simulator console's line parser: each command of the tool becomes its own variant
 * alternative carrying the parsed arguments, and a line with missing, extra, out-of-range or
 * malformed arguments, or an unknown word, becomes Unknown.
 */
#include "console_command.h"

#include <gtest/gtest.h>

namespace np72::sim::console {
namespace {

TEST(ConsoleCommand, ReadsEveryCommandOfTheTool) {
  EXPECT_EQ(std::get<SetFault>(Parse("fault badsum")).fault, Fault::BadChecksum);
  // Leading, doubled and trailing spaces and a trailing carriage return are all ignored.
  EXPECT_EQ(std::get<SetFault>(Parse("  fault  none \r")).fault, Fault::None);
  EXPECT_EQ(std::get<SendIdent>(Parse("ident 255")).device_id, 255);
  EXPECT_EQ(std::get<SendGarbage>(Parse("garbage 12")).count, 12u);
  EXPECT_EQ(std::get<CutAnswers>(Parse("cut 14")).after, 14u);
  EXPECT_EQ(std::get<SetFault>(Parse("fault wrongstore")).fault, Fault::WrongStore);
  EXPECT_EQ(std::get<DelayAnswers>(Parse("delay 1500")).ms, 1500);
  EXPECT_EQ(std::get<StoreSettings>(Parse("settings 4000 -12000 1500 10 300  1400")).settings,
            (Settings{4000, -12000, 1500, 10, 300, 1400}));
  // The third version field is read as hexadecimal.
  EXPECT_EQ(std::get<SetVersion>(Parse("version 2 0 DEADBEEF")).version, (FirmwareVersion{2, 0, 0xDEADBEEF}));
  EXPECT_TRUE(std::holds_alternative<Vanish>(Parse("vanish")));
  EXPECT_TRUE(std::holds_alternative<Stall>(Parse("stall")));
  EXPECT_TRUE(std::holds_alternative<Resume>(Parse(" resume")));
  EXPECT_TRUE(std::holds_alternative<Quit>(Parse("quit")));
  // A line of only spaces is Blank, not Unknown.
  EXPECT_TRUE(std::holds_alternative<Blank>(Parse(" ")));
}

TEST(ConsoleCommand, RejectsWhatItCannotCarryOut) {
  // Device ids must fit 0 to 255, settings take exactly six values each within 16 bits, and a
  // version's hex field must fit 32 bits, which 100000000 hex does not.
  for (const char* line : {"fault", "fault loud", "ident 256", "ident -1", "ident x", "garbage", "cut", "cut -1",
                           "garbage 3x", "quit now", "vanish 2", "stall 1", "reboot", "delay -1", "delay",
                           "settings 1 2 3 4 5", "settings 1 2 3 4 5 32768", "settings 1 2 3 4 5 6 7",
                           "version 1 5", "version 1 5 XYZ", "version 1 5 100000000"}) {
    EXPECT_TRUE(std::holds_alternative<Unknown>(Parse(line))) << line;
  }
}

}  // namespace
}  // namespace np72::sim::console
