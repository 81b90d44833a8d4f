// np72ctl's tty and the window's QSerialPort on one port: whichever has it,
// the other is refused, and np72ctl names the holder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSerialPort>
#include <filesystem>

#include "linux/tty_port.h"
#include "pseudo_terminal.h"

namespace np72::linux_host {
namespace {

class PortSharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto terminal = sim::PseudoTerminal::Open();
    ASSERT_TRUE(terminal);
    terminal_.emplace(std::move(*terminal));
    // A pty's number comes again: a lock a killed run of another user left on
    // it is not this user's to remove (/run/lock is sticky).
    if (geteuid() != 0 && std::filesystem::exists(LockPathOf(terminal_->SlavePath()))) {
      GTEST_SKIP() << "a lock of another run is left on this pty";
    }
    window_.setPortName(QString::fromStdString(terminal_->SlavePath()));
  }
  std::optional<sim::PseudoTerminal> terminal_;
  QSerialPort window_;
  TtyPort ctl_;
};

TEST_F(PortSharingTest, APortTheWindowHoldsIsHeldByItForNp72ctl) {
  ASSERT_TRUE(window_.open(QIODevice::ReadWrite)) << window_.errorString().toStdString();
  const PortOpenResult result = ctl_.Open(terminal_->SlavePath());
  EXPECT_EQ(result.failure, PortOpenFailure::HeldByOther);
  EXPECT_EQ(result.holder, "np72_port_sharing_test, pid " + std::to_string(getpid()));
  window_.close();
  EXPECT_EQ(ctl_.Open(terminal_->SlavePath()).failure, PortOpenFailure::None);
}

TEST_F(PortSharingTest, APortNp72ctlHoldsIsRefusedToTheWindowUntilReleased) {
  ASSERT_EQ(ctl_.Open(terminal_->SlavePath()).failure, PortOpenFailure::None);
  EXPECT_FALSE(window_.open(QIODevice::ReadWrite));
  EXPECT_EQ(window_.error(), QSerialPort::PermissionError);
  ctl_.Close();
  EXPECT_TRUE(window_.open(QIODevice::ReadWrite)) << window_.errorString().toStdString();
}

}  // namespace
}  // namespace np72::linux_host

int main(int argc, char** argv) {
  // QSerialPort's notifiers want an application object.
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
