// What the port's monitor holds for the window thread, and the notification
// that tells it: every byte that comes is reported and read once, in order.
#include "win32/held_bytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace np72::win32 {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Frame(std::uint8_t first) {
  Bytes frame(8);
  std::iota(frame.begin(), frame.end(), first);
  return frame;
}

Bytes TakeAll(HeldBytes& held, std::size_t size) {
  Bytes bytes(size);
  bytes.resize(held.Take(bytes.data(), size));
  return bytes;
}

TEST(HeldBytesTest, AnAnswerHandedOverWhileTheWindowThreadReadsIsReportedToo) {
  HeldBytes held;
  EXPECT_TRUE(held.HandOver(Frame(1)));
  ASSERT_EQ(held.TakeNotice(), 8u);
  // The window thread handles that report; the next answer comes meanwhile.
  EXPECT_TRUE(held.HandOver(Frame(20))) << "no notification for the answer that came during the read";
  EXPECT_EQ(TakeAll(held, 8), Frame(1));
  ASSERT_EQ(held.TakeNotice(), 8u);
  EXPECT_EQ(TakeAll(held, 8), Frame(20));
}

TEST(HeldBytesTest, OneNotificationAtATimeReportsAllHeldAndOnlyWhenBytesCame) {
  HeldBytes held;
  const Bytes frame = Frame(1);
  EXPECT_TRUE(held.HandOver(std::span(frame).first(3)));
  EXPECT_FALSE(held.HandOver(std::span(frame).subspan(3)));  // the first notification is still on its way
  EXPECT_EQ(held.TakeNotice(), 8u);
  EXPECT_EQ(held.TakeNotice(), 0u) << "no notification on its way";
  EXPECT_EQ(TakeAll(held, 4), Bytes(frame.begin(), frame.begin() + 4));
  // The rest is reported again only with more bytes, and counted with them.
  EXPECT_TRUE(held.HandOver(Frame(30)));
  EXPECT_EQ(held.TakeNotice(), 12u);
  // Bytes read before their notification is taken leave nothing to report.
  EXPECT_EQ(TakeAll(held, 64).size(), 12u);
  EXPECT_TRUE(held.HandOver(Frame(40)));
  EXPECT_EQ(TakeAll(held, 64), Frame(40));
  EXPECT_EQ(held.TakeNotice(), 0u);
}

TEST(HeldBytesTest, FullAtTheLimitUntilSomeAreTaken) {
  HeldBytes held;
  held.HandOver(Bytes(HeldBytes::kLimit - 1, 0x5D));
  EXPECT_FALSE(held.Full());
  held.HandOver(Frame(1));
  EXPECT_TRUE(held.Full());
  TakeAll(held, 8);
  EXPECT_FALSE(held.Full());
}

// The monitor hands over pieces of every size, splitting frames anywhere,
// while the window thread takes notifications and reads no more than each
// reports, in pieces of its own, as the form does.
TEST(HeldBytesTest, BetweenTwoThreadsEveryByteIsReportedAndReadOnceInOrder) {
  constexpr std::size_t kTotal = 200000;
  Bytes sent(kTotal);
  std::mt19937 draw(72);
  for (std::uint8_t& byte : sent) byte = static_cast<std::uint8_t>(draw());
  HeldBytes held;
  std::atomic<int> notices{0};
  std::atomic<bool> done{false};
  std::thread monitor([&] {
    std::mt19937 sizes(5740);
    // Held bytes that nobody reads would keep it waiting: it gives up then.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (std::size_t at = 0; at < kTotal && std::chrono::steady_clock::now() < give_up;) {
      if (held.Full()) {
        std::this_thread::yield();
        continue;
      }
      const std::size_t piece = std::min<std::size_t>(1 + sizes() % 40, kTotal - at);
      if (held.HandOver(std::span(sent).subspan(at, piece))) ++notices;
      at += piece;
    }
    done = true;
  });
  Bytes received;
  std::mt19937 reads(483);
  for (;;) {
    if (notices == 0) {
      if (done && notices == 0) break;
      std::this_thread::yield();
      continue;
    }
    --notices;
    for (std::size_t left = held.TakeNotice(); left > 0;) {
      std::uint8_t chunk[64];
      const std::size_t taken = held.Take(chunk, std::min<std::size_t>(left, 1 + reads() % 64));
      if (taken == 0) {
        ADD_FAILURE() << "fewer bytes held than reported";
        break;
      }
      received.insert(received.end(), chunk, chunk + taken);
      left -= taken;
    }
  }
  monitor.join();
  ASSERT_EQ(received.size(), kTotal) << "bytes left held without a report";
  EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace np72::win32
