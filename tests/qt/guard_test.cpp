// The "Kestrion" guard across real starts of the tool on a private X desktop:
// of simultaneous starts exactly one runs, whether or not a start has the
// login session's variable; another desktop has an instance of its own; a
// killed holder frees the guard; a name that any account can take, as the
// abstract socket the guard once was, blocks nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <climits>
#include <csignal>
#include <map>
#include <memory>
#include <vector>

#include "qt/instance_guard.h"

namespace {

const QString kAlreadyRunning = QStringLiteral("NP72 Viewer: Программа \"Kestrion\" уже работает!");

// The processes holding a lock on the file, from the kernel's list of locks.
std::vector<qint64> LockHolders(const QString& path) {
  struct stat file {};
  if (stat(QFile::encodeName(path).constData(), &file) != 0) return {};
  QFile locks("/proc/locks");
  if (!locks.open(QIODevice::ReadOnly)) return {};
  std::vector<qint64> holders;
  // "1: FLOCK  ADVISORY  WRITE 1234 00:2f:5678 0 EOF"
  for (const QByteArray& line : locks.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[5].endsWith(':' + QByteArray::number(file.st_ino))) {
      holders.push_back(fields[4].toLongLong());
    }
  }
  return holders;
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
  QString number() const { return number_; }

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
    outputs_.clear();  // a later process may have the address of an ended one
    QTRY_VERIFY(LockHolders(GuardFile(desktop_)).empty());
  }

  void theDesktopIsTheDisplayWithoutItsScreen_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("desktop");
    QTest::newRow("local display") << "xcb" << "" << ":0" << ":0";
    QTest::newRow("its first screen") << "xcb" << "" << ":0.0" << ":0";
    QTest::newRow("another screen") << "xcb" << "" << ":1.2" << ":1";
    QTest::newRow("the unix host is the local one") << "xcb" << "" << "unix:0.0" << ":0";
    QTest::newRow("a remote display is its own") << "xcb" << "" << "localhost:10.0" << "localhost:10";
    QTest::newRow("a Wayland session's X clients") << "xcb" << "wayland-0" << ":0" << "wayland-0";
    QTest::newRow("Wayland") << "wayland" << "wayland-0" << ":0" << "wayland-0";
    QTest::newRow("Wayland through EGL is the same") << "wayland-egl" << "wayland-0" << ":0" << "wayland-0";
    QTest::newRow("Wayland only") << "wayland-egl" << "wayland-1" << "" << "wayland-1";
    QTest::newRow("no display") << "xcb" << "" << "" << "";
    QTest::newRow("drawn on no desktop") << "offscreen" << "wayland-0" << ":0" << "";
  }
  void theDesktopIsTheDisplayWithoutItsScreen() {
    QFETCH(QString, platform);
    QFETCH(QString, wayland);
    QFETCH(QString, x);
    QFETCH(QString, desktop);
    QCOMPARE(
        QString::fromStdString(np72::qt::DesktopOf(platform.toStdString(), wayland.toStdString(), x.toStdString())),
        desktop);
  }

  void aWaylandSocketPathIsOneFileName() {
    const std::string name = np72::qt::GuardName("Kestrion", "/run/user/1000/wayland-0");
    QCOMPARE(QString::fromStdString(name), QStringLiteral("Kestrion.%2Frun%2Fuser%2F1000%2Fwayland-0"));
    const std::string longest = np72::qt::GuardName("Kestrion", '/' + std::string(400, 'w') + "-9");
    QVERIFY(longest.size() + 5 <= NAME_MAX);
    QVERIFY(longest.ends_with("w-9"));
  }

  // Only a folder that this user owns and nobody else may write to holds
  // the guard's file: elsewhere another account could take the name first.
  void theGuardsFolderIsOnlyTheUsers_data() {
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("runtimeUsed");
    QTest::newRow("the session's runtime folder") << "private" << true;
    QTest::newRow("a folder that others may write to") << "shared" << false;
    QTest::newRow("a link to the user's own folder") << "link" << false;
    QTest::newRow("a relative path") << "relative" << false;
    QTest::newRow("no runtime folder") << "" << false;
  }
  void theGuardsFolderIsOnlyTheUsers() {
    QFETCH(QString, runtime);
    QFETCH(bool, runtimeUsed);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath("private") && QDir(root.path()).mkpath("shared") &&
            QDir(root.path()).mkpath("home"));
    QVERIFY(QFile::setPermissions(root.filePath("private"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QFile::setPermissions(root.filePath("home"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(chmod(QFile::encodeName(root.filePath("shared")).constData(), 01777) == 0);
    QVERIFY(QFile::link(root.filePath("private"), root.filePath("link")));
    const QString given = runtime.isEmpty() ? QString() : runtime == "relative" ? "private" : root.filePath(runtime);

    const QString folder =
        QString::fromStdString(np72::qt::PrivateDirectory(given.toStdString(), root.filePath("home").toStdString()));
    if (runtimeUsed) {
      QCOMPARE(folder, given);
      return;
    }
    QVERIFY(!folder.isEmpty());
    QVERIFY(folder != given);
    const QFileInfo info(folder);
    QVERIFY(info.isDir() && !info.isSymLink());
    QCOMPARE(info.ownerId(), static_cast<uint>(geteuid()));
    QVERIFY(!info.permission(QFile::WriteGroup) && !info.permission(QFile::WriteOther));
    // The login manager's folder for the user where there is one, else the user's cache.
    if (folder != QStringLiteral("/run/user/%1").arg(geteuid())) {
      QVERIFY(folder.startsWith(root.filePath("home/.cache/np72.")));
    }
  }

  void aHomeThatOthersMayWriteToHoldsNoGuard() {
    if (QFileInfo::exists(QStringLiteral("/run/user/%1").arg(geteuid()))) {
      QSKIP("the login manager's folder is used first");
    }
    QTemporaryDir home;
    QVERIFY(chmod(QFile::encodeName(home.path()).constData(), 01777) == 0);
    QCOMPARE(np72::qt::PrivateDirectory({}, home.path().toStdString()), std::string());
  }

  void aSecondHolderOfTheSameNameIsRefused() {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    np72::qt::LockFileInstanceGuard first("Kestrion.same");
    np72::qt::LockFileInstanceGuard second("Kestrion.same");
    np72::qt::LockFileInstanceGuard other("Kestrion.other");
    QVERIFY(first.Acquire());
    QVERIFY(first.Acquire());  // taking it again keeps it
    QVERIFY(!second.Acquire());
    QVERIFY(other.Acquire());
    QCOMPARE(LockHolders(runtime_.filePath("Kestrion.same.lock")), std::vector<qint64>{QCoreApplication::applicationPid()});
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
      for (auto& process : processes_) {
        if (Holds(*process, desktop_)) found.push_back(process.get());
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

  // Any account may bind an abstract socket's name, as the guard once was:
  // held by another, it must not make every start say it is running.
  void theOldSocketNameHeldByAnotherAccountBlocksNothing() {
    QProcess squatter;
    const QString name = QStringLiteral("Kestrion.%1.:%2").arg(getuid()).arg(desktop_.number());
    const QString bind = QStringLiteral(
        "import socket,sys,time\n"
        "s=socket.socket(socket.AF_UNIX)\n"
        "s.bind(b'\\0'+sys.argv[1].encode())\n"
        "print('bound',flush=True)\n"
        "time.sleep(120)\n");
    // As another account where the test may switch to one; setpriv execs,
    // so the process killed below is the one holding the name.
    if (geteuid() == 0) {
      squatter.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/python3", "-c", bind,
                                 name});
    } else {
      squatter.start("/usr/bin/python3", {"-c", bind, name});
    }
    QVERIFY(squatter.waitForReadyRead(10000));
    QCOMPARE(squatter.readAllStandardOutput().trimmed(), QByteArray("bound"));

    QProcess& start = Start(desktop_.display(), "c2");
    QTRY_VERIFY_WITH_TIMEOUT(Holds(start, desktop_), 20000);
    QVERIFY(!Output(start).contains(kAlreadyRunning));
    squatter.kill();
    squatter.waitForFinished();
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

  // The guard's file for a desktop, as the tool must key it.
  QString GuardFile(const Xvfb& desktop) const {
    return runtime_.filePath(QStringLiteral("Kestrion.:%1.lock").arg(desktop.number()));
  }

  bool Holds(QProcess& process, const Xvfb& desktop) const {
    const std::vector<qint64> holders = LockHolders(GuardFile(desktop));
    return std::find(holders.begin(), holders.end(), process.processId()) != holders.end();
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
