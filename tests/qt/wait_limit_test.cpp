// The limit on the kernel's wait that the port's close runs under: a call
// that would block ends within it, and once the limit is gone the thread's
// calls block as before. (The close of a tty whose driver holds frames is
// tried on the real cdc-acm driver by the virtual machine's test.)
#include "qt/wait_limit.h"

#include <unistd.h>

#include <QElapsedTimer>
#include <QtTest>
#include <cerrno>
#include <thread>

namespace {

// A pipe nobody writes to yet: a read of it blocks.
class QuietPipe {
 public:
  QuietPipe() { QVERIFY(pipe(ends_) == 0); }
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

}  // namespace

class WaitLimitTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void aBlockedCallEndsWithinTheLimit() {
    QuietPipe quiet;
    // Should the wait not end, the byte ends it, and the time shows it.
    std::thread rescue = quiet.ByteAfter(2000);
    QElapsedTimer clock;
    clock.start();
    ssize_t got = 0;
    int error = 0;
    {
      const np72::qt::WaitLimit limit(200);
      char byte = 0;
      got = read(quiet.ReadEnd(), &byte, 1);
      error = errno;
    }
    const qint64 waited = clock.elapsed();
    rescue.join();
    QCOMPARE(got, ssize_t{-1});
    QCOMPARE(error, EINTR);
    QCOMPARE_GE(waited, 150);
    QCOMPARE_LT(waited, 1000);
  }

  void afterTheLimitCallsWaitAsBefore() {
    { const np72::qt::WaitLimit limit(50); }
    QuietPipe quiet;
    std::thread sender = quiet.ByteAfter(400);
    char byte = 0;
    const ssize_t got = read(quiet.ReadEnd(), &byte, 1);
    sender.join();
    QCOMPARE(got, ssize_t{1});
  }
};

QTEST_GUILESS_MAIN(WaitLimitTest)
#include "wait_limit_test.moc"
