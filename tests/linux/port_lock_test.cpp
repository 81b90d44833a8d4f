// The port's lock as the window's serial port library reads and takes it.
#include "linux/port_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace np72::linux_host {
namespace {

// A port name of the test's own, so that its lock meets no other.
std::string TestPort(const std::string& tag) {
  // The pid keeps concurrent runs of the test binary apart, and the tag keeps tests within one run
  // apart.
  return "/dev/np72-lock-test-" + tag + "-" + std::to_string(getpid());
}

std::string Lines(const std::string& path, int count) {
  std::ifstream file(path);
  std::string text, line;
  // Each line is re-terminated with "\n". A missing file, or one with fewer lines, gives shorter
  // or empty text.
  for (int i = 0; i < count && std::getline(file, line); ++i) text += line + "\n";
  return text;
}

void WriteLock(const std::string& path, const std::string& contents) {
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // Take reads it. Empty contents still create the file.
  std::ofstream(path) << contents;
}

// A process that has ended: its pid names no one (until reused).
pid_t EndedPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  // Reaping the child means its pid names no live or zombie process.
  waitpid(child, nullptr, 0);
  return child;
}

class PortLockTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Removing the lock and killing and reaping the sleeper here also runs when an assertion ends
    // the test early.
    if (!path_.empty()) std::filesystem::remove(path_);
    if (sleeper_ > 0) {
      kill(sleeper_, SIGKILL);
      waitpid(sleeper_, nullptr, 0);
    }
  }
  std::string Port(const std::string& tag) {
    const std::string port = TestPort(tag);
    path_ = LockPathOf(port);
    return port;
  }
  pid_t Sleeper() {
    sleeper_ = fork();
    if (sleeper_ == 0) {
      execlp("sleep", "sleep", "30", nullptr);
      // Runs only if exec fails, and leaves without running the parent's exit handlers.
      _exit(127);
    }
    // Its /proc entry names it once exec is done.
    for (int i = 0;
         i < 200 && std::filesystem::read_symlink("/proc/" + std::to_string(sleeper_) + "/exe").filename() != "sleep";
         ++i) {
      // Polls for up to 200 × 5 ms, about one second.
      usleep(5000);
    }
    return sleeper_;
  }
  std::string path_;
  pid_t sleeper_ = -1;
};

TEST(LockPath, IsTheSerialLibrarysName) {
  // After /dev/, slashes become underscores; a path outside /dev keeps its leading slash as an
  // underscore.
  EXPECT_EQ(LockPathOf("/dev/ttyACM0"), "/var/lock/LCK..ttyACM0");
  EXPECT_EQ(LockPathOf("/dev/pts/7"), "/var/lock/LCK..pts_7");
  EXPECT_EQ(LockPathOf("/tmp/sim/port"), "/var/lock/LCK.._tmp_sim_port");
}

TEST_F(PortLockTest, TakenLockNamesThisProcessAndGoesWithRelease) {
  const std::string port = Port("own");
  {
    PortLock lock;
    ASSERT_TRUE(lock.Take(port).taken);
    EXPECT_EQ(Lines(path_, 2), std::to_string(getpid()) + "\nnp72_linux_host_tests\n");
  }
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(PortLockTest, SecondTakerHearsWhoHoldsIt) {
  const std::string port = Port("twice");
  PortLock first;
  ASSERT_TRUE(first.Take(port).taken);
  PortLock second;
  const PortLock::Taken taken = second.Take(port);
  EXPECT_FALSE(taken.taken);
  EXPECT_EQ(taken.holder, "np72_linux_host_tests, pid " + std::to_string(getpid()));
  EXPECT_TRUE(std::filesystem::exists(path_));  // the holder's lock stays
}

struct StaleCase {
  const char* name;
  bool live;            // the pid in the lock is a running `sleep`
  const char* program;  // the lock's second line
  bool taken;
};

void PrintTo(const StaleCase& c, std::ostream* out) {
  *out << c.name;
}

class LockLeftBehind : public PortLockTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(LockLeftBehind, IsTakenOverOnlyWhenItsHolderIsGone) {
  const StaleCase& c = GetParam();
  const std::string port = Port(c.name);
  const pid_t pid = c.live ? Sleeper() : EndedPid();
  // The lock holds the pid on its first line and a program name on its second.
  WriteLock(path_, std::to_string(pid) + "\n" + c.program + "\nhost\n\n\n");
  PortLock lock;
  const PortLock::Taken taken = lock.Take(port);
  EXPECT_EQ(taken.taken, c.taken);
  if (c.taken) {
    EXPECT_EQ(Lines(path_, 1), std::to_string(getpid()) + "\n");
  } else {
    EXPECT_EQ(taken.holder, "sleep, pid " + std::to_string(pid));
  }
}

// The "reused" case has a live pid whose running program differs from the name in the lock, so the
// lock is taken over. In the "live" case the names match, so it is refused.
INSTANTIATE_TEST_SUITE_P(Holders, LockLeftBehind,
                         ::testing::Values(StaleCase{"dead", false, "np72", true},
                                           StaleCase{"reused", true, "np72", true},
                                           StaleCase{"live", true, "/usr/bin/sleep", false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PortLockTest, AFreshLockWithoutANameIsHeld) {
  const std::string port = Port("unnamed");
  WriteLock(path_, "");
  PortLock lock;
  const PortLock::Taken taken = lock.Take(port);
  EXPECT_FALSE(taken.taken);
  // An empty lock counts as held, and the holder text names the lock's path.
  EXPECT_NE(taken.holder.find(path_), std::string::npos);
}

}  // namespace
}  // namespace np72::linux_host
