// The tty for np72ctl against a pty: its set-up, its bounded waits, a
// hang-up, the lock it holds, and Ctrl+C ending a pending read.
#include "linux/tty_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "linux/clocks.h"
#include "linux/stop_signals.h"
#include "pseudo_terminal.h"

namespace np72::linux_host {
namespace {

using np72::sim::PseudoTerminal;

class TtyPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto terminal = PseudoTerminal::Open();
    ASSERT_TRUE(terminal);
    terminal_.emplace(std::move(*terminal));
    // A pty's number comes again: a lock a killed run of another user left on
    // it is not this user's to remove (/run/lock is sticky).
    if (geteuid() != 0 && std::filesystem::exists(LockPathOf(Slave()))) {
      GTEST_SKIP() << "a lock of another run is left on this pty";
    }
  }
  const std::string& Slave() const { return terminal_->SlavePath(); }
  void SensorSends(const std::vector<std::uint8_t>& bytes) {
    ASSERT_EQ(write(terminal_->Master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::optional<PseudoTerminal> terminal_;
  TtyPort port_;
};

TEST_F(TtyPortTest, OpensAt9600RawWithoutFlowControl) {
  ASSERT_EQ(port_.Open(Slave()).failure, PortOpenFailure::None);
  termios mode{};
  ASSERT_EQ(tcgetattr(terminal_->Master(), &mode), 0);  // the master reads the slave's mode
  EXPECT_EQ(cfgetispeed(&mode), B9600);
  EXPECT_EQ(cfgetospeed(&mode), B9600);
  EXPECT_EQ(mode.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(mode.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(mode.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(mode.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(mode.c_oflag & OPOST, 0u);
}

TEST_F(TtyPortTest, ReadsWhatArrivesAndWritesWhatItIsGiven) {
  ASSERT_EQ(port_.Open(Slave()).failure, PortOpenFailure::None);
  const std::vector<std::uint8_t> frame{0x5D, 0x06, 0, 0, 0, 0, 0, 0x5B};
  ASSERT_TRUE(port_.Write(frame, 1000));
  std::vector<std::uint8_t> taken(64);
  std::size_t got = 0;
  while (got < frame.size()) {
    const ssize_t count = read(terminal_->Master(), taken.data() + got, taken.size() - got);
    ASSERT_GT(count, 0);
    got += static_cast<std::size_t>(count);
  }
  taken.resize(got);
  EXPECT_EQ(taken, frame);

  SensorSends({0x93, 0x06, 0x11});
  std::vector<std::uint8_t> into(64);
  ASSERT_EQ(port_.Read(into, 1000), 3);
  EXPECT_EQ(into[2], 0x11);
}

TEST_F(TtyPortTest, BytesFromBeforeTheOpeningAreNotTakenForAnAnswer) {
  SensorSends({0x93, 0x06});
  usleep(20'000);
  ASSERT_EQ(port_.Open(Slave()).failure, PortOpenFailure::None);
  std::vector<std::uint8_t> into(64);
  EXPECT_EQ(port_.Read(into, 100), 0);
}

TEST_F(TtyPortTest, AReadWithNothingToReadEndsAtItsTimeOut) {
  ASSERT_EQ(port_.Open(Slave()).failure, PortOpenFailure::None);
  std::vector<std::uint8_t> into(64);
  const std::int64_t start = MonotonicNowMs();
  EXPECT_EQ(port_.Read(into, 150), 0);
  const std::int64_t waited = MonotonicNowMs() - start;
  EXPECT_GE(waited, 150);
  EXPECT_LT(waited, 1000);
}

TEST_F(TtyPortTest, AHangUpIsADeviceGone) {
  ASSERT_EQ(port_.Open(Slave()).failure, PortOpenFailure::None);
  terminal_->Disconnect();
  std::vector<std::uint8_t> into(64);
  EXPECT_EQ(port_.Read(into, 1000), -1);
}

TEST_F(TtyPortTest, AMissingPortIsNoSuchPort) {
  const PortOpenResult result = port_.Open("/dev/np72-no-such-port");
  EXPECT_EQ(result.failure, PortOpenFailure::NoSuchPort);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_FALSE(std::filesystem::exists(LockPathOf("/dev/np72-no-such-port")));
}

TEST_F(TtyPortTest, AFileIsNoSerialPort) {
  const std::string file = std::filesystem::temp_directory_path() / ("np72-not-a-tty-" + std::to_string(getpid()));
  { std::ofstream(file) << "x"; }
  EXPECT_EQ(port_.Open(file).failure, PortOpenFailure::Other);
  std::filesystem::remove(file);
  EXPECT_FALSE(std::filesystem::exists(LockPathOf(file)));
}

TEST_F(TtyPortTest, TheOpenPortIsLockedUntilClosed) {
  ASSERT_EQ(port_.Open(Slave()).failure, PortOpenFailure::None);
  EXPECT_TRUE(std::filesystem::exists(LockPathOf(Slave())));
  TtyPort second;
  const PortOpenResult held = second.Open(Slave());
  EXPECT_EQ(held.failure, PortOpenFailure::HeldByOther);
  EXPECT_EQ(held.holder, "np72_linux_host_tests, pid " + std::to_string(getpid()));
  port_.Close();
  EXPECT_FALSE(std::filesystem::exists(LockPathOf(Slave())));
  EXPECT_EQ(second.Open(Slave()).failure, PortOpenFailure::None);
}

// A sensor has more than one name (/dev/serial/by-id/..., a link of the
// station's own): the lock must hold for the device, whichever name took it.
// A pty is not in sysfs, so the tty here is /dev/ptmx, which the kernel names
// as it names a ttyACM.
TEST_F(TtyPortTest, ThePortIsHeldUnderEveryNameOfItsDevice) {
  const std::string device = "/dev/ptmx";
  const std::string link = ::testing::TempDir() + "np72-port-link-" + std::to_string(getpid());
  std::filesystem::remove(link);
  std::filesystem::create_symlink(device, link);
  for (const auto& [first, then] : {std::pair{link, device}, std::pair{device, link}}) {
    ASSERT_EQ(port_.Open(first).failure, PortOpenFailure::None) << first;
    TtyPort second;
    EXPECT_EQ(second.Open(then).failure, PortOpenFailure::HeldByOther) << first << " then " << then;
    second.Close();
    port_.Close();
  }
  std::filesystem::remove(link);
}

// The exclusive mark keeps out every program that takes no lock; only root
// passes it, so this runs as a user in dialout (tests/linux/as_dialout_user.sh).
TEST_F(TtyPortTest, AnotherOpeningOfTheHeldTtyIsRefusedUntilClosed) {
  if (geteuid() == 0) GTEST_SKIP() << "root passes the exclusive mark";
  ASSERT_EQ(port_.Open(Slave()).failure, PortOpenFailure::None);
  EXPECT_EQ(open(Slave().c_str(), O_RDWR | O_NOCTTY), -1);
  EXPECT_EQ(errno, EBUSY);
  port_.Close();
  // The pty stays open in the simulator's hands: the mark was taken off.
  const int fd = open(Slave().c_str(), O_RDWR | O_NOCTTY);
  EXPECT_GE(fd, 0);
  if (fd >= 0) close(fd);
}

// Runs in a child of its own: the stop handlers are the process's for good.
TEST_F(TtyPortTest, CtrlCEndsAPendingReadAtOnce) {
  EXPECT_EXIT(
      {
        InstallStopSignals();
        if (port_.Open(Slave()).failure != PortOpenFailure::None) _exit(2);
        std::thread interrupter([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          kill(getpid(), SIGINT);
        });
        std::vector<std::uint8_t> into(64);
        const std::int64_t start = MonotonicNowMs();
        const std::ptrdiff_t got = port_.Read(into, 5000);
        const std::int64_t waited = MonotonicNowMs() - start;
        interrupter.join();
        // And every later read ends at once.
        const bool again = port_.Read(into, 5000) == 0 && MonotonicNowMs() - start < 1000;
        port_.Close();  // _exit runs no destructor: the lock goes here
        _exit(got == 0 && StopRequested() && waited < 1000 && again ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace np72::linux_host
