// A close that the kernel would keep waiting ends at its patience. A TCP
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

#include <vector>

#include "linux/clocks.h"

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

TEST(CloseWithin, LeavesNoAlarmBehind) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  CloseWithin(pipe_ends[0], 100);
  close(pipe_ends[1]);
  // An alarm still armed would end this process now.
  usleep(300'000);
  SUCCEED();
}

}  // namespace
}  // namespace np72::linux_host
