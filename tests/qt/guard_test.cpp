// The "Kestrion" guard across real starts of the tool on a private X desktop:
// of simultaneous starts exactly one runs, whether or not a start has the
// login session's variable; another desktop has an instance of its own; a
// killed holder frees the guard.
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>
#include <vector>

#include "qt/instance_guard.h"

namespace {

const QString kAlreadyRunning = QStringLiteral("NP72 Viewer: Программа \"Kestrion\" уже работает!");

// The inode of a bound abstract socket, from the kernel's list of Unix sockets.
QString SocketInode(const QString& name) {
  QFile sockets("/proc/net/unix");
  if (!sockets.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : sockets.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() >= 8 && QString::fromUtf8(fields[7]) == '@' + name) return QString::fromLatin1(fields[6]);
  }
  return {};
}

bool HoldsSocket(qint64 pid, const QString& inode) {
  const QByteArray target = QStringLiteral("socket:[%1]").arg(inode).toLatin1();
  const QString dir = QStringLiteral("/proc/%1/fd").arg(pid);
  for (const QString& fd : QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)) {
    char link[64] = {};
    const QByteArray path = (dir + '/' + fd).toLatin1();
    if (readlink(path.constData(), link, sizeof link - 1) > 0 && target == link) return true;
  }
  return false;
}

// A private X server on a free display, ended with the object.
class Xvfb {
 public:
  Xvfb() {
    // The server picks the display and writes its number once it is ready.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    server_.waitForStarted();
    while (server_.state() == QProcess::Running && !server_.canReadLine()) server_.waitForReadyRead(100);
    number_ = QString::fromLatin1(server_.readLine()).trimmed();
  }
  ~Xvfb() {
    server_.terminate();
    server_.waitForFinished();
  }
  bool ready() const { return !number_.isEmpty(); }
  QString display() const { return ':' + number_; }
  // The guard's name for this desktop, as the tool must key it.
  QString guardName() const { return QStringLiteral("Kestrion.%1.:%2").arg(getuid()).arg(number_); }

 private:
  QProcess server_;
  QString number_;
};

}  // namespace

class GuardTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(runtime_.isValid());
    QVERIFY(desktop_.ready());
    QVERIFY(other_.ready());
  }
  void cleanup() {
    for (auto& process : processes_) {
      process->kill();
      process->waitForFinished();
    }
    processes_.clear();
    QTRY_VERIFY(SocketInode(desktop_.guardName()).isEmpty());
  }

  void theDesktopIsTheDisplayWithoutItsScreen_data() {
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("desktop");
    QTest::newRow("local display") << "" << ":0" << ":0";
    QTest::newRow("its first screen") << "" << ":0.0" << ":0";
    QTest::newRow("another screen") << "" << ":1.2" << ":1";
    QTest::newRow("the unix host is the local one") << "" << "unix:0.0" << ":0";
    QTest::newRow("a remote display is its own") << "" << "localhost:10.0" << "localhost:10";
    QTest::newRow("a Wayland session's X clients") << "wayland-0" << ":0" << "wayland-0";
    QTest::newRow("Wayland only") << "wayland-1" << "" << "wayland-1";
    QTest::newRow("no display") << "" << "" << "";
  }
  void theDesktopIsTheDisplayWithoutItsScreen() {
    QFETCH(QString, wayland);
    QFETCH(QString, x);
    QFETCH(QString, desktop);
    QCOMPARE(QString::fromStdString(np72::qt::DesktopOf(wayland.toStdString(), x.toStdString())), desktop);
  }

  void ofTwentySimultaneousStartsInOneSessionExactlyOneRuns() {
    // As a launcher and a terminal start it: with and without the login
    // session's variable, the display with and without its screen.
    for (int i = 0; i < 20; ++i) {
      Start(i % 4 < 2 ? desktop_.display() : desktop_.display() + ".0", i % 2 == 0 ? "c2" : "");
    }
    // Each start either shows the already-running box or holds the guard.
    const auto holders = [&] {
      std::vector<QProcess*> found;
      const QString inode = SocketInode(desktop_.guardName());
      for (auto& process : processes_) {
        if (!inode.isEmpty() && HoldsSocket(process->processId(), inode)) found.push_back(process.get());
      }
      return found;
    };
    QTRY_VERIFY_WITH_TIMEOUT(Refused() + static_cast<int>(holders().size()) >= 20, 60000);
    QCOMPARE(Refused(), 19);
    QCOMPARE(holders().size(), std::size_t{1});
    QCOMPARE(holders().front()->state(), QProcess::Running);
    QVERIFY(!Output(*holders().front()).contains(kAlreadyRunning));
  }

  void anotherDesktopHasItsOwnInstance() {
    QProcess& here = Start(desktop_.display(), "c2");
    QProcess& there = Start(other_.display(), "c2");
    QTRY_VERIFY_WITH_TIMEOUT(Holds(here, desktop_) && Holds(there, other_), 20000);
    QVERIFY(!Output(here).contains(kAlreadyRunning));
    QVERIFY(!Output(there).contains(kAlreadyRunning));
  }

  void aKilledHolderLetsTheNextStartRun() {
    QProcess& first = Start(desktop_.display(), "");
    QTRY_VERIFY_WITH_TIMEOUT(Holds(first, desktop_), 20000);
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished());
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);

    QProcess& next = Start(desktop_.display(), "c2");
    QTRY_VERIFY_WITH_TIMEOUT(Holds(next, desktop_), 20000);
    QVERIFY(!Output(next).contains(kAlreadyRunning));
    // And it is the one instance again: a further start is refused.
    QProcess& third = Start(desktop_.display(), "");
    QTRY_VERIFY_WITH_TIMEOUT(Output(third).contains(kAlreadyRunning), 20000);
  }

 private:
  // A start of the tool on a display; an empty session leaves XDG_SESSION_ID out.
  QProcess& Start(const QString& display, const QString& session) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", display);
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("XDG_RUNTIME_DIR", runtime_.path());
    if (session.isEmpty()) {
      environment.remove("XDG_SESSION_ID");
    } else {
      environment.insert("XDG_SESSION_ID", session);
    }
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(QStringLiteral(NP72_BINARY), {});
    processes_.push_back(std::move(process));
    return *processes_.back();
  }

  static bool Holds(QProcess& process, const Xvfb& desktop) {
    const QString inode = SocketInode(desktop.guardName());
    return !inode.isEmpty() && HoldsSocket(process.processId(), inode);
  }

  QString Output(QProcess& process) {
    outputs_[&process] += QString::fromUtf8(process.readAllStandardError());
    return outputs_[&process];
  }

  int Refused() {
    int refused = 0;
    for (auto& process : processes_) refused += Output(*process).contains(kAlreadyRunning);
    return refused;
  }

  QTemporaryDir runtime_;
  Xvfb desktop_;
  Xvfb other_;
  std::vector<std::unique_ptr<QProcess>> processes_;
  std::map<QProcess*, QString> outputs_;
};

QTEST_GUILESS_MAIN(GuardTest)
#include "guard_test.moc"
