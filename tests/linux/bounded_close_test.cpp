// A close that the kernel would keep waiting ends at its patience, and the
// limit on the kernel's waits that it runs under goes with it. A TCP
// socket that lingers over bytes its peer does not read waits in close the
// way a USB serial driver does over bytes a stalled sensor does not take, and
// a signal ends both waits.
#include "linux/bounded_close.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "linux/clocks.h"
#include "linux/wait_limit.h"

namespace np72::linux_host {
namespace {

constexpr int kLingerSeconds = 30;

// A connected socket whose way out is full and whose close lingers.
int StalledLingeringSocket(int& listener, int& peer) {
  listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return -1;
  }
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) return -1;
  peer = accept(listener, nullptr, nullptr);  // and never reads
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  const std::vector<char> chunk(65536, 'x');
  while (write(fd, chunk.data(), chunk.size()) > 0) {
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const linger lingering{1, kLingerSeconds};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &lingering, sizeof lingering);
  return fd;
}

TEST(CloseWithin, EndsAWaitingCloseAtItsPatience) {
  int listener = -1, peer = -1;
  const int fd = StalledLingeringSocket(listener, peer);
  ASSERT_GE(fd, 0);
  const std::int64_t start = MonotonicNowMs();
  CloseWithin(fd, 200);
  const std::int64_t waited = MonotonicNowMs() - start;
  EXPECT_GE(waited, 150);
  EXPECT_LT(waited, 2000);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);  // closed all the same
  close(peer);
  close(listener);
}

// A pipe nobody writes to yet: a read of it blocks.
class QuietPipe {
 public:
  QuietPipe() { EXPECT_EQ(pipe(ends_), 0); }
  ~QuietPipe() {
    close(ends_[0]);
    close(ends_[1]);
  }
  int ReadEnd() const { return ends_[0]; }
  // A byte comes `after_ms` from now, from another thread.
  std::thread ByteAfter(int after_ms) {
    return std::thread([this, after_ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
      const char byte = 1;
      // A lost byte only makes the test's wait run out, which it reports.
      [[maybe_unused]] const ssize_t written = write(ends_[1], &byte, 1);
    });
  }

 private:
  int ends_[2] = {-1, -1};
};

// The window's port close runs under the same limit, around the serial
// library's own close.
TEST(WaitLimit, EndsABlockedCallWithinTheLimit) {
  QuietPipe quiet;
  // Should the wait not end, the byte ends it, and the time shows it.
  std::thread rescue = quiet.ByteAfter(2000);
  const std::int64_t start = MonotonicNowMs();
  ssize_t got = 0;
  int error = 0;
  {
    const WaitLimit limit(200);
    char byte = 0;
    got = read(quiet.ReadEnd(), &byte, 1);
    error = errno;
  }
  const std::int64_t waited = MonotonicNowMs() - start;
  rescue.join();
  EXPECT_EQ(got, -1);
  EXPECT_EQ(error, EINTR);
  EXPECT_GE(waited, 150);
  EXPECT_LT(waited, 1000);
}

TEST(WaitLimit, AfterItCallsWaitAsBefore) {
  { const WaitLimit limit(50); }
  CloseWithin(-1, 50);
  QuietPipe quiet;
  std::thread sender = quiet.ByteAfter(400);
  char byte = 0;
  const ssize_t got = read(quiet.ReadEnd(), &byte, 1);
  sender.join();
  EXPECT_EQ(got, 1);
}

}  // namespace
}  // namespace np72::linux_host
