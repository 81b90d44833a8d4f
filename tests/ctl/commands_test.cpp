// np72ctl's commands end to end on the fake host: what each sends, prints and
// ends with.
#include <gtest/gtest.h>

#include <sstream>

#include "ctl/run.h"
#include "ctl_fixture.h"
#include "protocol/frames.h"

namespace np72::testing {
namespace {

using nlohmann::json;

// Builds the frame np72ctl is expected to send for a command without arguments: header, code and
// six zero bytes, passed through Seal as the tool's own frames are.
Bytes Short(std::uint8_t code) {
  Bytes frame{FrameHeader, code, 0, 0, 0, 0, 0, 0};
  Seal(frame);
  return frame;
}

// The sensor model's power-up settings as np72ctl reports them. Voltages appear in millivolts: the
// stored value divided by ten, as the set-zero test checks.
const json kPowerUpSettings = {{"zero_voltage_mv", 456}, {"pressure_voltage_mv", 1234}, {"pressure_setting", 2000},
                               {"threshold1", 0},        {"threshold2", 100},           {"threshold3", 2000}};

class Commands : public CtlTest {};

// info reads the version first, then the settings, and closes the port afterwards.
TEST_F(Commands, InfoGivesPortSerialFirmwareAndTheSixSettings) {
  const CtlRun run = Run({"--json", "info"});
  EXPECT_EQ(run.code, 0) << run.out;
  const json result = run.Last();
  EXPECT_EQ(result["port"], "/dev/ttyACM0");
  EXPECT_EQ(result["serial"], "NP72000123");
  EXPECT_EQ(result["firmware_version"], "1.5");
  EXPECT_EQ(result["crc32"], "0x80000001");
  EXPECT_EQ(result["settings"], kPowerUpSettings);
  // The comparison is exact, so an extra frame or the two in the other order fails.
  EXPECT_EQ(host.written, (std::vector<Bytes>{Short(CmdReadVersion), Short(CmdReadSettings)}));
  EXPECT_FALSE(host.open) << "the port is released at the end";
}

// Plain text gives one "label: value" line per field, in the JSON's order, and writes nothing to
// stderr.
TEST_F(Commands, InfoInPlainText) {
  const CtlRun run = Run({"info"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out,
            "port: /dev/ttyACM0\nserial: NP72000123\nfirmware version: 1.5\nCRC32: 0x80000001\n"
            "zero voltage, mV: 456\npressure voltage, mV: 1234\npressure setting: 2000\nthreshold 1: 0\n"
            "threshold 2: 100\nthreshold 3: 2000\n");
  EXPECT_EQ(run.err, "");
}

// A major version of -1 prints as "-1.5", so the major is printed signed. The CRC is zero-padded
// to eight upper-case hex digits whichever half is zero.
TEST_F(Commands, TheCrcShowsBothHalvesInEightUpperCaseDigits) {
  host.sensor.SetVersion({2, 10, 0x0000FFFFu});
  EXPECT_EQ(Run({"--json", "version"}).Last(),
            (json{{"type", "result"}, {"command", "version"}, {"firmware_version", "2.10"}, {"crc32", "0x0000FFFF"}}));
  host.sensor.SetVersion({-1, 5, 0xABCD0000u});
  EXPECT_EQ(Run({"version"}).out, "firmware version: -1.5\nCRC32: 0xABCD0000\n");
}

// The first run sets threshold2 to 150. The second names only threshold1 and threshold3, so its
// "written" block must carry the 150 read back from the sensor and the power-up pressure setting
// of 2000. Two runs of one read and one write each give four frames.
TEST_F(Commands, SetWritesTheGivenValuesAndKeepsTheSensorsOthers) {
  Run({"set", "--threshold2", "150"});
  const CtlRun run = Run({"--json", "set", "--threshold1", "-5", "--threshold3", "2500"});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.Last()["written"],
            (json{{"pressure_setting", 2000}, {"threshold1", -5}, {"threshold2", 150}, {"threshold3", 2500}}));
  EXPECT_EQ(host.sensor.StoredSettings().threshold1, -5);
  EXPECT_EQ(host.sensor.StoredSettings().threshold2, 150);
  EXPECT_EQ(host.sensor.StoredSettings().threshold3, 2500);
  EXPECT_EQ(host.written.size(), 4u) << "each set reads once and writes once";
}

// The preceding set moves the sensor off its power-up settings. Clearing `written` then leaves
// only what defaults sends, and the sensor must afterwards hold its power-up settings again.
TEST_F(Commands, DefaultsSendsTheDefaultFrameOnce) {
  Run({"set", "--pressure-setting", "1"});
  host.written.clear();
  const CtlRun run = Run({"defaults"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(host.written, (std::vector<Bytes>{{0x5D, 0x01, 0x00, 0x00, 0x00, 0x00, 0xD0, 0x07, 0x00, 0x00, 0x64, 0x00,
                                               0xD0, 0x07, 0x00, 0x00, 0x00, 0x38}}));
  EXPECT_EQ(host.sensor.StoredSettings(), sim::kPowerUpSettings);
}

// alter_command turns threshold1 into 7 in the frame the sensor receives and reseals it so the
// sensor still accepts it. `written` keeps the frame as sent with 5, because the fake records it
// before altering. The sensor stores and echoes 7, the mismatch with what was sent gives exit code
// 5, and the message names both values.
TEST_F(Commands, AWriteTheSensorStoresOtherwiseIsExitCodeFive) {
  host.alter_command = [](Bytes& command) {
    if (command[offset::Code] == CmdWriteSettings) {
      WriteSigned16(command, offset::Threshold1, 7);
      Seal(command);
    }
  };
  const CtlRun run = Run({"--json", "set", "--threshold1", "5"});
  EXPECT_EQ(run.code, 5);
  EXPECT_EQ(run.Last()["message"],
            "the sensor's answer differs from what was written: threshold1 7 where 5 was written");
}

// A command-line name and the code of the one frame that command must send.
struct SensorCommand {
  const char* name;
  std::uint8_t code;
};

class EachSensorCommand : public Commands, public ::testing::WithParamInterface<SensorCommand> {};

// Each of these commands writes exactly one short frame, and its JSON result names the command.
TEST_P(EachSensorCommand, SendsItsFrameAndPrintsTheAnswer) {
  const CtlRun run = Run({"--json", GetParam().name});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(host.written, std::vector<Bytes>{Short(GetParam().code)});
  EXPECT_EQ(run.Last()["command"], GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(All, EachSensorCommand,
                         ::testing::Values(SensorCommand{"settings", CmdReadSettings},
                                           SensorCommand{"zero", CmdZeroAdjust}, SensorCommand{"set-zero", CmdSetZero},
                                           SensorCommand{"calibrate", CmdCalibrate},
                                           SensorCommand{"short-zero", CmdShortZeroAdjust},
                                           SensorCommand{"version", CmdReadVersion}));

// Holding the pressure at 1234 makes set-zero store a zero voltage other than the power-up 456.
// The result must therefore show the value the sensor answered with, not the earlier settings.
TEST_F(Commands, SetZeroShowsTheSettingsTheSensorAnswersWith) {
  host.sensor.HoldPressure(1234);
  const json result = Run({"--json", "set-zero"}).Last();
  EXPECT_EQ(result["settings"]["zero_voltage_mv"], host.sensor.StoredSettings().zeroVoltage / 10);
  EXPECT_NE(result["settings"]["zero_voltage_mv"], 456);
}

// list uses only the host's sensor list. Plain text puts two spaces between port and serial, and
// an empty list prints a sentence rather than nothing. opened_port stays empty across all three
// runs.
TEST_F(Commands, ListGivesEverySensorAndOpensNone) {
  host.sensors = {{"/dev/ttyACM0", "NP72000123"}, {"/dev/ttyACM3", "NP72000999"}};
  const CtlRun run = Run({"--json", "list"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.Last()["sensors"], (json{{{"port", "/dev/ttyACM0"}, {"serial", "NP72000123"}},
                                         {{"port", "/dev/ttyACM3"}, {"serial", "NP72000999"}}}));
  EXPECT_EQ(Run({"list"}).out, "/dev/ttyACM0  NP72000123\n/dev/ttyACM3  NP72000999\n");
  host.sensors.clear();
  EXPECT_EQ(Run({"list"}).out, "no sensor plugged in\n");
  EXPECT_TRUE(host.opened_port.empty());
}

// A serial picks the port it is plugged into. A port can also be named when no listed sensor is on
// it, and info then reports the serial as an empty string.
TEST_F(Commands, TheSensorIsChosenBySerialOrPort) {
  host.sensors = {{"/dev/ttyACM0", "NP72000123"}, {"/dev/ttyACM3", "NP72000999"}};
  EXPECT_EQ(Run({"--serial", "NP72000999", "version"}).code, 0);
  EXPECT_EQ(host.opened_port, "/dev/ttyACM3");
  // Global options are also accepted after the command name.
  const json info = Run({"info", "--json", "--port", "/dev/ttyACM0"}).Last();
  EXPECT_EQ(host.opened_port, "/dev/ttyACM0");
  EXPECT_EQ(info["serial"], "NP72000123");
  EXPECT_EQ(Run({"--json", "--port", "/dev/ttyUSB7", "info"}).Last()["serial"], "");
  EXPECT_EQ(host.opened_port, "/dev/ttyUSB7");
}

// Units whose firmware gives them all one serial: the serial cannot choose
// between them, and the port can.
TEST_F(Commands, UnitsThatShareASerialAreChosenByPort) {
  // Exit code 2, with every match listed in the message; nothing is opened or written before the
  // refusal.
  host.sensors = {{"/dev/ttyACM0", "NP720000001B"}, {"/dev/ttyACM3", "NP720000001B"}};
  const CtlRun run = Run({"--json", "--serial", "NP720000001B", "defaults"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.Last()["message"],
            "several sensors have serial NP720000001B, choose one with --port; found: NP720000001B on /dev/ttyACM0; "
            "NP720000001B on /dev/ttyACM3");
  EXPECT_TRUE(host.opened_port.empty());
  EXPECT_TRUE(host.written.empty());
  // The port still picks one of the two.
  EXPECT_EQ(Run({"--port", "/dev/ttyACM3", "version"}).code, 0);
  EXPECT_EQ(host.opened_port, "/dev/ttyACM3");
}

// A script's empty variable names no sensor: it must not stand for "the one plugged in".
TEST_F(Commands, AnEmptySerialOrPortChoosesNoSensor) {
  // Each empty value gives exit code 2, and the checks after the loop cover both runs: nothing
  // opened, nothing written.
  for (const char* option : {"--serial", "--port"}) {
    const CtlRun run = Run({option, "", "defaults"});
    EXPECT_EQ(run.code, 2) << option << ": " << run.out << run.err;
  }
  EXPECT_TRUE(host.opened_port.empty());
  EXPECT_TRUE(host.written.empty());
}

// Several sensors with no choice, an unknown serial, and no sensor at all each give exit code 2.
// Plain text goes to stderr with the "np72ctl: " prefix; with --json the error is a line on stdout
// carrying the code.
TEST_F(Commands, NoSensorOrSeveralIsAUsageErrorThatListsWhatWasFound) {
  host.sensors = {{"/dev/ttyACM0", "NP72000123"}, {"/dev/ttyACM3", "NP72000999"}};
  CtlRun run = Run({"info"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err,
            "np72ctl: several sensors are plugged in, choose one with --serial or --port; found: NP72000123 on "
            "/dev/ttyACM0; NP72000999 on /dev/ttyACM3\n");
  run = Run({"--serial", "NP72000555", "info"});
  EXPECT_EQ(run.code, 2);
  // Only the start of the message is checked, since the list of what was found follows it.
  EXPECT_NE(run.err.find("no sensor with serial NP72000555 is plugged in; found: NP72000123"), std::string::npos);
  host.sensors.clear();
  run = Run({"--json", "info"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.Last(), (json{{"type", "error"}, {"code", 2}, {"message", "no sensor is plugged in"}}));
  EXPECT_TRUE(host.opened_port.empty());
}

// A failed open gives exit code 3. A port held by another process names the holder given in the
// open result, followed by the system message in parentheses. Access denied has no holder, so only
// the reason and the system message appear. Nothing is written in either case.
TEST_F(Commands, APortHeldByTheWindowIsExitCodeThreeNamingIt) {
  host.open_result = {PortOpenFailure::HeldByOther, "Resource temporarily unavailable", "np72, pid 1234"};
  CtlRun run = Run({"info"});
  EXPECT_EQ(run.code, 3);
  EXPECT_EQ(run.err, "np72ctl: cannot open /dev/ttyACM0: held by np72, pid 1234 (Resource temporarily unavailable)\n");
  host.open_result = {PortOpenFailure::AccessDenied, "Permission denied", ""};
  EXPECT_EQ(Run({"info"}).err, "np72ctl: cannot open /dev/ttyACM0: access denied (Permission denied)\n");
  EXPECT_TRUE(host.written.empty());
}

// Arguments added after "--json set", and the error message they must produce.
struct BadValue {
  std::vector<std::string> args;
  const char* message;
};

class BadValues : public Commands, public ::testing::WithParamInterface<BadValue> {};

// Range and format are checked before the port is opened, so no bad value can reach the sensor.
TEST_P(BadValues, AreRefusedBeforeAnythingReachesTheSensor) {
  std::vector<std::string> args{"--json", "set"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const CtlRun run = Run(args);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.Last()["message"], GetParam().message);
  EXPECT_TRUE(host.opened_port.empty());
  EXPECT_TRUE(host.written.empty());
}

// Values just past the signed 16-bit range are refused. A number too long for any 64-bit integer
// is reported as out of range, not as malformed. A fraction and an empty string count as not whole
// numbers, and a set naming no field is refused.
INSTANTIATE_TEST_SUITE_P(
    Set, BadValues,
    ::testing::Values(
        BadValue{{"--threshold1", "abc"}, "--threshold1: 'abc' is not a whole number"},
        BadValue{{"--threshold2", "32768"}, "--threshold2: '32768' is outside the sensor's range -32768 to 32767"},
        BadValue{{"--threshold3", "-32769"}, "--threshold3: '-32769' is outside the sensor's range -32768 to 32767"},
        BadValue{{"--pressure-setting", "99999999999999999999"},
                 "--pressure-setting: '99999999999999999999' is outside the sensor's range -32768 to 32767"},
        BadValue{{"--pressure-setting", "1.5"}, "--pressure-setting: '1.5' is not a whole number"},
        BadValue{{"--threshold1", "10", "--threshold2", ""}, "--threshold2: '' is not a whole number"},
        BadValue{{}, "set needs at least one of --pressure-setting, --threshold1, --threshold2, --threshold3"}));

// The exact ends of the range, -32768 and 32767, are accepted and stored.
TEST_F(Commands, TheExtremesOfTheRangeAreWritten) {
  EXPECT_EQ(Run({"set", "--threshold1", "-32768", "--threshold3", "32767"}).code, 0);
  EXPECT_EQ(host.sensor.StoredSettings().threshold1, -32768);
  EXPECT_EQ(host.sensor.StoredSettings().threshold3, 32767);
}

// Each argument list must give exit code 2 and some text. These include conflicting choices:
// --serial with --port, and --csv with --json.
TEST_F(Commands, BadArgumentsAreUsageErrors) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{},
                                             {"frobnicate"},
                                             {"read", "--count", "-1"},
                                             {"--timeout", "0", "info"},
                                             {"save"},
                                             {"--serial", "NP72000123", "--port", "/dev/ttyACM0", "info"},
                                             {"read", "--csv", "--json"}}) {
    const CtlRun run = Run(args);
    EXPECT_EQ(run.code, 2) << ::testing::PrintToString(args);
    EXPECT_FALSE((run.err + run.out).empty());
  }
  EXPECT_TRUE(host.written.empty());
}

// Help exits 0. Only a few substrings are checked, so the text around them may change freely.
TEST_F(Commands, HelpListsTheCommandsAndTheExitCodes) {
  const CtlRun run = Run({"--help"});
  EXPECT_EQ(run.code, 0);
  for (const char* text : {"list", "short-zero", "--timeout", "Exit codes:", "6  a settings file"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
  const CtlRun set_help = Run({"set", "--help"});
  EXPECT_EQ(set_help.code, 0);
  EXPECT_NE(set_help.out.find("--threshold3"), std::string::npos);
}

// A silent sensor never answers. For calibrate the message warns that the command may have run
// anyway, and the default wait shows as 1000 ms. With --timeout 250 and --retries 0 the message
// reports 250 ms.
TEST_F(Commands, ASilentSensorIsExitCodeFour) {
  host.sensor.SetFault(sim::Fault::Silent);
  const CtlRun run = Run({"--json", "calibrate"});
  EXPECT_EQ(run.code, 4);
  EXPECT_EQ(run.Last()["message"],
            "no answer to calibration within 1000 ms: the sensor did not confirm; it may have executed the command");
  EXPECT_EQ(Run({"--timeout", "250", "--retries", "0", "settings"}).err,
            "np72ctl: no answer to read settings within 250 ms\n");
}

// Each answer takes 500 ms and Ctrl+C comes 100 ms in, so the fake Read stops at the interrupt
// during the first wait. That wait is for read version, the first frame info sends.
TEST_F(Commands, CtrlCDuringACommandIsExitCodeOne) {
  host.latency_ms = 500;
  host.interrupt_at_ms = host.now_ms + 100;
  const CtlRun run = Run({"--json", "info"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.Last()["message"], "interrupted while waiting for the answer to read version");
}

// Output lost on its way (a full disk, a closed file) is no success: the
// script would take the missing lines for a run that printed nothing.
TEST_F(Commands, OutputThatCannotBeWrittenIsNoSuccess) {
  // A badbit stream makes every write to stdout fail. Both a one-shot command and a streaming CSV
  // read must then exit 1.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--json", "settings"},
                                                                {"read", "--csv", "--count", "3", "--interval", "10"}}) {
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    EXPECT_EQ(RunNp72ctl(args, host, out, err), 1) << ::testing::PrintToString(args);
  }
}

// `gone` makes every Read return -1, as a port whose device has vanished would.
TEST_F(Commands, ASensorPulledOutIsExitCodeOne) {
  host.gone = true;
  EXPECT_EQ(Run({"version"}).code, 1);
}

}  // namespace
}  // namespace np72::testing
