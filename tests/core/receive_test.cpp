// Frames taken off the port: checks, dumps and the views they reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "form_fixture.h"
#include "response_stream.h"

namespace np72::testing {
namespace {

Bytes Sealed(Bytes frame) {
  Seal(frame);
  return frame;
}

Bytes CurrentData(std::int16_t voltage, std::int16_t pressure, std::uint8_t flags) {
  Bytes frame{0x5D, 0x02, 0, 0, 0, 0, flags, 0};
  WriteSigned16(frame, 2, voltage);
  WriteSigned16(frame, 4, pressure);
  return Sealed(frame);
}

Bytes Settings(std::uint8_t code, std::int16_t pressure_setting) {
  Bytes frame(18, 0);
  frame[0] = 0x5D;
  frame[1] = code;
  WriteSigned16(frame, 2, 4567);
  WriteSigned16(frame, 4, -25);
  WriteSigned16(frame, 6, pressure_setting);
  WriteSigned16(frame, 10, 100);
  WriteSigned16(frame, 12, 2000);
  return Sealed(frame);
}

Bytes Version() {
  return Sealed({0x5D, 7, 0x01, 0x00, 0x00, 0x80, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class ReceiveTest : public FormTest {
 protected:
  void SetUp() override { Connect(); }
  const std::string& Text(Control control) { return fakes.window.texts[control]; }
  // Every shown voltage reading, oldest first.
  std::vector<std::string> voltages() {
    std::vector<std::string> shown;
    for (const std::string& call : fakes.window.calls) {
      if (call.starts_with("SetText Edit13 ")) shown.push_back(call.substr(15));
    }
    return shown;
  }
};

TEST_F(ReceiveTest, CurrentDataFrame) {
  fakes.serial.Arrive({0x5D, 0x02, 0x7B, 0x00, 0x2D, 0x01, 0x02, 0x0A});
  EXPECT_EQ(Text(Control::Label11), "8");
  EXPECT_EQ(Text(Control::Label6), " 93 2 123 0 45 1 2 10 ");
  EXPECT_EQ(Text(Control::Edit13), "12 мв");
  EXPECT_EQ(Text(Control::Edit2), "3,01");
  EXPECT_EQ(Text(Control::FlagPorog1), "Превышение порога 1");
  EXPECT_TRUE(fakes.serial.pending.empty());
}

TEST_F(ReceiveTest, ABadShortFrameChangesOnlyTheCount) {
  fakes.serial.Arrive({0x5D, 0x02, 0x7B, 0x00, 0x2D, 0x01, 0x02, 0x0B});
  EXPECT_EQ(fakes.window.calls, (std::vector<std::string>{"SetText Label11 8"}));
}

TEST_F(ReceiveTest, IdentFrame) {
  fakes.serial.Arrive({0x4D, 0x4D, 0, 0, 0, 0, 0x2A, 0x2A});
  EXPECT_EQ(Text(Control::Label1), "ID: 42");
  EXPECT_EQ(Text(Control::Label8), "1");
  EXPECT_EQ(fakes.window.log, (std::vector<std::string>{"id"}));
  EXPECT_EQ(form.Session().IdentCount, 1);
}

// 5D 06 begins a settings answer: its 8 bytes wait for the other ten, and the
// answers that follow are shown once the 18 bytes are judged.
// Eight bytes that begin a settings answer wait for its end; when that fails,
// the 18 bytes are dropped whole, answers that they cover with them.
TEST_F(ReceiveTest, EightBytesThatBeginASettingsAnswerWaitForItsEnd) {
  fakes.serial.Arrive({0x5D, 0x06, 0, 0, 0, 0, 0, 0x5B});
  EXPECT_EQ(fakes.window.calls, (std::vector<std::string>{"SetText Label11 8"}));
  fakes.serial.Arrive(CurrentData(10, 0, 0));
  fakes.serial.Arrive(CurrentData(20, 0, 0));
  EXPECT_EQ(Text(Control::Label12), " 93 6 0 0 0 0 0 91 93 2 10 0 0 0 0 85 93 2 ");
  // Found by searching, it waits for the frame behind it.
  fakes.serial.Arrive(CurrentData(30, 0, 0));
  EXPECT_TRUE(voltages().empty());
  fakes.serial.Arrive(CurrentData(40, 0, 0));
  EXPECT_EQ(voltages(), (std::vector<std::string>{"3 мв", "4 мв"}));
}

TEST_F(ReceiveTest, LongFramesAreDumpedGoodOrBad) {
  Bytes bad = Settings(6, 2000);
  bad[17] ^= 1;
  fakes.serial.Arrive(bad);
  EXPECT_EQ(fakes.window.calls, (std::vector<std::string>{
                                    "SetText Label11 18",
                                    "SetText Label12  93 6 215 17 231 255 208 7 0 0 100 0 208 7 0 0 0 224 ",
                                }));
  fakes.serial.Arrive(Version());
  EXPECT_EQ(Text(Control::Label12), " 93 7 1 0 0 128 1 0 5 0 0 0 0 0 0 0 0 223 ");
  EXPECT_EQ(Text(Control::Panel3), "Версия ПО: 1.5    CRC32: 0x80000001");
}

// 18 bytes whose first two name no 18-byte response are no long frame, however
// they arrive: nothing is dumped and nothing shown.
TEST_F(ReceiveTest, EighteenBytesThatBeginNoLongFrame) {
  for (const auto& [byte0, byte1] : {std::pair{0x5D, 0}, {0x5D, 2}, {0x5D, 9}, {0x4D, 0x4D}}) {
    fakes.window.calls.clear();
    form.ComPort1AfterOpen();  // a fresh start for each
    fakes.window.calls.clear();
    Bytes frame = Version();
    frame[0] = static_cast<std::uint8_t>(byte0);
    frame[1] = static_cast<std::uint8_t>(byte1);
    fakes.serial.Arrive(Sealed(frame));
    EXPECT_EQ(fakes.window.calls, (std::vector<std::string>{"SetText Label11 18"})) << byte0 << " " << byte1;
  }
}

TEST_F(ReceiveTest, SettingsOfEveryCode) {
  for (std::uint8_t code : {1, 3, 4, 5, 6}) {
    fakes.window.Field(Control::MaskEdit4).Clear();
    fakes.serial.Arrive(Settings(code, 1999));
    EXPECT_EQ(Text(Control::Edit12), "456") << int{code};
    EXPECT_EQ(Text(Control::Edit11), "-2") << int{code};
    EXPECT_EQ(fakes.window.MaskText(Control::MaskEdit4), "1999") << int{code};
  }
}

TEST_F(ReceiveTest, VersionFrame) {
  fakes.serial.Arrive(Version());
  EXPECT_EQ(Text(Control::Panel3), "Версия ПО: 1.5    CRC32: 0x80000001");
}

TEST_F(ReceiveTest, ShortZeroAdjustFrame) {
  fakes.serial.Arrive(Sealed({0x5D, 0x08, 0xF1, 0xFF, 0x0F, 0x00, 0, 0}));
  EXPECT_EQ(Text(Control::Edit12), "-1");
  EXPECT_EQ(Text(Control::Edit11), "1");
  EXPECT_EQ(fakes.window.log, (std::vector<std::string>{"короткий подстр.0"}));
}

TEST_F(ReceiveTest, AFrameInPiecesIsReadWhenWhole) {
  const Bytes frame = CurrentData(1234, 500, 0);
  fakes.serial.Arrive(Bytes(frame.begin(), frame.begin() + 5));
  EXPECT_EQ(Text(Control::Label11), "5");
  EXPECT_TRUE(voltages().empty());
  fakes.serial.Arrive(Bytes(frame.begin() + 5, frame.end()));
  EXPECT_EQ(Text(Control::Label11), "3");
  EXPECT_EQ(voltages(), (std::vector<std::string>{"123 мв"}));
}

TEST_F(ReceiveTest, AFrameByteByByte) {
  for (std::uint8_t byte : Settings(6, 777)) fakes.serial.Arrive({byte});
  EXPECT_EQ(fakes.window.MaskText(Control::MaskEdit4), "777 ");
}

TEST_F(ReceiveTest, FramesThatArriveTogether) {
  fakes.serial.Arrive(Join({CurrentData(10, 0, 0), CurrentData(20, 0, 0)}));
  EXPECT_EQ(Text(Control::Label11), "16");
  EXPECT_EQ(voltages(), (std::vector<std::string>{"1 мв", "2 мв"}));

  fakes.window.calls.clear();
  fakes.serial.Arrive(Join({Settings(6, 42), CurrentData(30, 0, 0), Version()}));
  EXPECT_EQ(fakes.window.MaskText(Control::MaskEdit4), "42  ");
  EXPECT_EQ(voltages(), (std::vector<std::string>{"3 мв"}));
  EXPECT_EQ(Text(Control::Panel3), "Версия ПО: 1.5    CRC32: 0x80000001");
}

class FramesAfterGarbage : public ReceiveTest, public ::testing::WithParamInterface<Bytes> {};

TEST_P(FramesAfterGarbage, AreShown) {
  fakes.serial.Arrive(GetParam());
  fakes.serial.Arrive(CurrentData(20, 0, 0));
  fakes.serial.Arrive(CurrentData(30, 0, 0));
  EXPECT_EQ(voltages(), (std::vector<std::string>{"1 мв", "2 мв", "3 мв"}));
}

// Garbage costs the step: a frame found by searching after it could be a
// look-alike inside a damaged answer, so it is believed only once the frame
// right behind it passes too. One that is followed by no frame is not shown.
TEST_F(ReceiveTest, AFrameFoundAfterGarbageShowsOnceTheFrameBehindItPasses) {
  fakes.serial.Arrive(Join({{0x00}, CurrentData(10, 0, 0)}));
  EXPECT_TRUE(voltages().empty());
  fakes.serial.Arrive(CurrentData(20, 0, 0));
  EXPECT_EQ(voltages(), (std::vector<std::string>{"1 мв", "2 мв"}));

  form.ComPort1AfterOpen();
  fakes.window.calls.clear();
  fakes.serial.Arrive(Join({{0x00}, CurrentData(30, 0, 0), {0x07}, CurrentData(40, 0, 0), CurrentData(50, 0, 0)}));
  EXPECT_EQ(voltages(), (std::vector<std::string>{"4 мв", "5 мв"}));
}

INSTANTIATE_TEST_SUITE_P(
    ReceiveTest, FramesAfterGarbage,
    ::testing::Values(Join({{0x00}, CurrentData(10, 0, 0)}), Join({{0x5D, 0x5D, 0x4D, 0x13}, CurrentData(10, 0, 0)}),
                      // the start of a long frame that never came, dropped whole once 18 bytes are there
                      Join({{0x5D, 0x01, 0x33}, Bytes(15, 0), CurrentData(10, 0, 0)})));

// An answer shifted by one added byte keeps its header and code; one time in
// 256 its checksum still passes. The bytes behind it give it away: they begin
// no frame, so it is dropped, as is an answer followed by garbage.
TEST_F(ReceiveTest, AnAnswerWhoseBytesBehindBeginNoFrameIsNotBelieved) {
  const Bytes sent = CurrentData(1234, 500, 0);
  Bytes shifted;
  for (int added = 0; added < 256 && shifted.empty(); ++added) {
    Bytes candidate = sent;
    candidate.insert(candidate.begin() + 3, static_cast<std::uint8_t>(added));
    if (ChecksumPasses(std::span(candidate).first(kShortFrameSize))) shifted = candidate;
  }
  ASSERT_FALSE(shifted.empty());
  for (const Bytes& first : {shifted, Join({CurrentData(10, 0, 0), {0xFF, 0x5D}})}) {
    form.ComPort1AfterOpen();
    fakes.window.calls.clear();
    fakes.serial.Arrive(first);
    fakes.serial.Arrive(CurrentData(20, 0, 0));
    fakes.serial.Arrive(CurrentData(30, 0, 0));
    EXPECT_EQ(voltages(), (std::vector<std::string>{"2 мв", "3 мв"}));
  }
}

TEST_F(ReceiveTest, ABadChecksumThenAGoodFrame) {
  Bytes bad = CurrentData(10, 0, 0);
  bad[7] ^= 0x40;
  fakes.serial.Arrive(Join({bad, CurrentData(20, 0, 0)}));
  EXPECT_EQ(voltages(), (std::vector<std::string>{"2 мв"}));
}

TEST_F(ReceiveTest, AStrayByteDoesNotDeafenTheReceiver) {
  fakes.serial.Arrive({0x07});
  fakes.serial.Arrive(CurrentData(10, 0, 0));
  fakes.serial.Arrive(CurrentData(20, 0, 0));
  EXPECT_EQ(voltages(), (std::vector<std::string>{"1 мв", "2 мв"}));
}

// The settings answer 605, 0, 136, 2000 in two deliveries: at every cut it is
// shown whole, and the current-data look-alike at its bytes 6 to 13 is not.
TEST_F(ReceiveTest, ASettingsAnswerWithFrameLikeValuesInTwoPieces) {
  const Bytes settings = LookAlikeSettings();
  for (std::size_t cut = 1; cut < settings.size(); ++cut) {
    form.ComPort1AfterOpen();
    fakes.window.calls.clear();
    fakes.serial.Arrive(Bytes(settings.begin(), settings.begin() + static_cast<std::ptrdiff_t>(cut)));
    fakes.serial.Arrive(Bytes(settings.begin() + static_cast<std::ptrdiff_t>(cut), settings.end()));
    EXPECT_EQ(fakes.window.MaskText(Control::MaskEdit4), "605 ") << cut;
    EXPECT_EQ(fakes.window.MaskText(Control::MaskEdit2), "136 ") << cut;
    EXPECT_TRUE(voltages().empty()) << cut;
    EXPECT_EQ(std::count_if(fakes.window.calls.begin(), fakes.window.calls.end(),
                            [](const std::string& call) { return call.starts_with("SetText Label6 "); }),
              0)
        << cut;
  }
}

TEST_F(ReceiveTest, ANewConnectionKeepsNoPieceOfTheLastOnesFrame) {
  const Bytes frame = CurrentData(1234, 500, 0);
  fakes.serial.Arrive(Bytes(frame.begin(), frame.begin() + 4));
  Remove();
  PlugIn();
  fakes.serial.Arrive(Join({Bytes(frame.begin() + 4, frame.end()), CurrentData(50, 0, 0), CurrentData(60, 0, 0)}));
  EXPECT_EQ(voltages(), (std::vector<std::string>{"5 мв", "6 мв"}));
}

TEST_F(ReceiveTest, ALargeBurstIsReadInBoundedPieces) {
  Bytes burst;
  for (int i = 0; i < 100; ++i) {
    const Bytes frame = CurrentData(static_cast<std::int16_t>(i * 10), 0, 0);
    burst.insert(burst.end(), frame.begin(), frame.end());
  }
  fakes.serial.Arrive(burst);
  EXPECT_EQ(Text(Control::Label11), "800");
  ASSERT_EQ(voltages().size(), 100u);
  EXPECT_EQ(voltages().back(), "99 мв");
  EXPECT_TRUE(fakes.serial.pending.empty());
}

}  // namespace
}  // namespace np72::testing
