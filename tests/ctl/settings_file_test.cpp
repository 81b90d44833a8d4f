// The settings file: written and read back whole, and every kind of damage
// refused with a message that names the file and the field.
#include "ctl/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ctl/ctl_error.h"
#include "ctl_fixture.h"
#include "protocol/frames.h"

namespace np72::testing {
namespace {

using ctl::CtlError;
using ctl::ExitCode;
using ctl::SettingsRecord;
using nlohmann::json;

// The first two values are written as 456 and -2 and are read back equal to 4560 and -20, so the
// file holds them divided by ten. The four writable values include both ends of the 16-bit range,
// so the extremes must survive the round trip.
const SettingsRecord kRecord{
    "2026-12-12T10:00:01.020+01:00", "NP72000123", "1.5", "0x80000001", {4560, -20, {2000, -32768, 100, 32767}}};

// Each field is compared on its own, so a failure names the one that did not survive.
TEST(SettingsFile, ReadsBackWhatItWrote) {
  const SettingsRecord read = ctl::ParseSettingsFile(ctl::SettingsFileText(kRecord), "a.json");
  EXPECT_EQ(read.saved_at, kRecord.saved_at);
  EXPECT_EQ(read.usb_serial, kRecord.usb_serial);
  EXPECT_EQ(read.firmware_version, kRecord.firmware_version);
  EXPECT_EQ(read.crc32, kRecord.crc32);
  EXPECT_EQ(read.settings, kRecord.settings);
}

TEST(SettingsFile, IsIndentedJsonWithItsFormatAndVersion) {
  const std::string text = ctl::SettingsFileText(kRecord);
  // The 34 characters are "{", a newline, and the format line with its two-space indent, so format
  // must be the first key.
  EXPECT_EQ(text.substr(0, 34), "{\n  \"format\": \"np72ctl-settings\",\n");
  const json file = json::parse(text);
  EXPECT_EQ(file["version"], 1);
  EXPECT_EQ(file["settings"]["zero_voltage_mv"], 456);
  EXPECT_EQ(file["settings"]["pressure_voltage_mv"], -2);
}

// name becomes the test's name through the generator at the end of the suite; message must equal
// what() exactly.
struct Damage {
  const char* name;
  std::function<void(std::string&)> change;
  const char* message;
};

// Changes the file as JSON.
std::function<void(std::string&)> Edited(std::function<void(json&)> edit) {
  // The file is parsed, edited and dumped again with a two-space indent. nlohmann::json keeps
  // object keys sorted, so the key order of the result can differ from what SettingsFileText
  // wrote.
  return [edit](std::string& text) {
    json file = json::parse(text);
    edit(file);
    text = file.dump(2);
  };
}

// Writes the field `key` a second time, with `value`, before the place where it stands.
std::function<void(std::string&)> Repeated(std::string key, std::string value) {
  return [key, value](std::string& text) {
    // Quoting the key makes only a whole key match. The key must be present: if find gives npos,
    // std::string::insert throws std::out_of_range. The four-space indent only affects layout,
    // since JSON ignores it.
    const std::string quoted = "\"" + key + "\"";
    text.insert(text.find(quoted), quoted + ": " + value + ",\n    ");
  };
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsRefusedNamingTheFileAndTheField) {
  std::string text = ctl::SettingsFileText(kRecord);
  // Each damage starts from a good file, so only its own change can cause the refusal.
  GetParam().change(text);
  try {
    ctl::ParseSettingsFile(text, "old.json");
    // A parse that returns a record counts as a failure.
    FAIL() << "taken";
  } catch (const CtlError& error) {
    // Every kind of damage gives the same settings-file exit code; only the message tells them
    // apart.
    EXPECT_EQ(error.Code(), ExitCode::SettingsFile);
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// Each message begins with the name given to ParseSettingsFile and names a setting by its path
// within settings. Thresholds may take the whole 16-bit range, but voltages only -3276 to 3276:
// 3276 times ten is 32760, which fits in 16 bits, while 3277 times ten is 32770, which does not.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, DamagedFile,
    ::testing::Values(
        Damage{"Truncated", [](std::string& text) { text.resize(text.size() / 2); },
               "old.json: not a settings file: parse error at line 8, column 2: syntax error while parsing object key "
               "- unexpected end of input; expected string literal"},
        Damage{"Empty", [](std::string& text) { text.clear(); },
               "old.json: not a settings file: parse error at line 1, column 1: syntax error while parsing value - "
               "unexpected end of input; expected '[', '{', or a literal"},
        Damage{"NotAnObject", [](std::string& text) { text = "[1, 2]"; },
               "old.json: not a settings file: no JSON object"},
        Damage{"OtherFormat", Edited([](json& file) { file["format"] = "other"; }),
               "old.json: not a settings file: \"format\" must be \"np72ctl-settings\""},
        Damage{"NewerVersion", Edited([](json& file) { file["version"] = 2; }),
               "old.json: settings format version 2 is unknown to this np72ctl, which reads 1"},
        Damage{"VersionAsText", Edited([](json& file) { file["version"] = "1"; }),
               "old.json: \"version\" must be a whole number, not \"1\""},
        Damage{"MissingField", Edited([](json& file) { file.erase("crc32"); }),
               "old.json: the field \"crc32\" is missing"},
        Damage{"MissingSetting", Edited([](json& file) { file["settings"].erase("threshold2"); }),
               "old.json: the field \"settings.threshold2\" is missing"},
        Damage{"ExtraField", Edited([](json& file) { file["comment"] = "spare unit"; }),
               "old.json: unknown field \"comment\""},
        Damage{"ExtraSetting", Edited([](json& file) { file["settings"]["threshold4"] = 5; }),
               "old.json: unknown field \"settings.threshold4\""},
        Damage{"SettingAsText", Edited([](json& file) { file["settings"]["threshold1"] = "12"; }),
               "old.json: \"settings.threshold1\" must be a whole number, not \"12\""},
        Damage{"SettingWithFraction", Edited([](json& file) { file["settings"]["threshold1"] = 1.5; }),
               "old.json: \"settings.threshold1\" must be a whole number, not 1.5"},
        Damage{"SettingOutOfRange", Edited([](json& file) { file["settings"]["threshold3"] = 32768; }),
               "old.json: \"settings.threshold3\" is 32768, outside -32768 to 32767"},
        Damage{"VoltageOutOfRange", Edited([](json& file) { file["settings"]["zero_voltage_mv"] = -3277; }),
               "old.json: \"settings.zero_voltage_mv\" is -3277, outside -3276 to 3276"},
        Damage{"SettingsNotAnObject", Edited([](json& file) { file["settings"] = json::array(); }),
               "old.json: \"settings\" is not a JSON object"},
        Damage{"SerialAsNumber", Edited([](json& file) { file["usb_serial"] = 123; }),
               "old.json: \"usb_serial\" must be a text"},
        Damage{"BadCrc", Edited([](json& file) { file["crc32"] = "80000001"; }),
               "old.json: \"crc32\" must look like 0x80000001"},
        Damage{"BadFirmwareVersion", Edited([](json& file) { file["firmware_version"] = "v1"; }),
               "old.json: \"firmware_version\" must look like 1.5"},
        // Which of two values was meant cannot be told: neither may reach the sensor.
        Damage{"RepeatedSetting", Repeated("threshold1", "150"),
               "old.json: the field \"settings.threshold1\" is given more than once"},
        Damage{"RepeatedField", Repeated("firmware_version", "\"1.4\""),
               "old.json: the field \"firmware_version\" is given more than once"}),
    [](const ::testing::TestParamInfo<Damage>& damage) { return damage.param.name; });

// save and load through np72ctl, with files in a folder of their own.
class SettingsFiles : public CtlTest {
 protected:
  void SetUp() override {
    // The folder is named after the test, so tests never share files.
    folder = std::filesystem::path(::testing::TempDir()) /
             ("np72ctl-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clearing the folder first removes anything left by an earlier run of the same test.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // The full path, which is also the text the tool's messages print for the file.
  std::string File(const char* name) const { return (folder / name).string(); }

  std::filesystem::path folder;
};

TEST_F(SettingsFiles, SaveOnOneSensorLoadIntoAnotherWritesTheFourAndConfirmsThem) {
  ASSERT_EQ(Run({"set", "--threshold1", "11", "--threshold2", "22"}).code, 0);
  const CtlRun save = Run({"--json", "save", File("unit.json")});
  ASSERT_EQ(save.code, 0) << save.out;
  EXPECT_EQ(save.Last()["file"], File("unit.json"));

  // A second sensor, with its own pressure, is given a set-zero command directly. That command
  // ends in 0x5D ^ CmdSetZero, the XOR of the bytes before it, since the five zeros change
  // nothing. Its calibration voltages therefore differ from those in the file.
  FakeCtlHost other;
  other.sensor.HoldPressure(3000);
  other.sensor.Receive(Bytes{0x5D, CmdSetZero, 0, 0, 0, 0, 0, 0x5D ^ CmdSetZero});  // its own calibration
  // The swap puts the other sensor behind the same host, and clearing written leaves only the
  // load's commands to count.
  std::swap(host.sensor, other.sensor);
  host.written.clear();
  const CtlRun load = Run({"load", File("unit.json")});
  EXPECT_EQ(load.code, 0) << load.err;
  EXPECT_NE(load.out.find("threshold 1                 11       0  differs\n"), std::string::npos) << load.out;
  EXPECT_NE(load.out.find("zero voltage, mV           456"), std::string::npos) << load.out;
  EXPECT_NE(load.out.find("differs, not written"), std::string::npos) << load.out;
  EXPECT_EQ(host.sensor.StoredSettings().threshold1, 11);
  EXPECT_EQ(host.sensor.StoredSettings().threshold2, 22);
  EXPECT_NE(host.sensor.StoredSettings().zeroVoltage, 4567) << "the voltages are never written";
  // Exactly three commands go out during the load, and the last one writes the settings.
  ASSERT_EQ(host.written.size(), 3u);
  EXPECT_EQ(host.written.back()[offset::Code], CmdWriteSettings);
}

TEST_F(SettingsFiles, LoadShowsEachValueOfTheFileBesideTheSensors) {
  // Only threshold3 is changed before saving, and defaults then changes it on the sensor. So in
  // the table below it is the one value that differs, 1500 in the file against 2000 on the sensor.
  Run({"set", "--threshold3", "1500"});
  Run({"save", File("unit.json")});
  Run({"defaults"});
  const json result = Run({"--json", "load", "--dry-run", File("unit.json")}).Last();
  const json expected = json::parse(R"([
    {"name": "zero_voltage_mv", "file": 456, "sensor": 456, "differs": false, "writable": false},
    {"name": "pressure_voltage_mv", "file": 1234, "sensor": 1234, "differs": false, "writable": false},
    {"name": "pressure_setting", "file": 2000, "sensor": 2000, "differs": false, "writable": true},
    {"name": "threshold1", "file": 0, "sensor": 0, "differs": false, "writable": true},
    {"name": "threshold2", "file": 100, "sensor": 100, "differs": false, "writable": true},
    {"name": "threshold3", "file": 1500, "sensor": 2000, "differs": true, "writable": true}])");
  EXPECT_EQ(result["values"], expected);
  // The voltages are listed with writable false, and no write happened.
  EXPECT_EQ(result["written"], false);
}

TEST_F(SettingsFiles, DryRunWritesNothing) {
  Run({"save", File("unit.json")});
  host.written.clear();
  const CtlRun run = Run({"load", "--dry-run", File("unit.json")});
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("dry run: nothing written"), std::string::npos);
  // Commands that only read may be sent; none may write the settings.
  for (const Bytes& command : host.written) EXPECT_NE(command[offset::Code], CmdWriteSettings);
}

TEST_F(SettingsFiles, AFileFromOtherFirmwareIsRefusedUnlessForced) {
  Run({"save", File("unit.json")});
  // The sensor now reports firmware 1.6, while the file was saved from 1.5.
  host.sensor.SetVersion({1, 6, 0x12345678});
  host.written.clear();
  const CtlRun refused = Run({"load", File("unit.json")});
  EXPECT_EQ(refused.code, 6);
  EXPECT_EQ(refused.err, "np72ctl: " + File("unit.json") +
                             ": saved from firmware 1.5, the sensor runs 1.6; refused (--force loads it anyway)\n");
  // The refusal comes before any settings command is sent.
  for (const Bytes& command : host.written) EXPECT_NE(command[offset::Code], CmdWriteSettings);
  // With --force the same file loads, so the version was the only obstacle.
  EXPECT_EQ(Run({"load", "--force", File("unit.json")}).code, 0);
}

TEST_F(SettingsFiles, ADamagedFileIsRefusedBeforeThePortOpens) {
  // The file ends in the middle of a key, so it cannot be parsed.
  std::ofstream(File("cut.json")) << "{\n  \"format\": \"np72ctl-settings\",\n  \"vers";
  const CtlRun run = Run({"--json", "load", File("cut.json")});
  EXPECT_EQ(run.code, 6);
  // Under --json the refusal comes as a JSON line on standard output carrying the same code.
  EXPECT_EQ(run.Last()["code"], 6);
  // No port was opened: the file is judged before the sensor is reached.
  EXPECT_TRUE(host.opened_port.empty());
  EXPECT_EQ(Run({"load", File("none.json")}).err, "np72ctl: " + File("none.json") + ": no such file\n");
}

TEST_F(SettingsFiles, ASaveThatCannotBeWrittenLeavesTheOldFile) {
  Run({"save", File("unit.json")});
  std::ifstream before_file(File("unit.json"));
  const std::string before((std::istreambuf_iterator<char>(before_file)), {});
  // A directory at the path unit.json.partial makes the new save fail.
  std::filesystem::create_directory(File("unit.json.partial"));  // in the way of the new file
  Run({"set", "--threshold1", "9"});
  const CtlRun run = Run({"save", File("unit.json")});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "np72ctl: " + File("unit.json") + ": cannot be written\n");
  std::ifstream after_file(File("unit.json"));
  // The old file is byte for byte as it was before the failed save.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after_file)), {}), before);
}

TEST_F(SettingsFiles, AMismatchedWriteDuringLoadIsExitCodeFive) {
  Run({"set", "--threshold2", "300"});
  Run({"save", File("unit.json")});
  Run({"defaults"});
  // Each settings write is changed in flight, so threshold2 goes out as 299. The command is
  // resealed after the change, and the sensor takes it.
  host.alter_command = [](Bytes& command) {
    if (command[offset::Code] == CmdWriteSettings) {
      WriteSigned16(command, offset::Threshold2, 299);
      Seal(command);
    }
  };
  const CtlRun run = Run({"load", File("unit.json")});
  EXPECT_EQ(run.code, 5);
  // The difference is printed before anything is written.
  EXPECT_NE(run.out.find("threshold 2"), std::string::npos) << "the difference is shown before the write";
  // Reading back after the write finds 299 where 300 was sent, so the load exits with code 5.
  EXPECT_EQ(run.err,
            "np72ctl: the sensor's answer differs from what was written: threshold2 299 where 300 was written\n");
}

}  // namespace
}  // namespace np72::testing
