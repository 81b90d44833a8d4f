#include "protocol/frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace np72 {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Frames, ChecksumIsTheXorOfAllButTheLastByte) {
  Bytes poll{0x5D, 0x02, 0, 0, 0, 0, 0, 0};
  Seal(poll);
  EXPECT_EQ(poll.back(), 0x5F);
  EXPECT_TRUE(ChecksumPasses(poll));
  poll.back() = 0x5E;  // one bit off
  EXPECT_FALSE(ChecksumPasses(poll));
}

TEST(Frames, SixteenBitFieldsAreLittleEndianTwosComplement) {
  const Bytes bytes{0xF1, 0xFF, 0x0F, 0x00, 0x00, 0x80, 0x39, 0x30};
  EXPECT_EQ(ReadSigned16(bytes, 0), -15);
  EXPECT_EQ(ReadSigned16(bytes, 2), 15);
  EXPECT_EQ(ReadUnsigned16(bytes, 4), 0x8000);  // a CRC half is never negative
  EXPECT_EQ(ReadSigned16(bytes, 4), -32768);
  EXPECT_EQ(ReadSigned16(bytes, 6), 12345);
}

TEST(Frames, EncodingKeepsTheLow16Bits) {
  Bytes bytes(4, 0);
  WriteSigned16(bytes, 0, 2000);
  WriteSigned16(bytes, 2, 70000);  // 0x11170
  EXPECT_EQ(bytes, (Bytes{0xD0, 0x07, 0x70, 0x11}));
  WriteSigned16(bytes, 0, -1);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFF);
}

// The reader cuts a frame at the size that two bytes name, and the receive path
// shows a frame by its kind: over every pair of first bytes, a frame of either
// size has a kind exactly when those bytes name that size. No frame is cut
// that nothing shows, and no kind is shown of a frame cut at the other size.
TEST(Frames, TwoBytesNameTheOneSizeWhoseFramesHaveAKind) {
  int responses = 0;
  for (int byte0 = 0; byte0 < 256; ++byte0) {
    for (int byte1 = 0; byte1 < 256; ++byte1) {
      const std::size_t size = ResponseSize(static_cast<std::uint8_t>(byte0), static_cast<std::uint8_t>(byte1));
      responses += size != 0;
      for (const std::size_t frame_size : {kShortFrameSize, kLongFrameSize}) {
        Bytes frame(frame_size, 0);
        frame[0] = static_cast<std::uint8_t>(byte0);
        frame[1] = static_cast<std::uint8_t>(byte1);
        ASSERT_EQ(KindOf(frame) != ResponseKind::None, size == frame_size) << byte0 << " " << byte1;
      }
    }
  }
  EXPECT_EQ(responses, 9);  // the answers to the eight commands, and the identification
}

}  // namespace
}  // namespace np72
