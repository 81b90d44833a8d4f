// The tool end to end with its real port code: the simulated sensor on a pty,
// udev's events injected through the notification interface.
#include <unistd.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "control_text.h"
#include "fake_device_source.h"
#include "linux/tty_port.h"
#include "qt/front_end.h"
#include "qt/hotplug.h"
#include "qt/instance_guard.h"
#include "qt/serial_device.h"
#include "qt/widgets/chart.h"
#include "qt/widgets/masked_edit.h"
#include "qt/widgets/panel.h"
#include "sim_pty.h"

using namespace np72;
using namespace np72::qt;

namespace {

// Bounds each QTRY wait below, so a missing answer fails the test instead of hanging it.
constexpr int kTimeoutMs = 5000;

// Stands in for the message boxes: it keeps every text it is given, so cleanup can check that both
// lists stayed empty.
class RecordingDialogs final : public Dialogs {
 public:
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void ShowError(std::string_view text) override { errors.emplace_back(text); }
  std::vector<std::string> messages, errors;
};

// The hex text of an eight-byte short command, in the form SimPty reports frames: 5D, the code,
// five zero bytes, then 0x5D XOR code. For code 6 that is "5D 06 00 00 00 00 00 5B", since 0x5D ^
// 0x06 = 0x5B; toUpper matches the simulator's capitals.
QString ShortCommand(int code) {
  return QStringLiteral("5D %1 00 00 00 00 00 %2").arg(code, 2, 16, QChar('0')).arg(0x5D ^ code, 2, 16, QChar('0')).toUpper();
}

}  // namespace

// Every test gets a fresh simulator, hotplug source, port, guard and window from init, and cleanup
// fails it if any dialog showed a message or an error.
class EndToEndTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The simulator starts first so its pty path is known before any event names it; the one Hotplug
  // serves as both the notification and the lookup side of the Host.
  void init() {
    sim_ = std::make_unique<SimPty>();
    QVERIFY2(sim_->Start(QStringLiteral(NP72_SIM_PTY)), "the simulator gave no pty");
    source_ = std::make_unique<FakeDeviceSource>();
    hotplug_ = std::make_unique<Hotplug>(*source_);
    dialogs_ = std::make_unique<RecordingDialogs>();
    serial_ = std::make_unique<QtSerialDevice>(*dialogs_);
    // A guard is held until the process ends: each test's window takes its own.
    static int tests = 0;
    // The pid keeps runs that go at once apart, and the counter keeps apart the tests of one run.
    guard_ = std::make_unique<LockFileInstanceGuard>(GuardName("np72-end-to-end") + "." + std::to_string(getpid()) +
                                                     "." + std::to_string(++tests));
    front_ = std::make_unique<FrontEnd>(Host{*serial_, *hotplug_, *hotplug_, *guard_, *dialogs_});
    // Set last: the receiver reads front_ when an event comes, so front_ must exist by then.
    hotplug_->SetReceiver([this](const DeviceChange& event) { front_->DeviceChanged(event); });
  }
  // The comparisons come after the resets because a failing QCOMPARE returns at once, and the
  // window, port and simulator must still be torn down. The lists are copied first, so only what
  // came up during the test is judged; front_ goes before the objects handed to it in its Host.
  void cleanup() {
    if (front_) front_->window().close();
    const std::vector<std::string> errors = dialogs_->errors;
    const std::vector<std::string> messages = dialogs_->messages;
    front_.reset();
    hotplug_.reset();
    serial_.reset();
    sim_.reset();
    QCOMPARE(errors, std::vector<std::string>{});
    QCOMPARE(messages, std::vector<std::string>{});
  }

  void arrivalOpensShowsSettingsAndPollsTwiceASecond() {
    StartAndPlugIn();
    QCOMPARE(Text(Control::Label10), QStringLiteral("Устройство активно"));
    QVERIFY(Widget(Control::Panel2)->isVisible());
    QVERIFY(Widget(Control::GroupBox4)->isVisible());
    // The log begins with exactly these four lines, in this order.
    QCOMPARE(Log().mid(0, 4), (QStringList{"0---7", "7---32768", "Подкл.", "NP72:  " + sim_->SlavePath()}));
    // ShortCommand(6) is the settings read the arrival sends by itself, once.
    QTRY_COMPARE_WITH_TIMEOUT(sim_->Count(ShortCommand(6)), 1, kTimeoutMs);
    // The sensor's settings fill the fields that the open emptied.
    QTRY_VERIFY_WITH_TIMEOUT(!Text(Control::Edit12).isEmpty(), kTimeoutMs);
    QVERIFY(!Text(Control::Edit11).isEmpty());
    for (const Control field : {Control::MaskEdit1, Control::MaskEdit2, Control::MaskEdit3, Control::MaskEdit4}) {
      // Four spaces is how a masked field looks once the open has emptied it.
      QVERIFY(Text(field) != QStringLiteral("    "));
    }
    // Live values, a poll every 500 ms.
    QTRY_VERIFY_WITH_TIMEOUT(Text(Control::Edit13).endsWith(QStringLiteral(" мв")), kTimeoutMs);
    // A pressure with two decimals; either separator is accepted, since the locale picks it.
    QVERIFY(Text(Control::Edit2).contains(QRegularExpression("^-?\\d+[.,]\\d\\d$")));
    QVERIFY(!Text(Control::FlagNastroiki).isEmpty());
    // Polls are the ShortCommand(2) frames; four of them give three gaps, each of which must lie
    // near 500 ms.
    QTRY_VERIFY_WITH_TIMEOUT(Polls().size() >= 4, kTimeoutMs);
    const std::vector<qint64> polls = Polls();
    for (std::size_t i = 1; i < polls.size(); ++i) {
      const qint64 gap = polls[i] - polls[i - 1];
      QVERIFY2(gap > 350 && gap < 650, qPrintable(QString::number(gap)));
    }
    QCOMPARE(static_cast<Chart*>(Widget(Control::Chart1))->points().size(), std::size_t{200});
  }

  // Each row gives a button, the frame it must send, the control that shows the sensor's answer
  // and the text that answer begins with.
  void everyButtonSendsItsFrameAndItsAnswerIsShown_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("answer");  // the control that shows the answer
    QTest::addColumn<QString>("shown");  // how it begins
    using C = Control;
    QTest::newRow("Button9 reads the settings") << int(C::Button9) << ShortCommand(6) << int(C::Label12) << " 93 6 ";
    QTest::newRow("Button7 zero adjustment") << int(C::Button7) << ShortCommand(3) << int(C::Label12) << " 93 3 ";
    QTest::newRow("Button5 set zero") << int(C::Button5) << ShortCommand(4) << int(C::Label12) << " 93 4 ";
    QTest::newRow("Button4 calibration") << int(C::Button4) << ShortCommand(5) << int(C::Label12) << " 93 5 ";
    // The last byte, 38, is the XOR of all the bytes before it, as in ShortCommand.
    QTest::newRow("Button2 default settings")
        << int(C::Button2) << "5D 01 00 00 00 00 D0 07 00 00 64 00 D0 07 00 00 00 38" << int(C::Label12) << " 93 1 ";
    QTest::newRow("Button3 version") << int(C::Button3) << ShortCommand(7) << int(C::Panel3) << "Версия ПО: ";
    QTest::newRow("Button1 short zero adjustment") << int(C::Button1) << ShortCommand(8) << int(C::Label6) << " 93 8 ";
  }
  void everyButtonSendsItsFrameAndItsAnswerIsShown() {
    QFETCH(int, button);
    QFETCH(QString, frame);
    QFETCH(int, answer);
    QFETCH(QString, shown);
    StartAndPlugIn();
    // Waiting for the arrival's own settings answer first keeps it from filling the cleared
    // control and from being counted below.
    QTRY_VERIFY_WITH_TIMEOUT(!Text(Control::Edit12).isEmpty(), kTimeoutMs);
    ClearShown(Control(answer));
    // Counted from here, so the settings read the arrival sent is not taken for Button9's frame.
    const int before = sim_->Count(frame);
    Click(Control(button));
    QTRY_COMPARE_WITH_TIMEOUT(sim_->Count(frame), before + 1, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(Text(Control(answer)).startsWith(shown), kTimeoutMs);
  }

  void writingTheFieldsSendsThemAndTheSensorKeepsThem() {
    StartAndPlugIn();
    QTRY_VERIFY_WITH_TIMEOUT(!Text(Control::Edit12).isEmpty(), kTimeoutMs);
    Type(Control::MaskEdit4, "1500");
    Type(Control::MaskEdit3, "10");
    Type(Control::MaskEdit2, "300");
    Type(Control::MaskEdit1, "1400");
    Click(Control::Button6);
    // 1500, 10, 300 and 1400, low byte first.
    const QString frame = "5D 01 00 00 00 00 DC 05 0A 00 2C 01 78 05 00 00 00 DF";
    QTRY_COMPARE_WITH_TIMEOUT(sim_->Count(frame), 1, kTimeoutMs);
    // Cleared before the re-read, so the value shown afterwards can only come from the sensor's
    // answer, not from the typing.
    ClearShown(Control::MaskEdit4);
    Click(Control::Button9);
    QTRY_COMPARE_WITH_TIMEOUT(Text(Control::MaskEdit4), QStringLiteral("1500"), kTimeoutMs);
    // Values shorter than four digits come back padded with spaces to the mask's four places.
    QCOMPARE(Text(Control::MaskEdit3), QStringLiteral("10  "));
    QCOMPARE(Text(Control::MaskEdit2), QStringLiteral("300 "));
    QCOMPARE(Text(Control::MaskEdit1), QStringLiteral("1400"));
  }

  // The settings answer 605, 0, 136, 2000 holds a current-data look-alike at
  // its bytes 6 to 13. Cut in two deliveries after it, the answer is shown
  // whole, and with the poll stopped no reading shows at all.
  void aSettingsAnswerWithFrameLikeValuesInTwoPiecesIsShownWhole() {
    StartAndPlugIn();
    QTRY_VERIFY_WITH_TIMEOUT(!Text(Control::Edit13).isEmpty(), kTimeoutMs);
    Click(Control::Button8);  // Timer OFF: from here on every reading would be made up
    QTest::qWait(300);        // the last poll's answer
    const QStringList readings{Text(Control::Edit13), Text(Control::Edit2), Text(Control::Panel4)};
    const std::vector<int> chart = ChartReadings();
    // Told to the simulator before the write, so it already applies to the settings answer.
    sim_->Command("cut 14");
    Type(Control::MaskEdit4, "605");
    Type(Control::MaskEdit3, "0");
    Type(Control::MaskEdit2, "136");
    Type(Control::MaskEdit1, "2000");
    Click(Control::Button6);
    // Cleared after the click, so what shows next can only come from the answer.
    for (const Control field : {Control::MaskEdit1, Control::MaskEdit2, Control::MaskEdit3, Control::MaskEdit4}) {
      ClearShown(field);
    }
    QTRY_COMPARE_WITH_TIMEOUT(Text(Control::MaskEdit4), QStringLiteral("605 "), kTimeoutMs);
    QCOMPARE(Text(Control::MaskEdit3), QStringLiteral("0   "));
    QCOMPARE(Text(Control::MaskEdit2), QStringLiteral("136 "));
    QCOMPARE(Text(Control::MaskEdit1), QStringLiteral("2000"));
    // Unchanged readings and chart prove that no part of the cut answer was taken for current
    // data.
    QCOMPARE((QStringList{Text(Control::Edit13), Text(Control::Edit2), Text(Control::Panel4)}), readings);
    QCOMPARE(ChartReadings(), chart);
  }

  void diagnosticButtonsSwitchTheTimerAndClearTheLog() {
    StartAndPlugIn();
    Click(Control::Button8);
    // The button's own text follows the timer's state on each click.
    QCOMPARE(Text(Control::Button8), QStringLiteral("Timer OFF"));
    Click(Control::Button8);
    QCOMPARE(Text(Control::Button8), QStringLiteral("Timer ON"));
    QVERIFY(!Log().isEmpty());
    // Button11 empties the log.
    Click(Control::Button11);
    QVERIFY(Log().isEmpty());
  }

  void removalRestoresTheWaitingLook() {
    StartAndPlugIn();
    QTRY_VERIFY_WITH_TIMEOUT(!Polls().empty(), kTimeoutMs);
    source_->Inject(SensorTty("remove", sim_->SlavePath()));
    // No QTRY here: an injected removal is handled before Inject returns.
    QCOMPARE(Text(Control::Label10), QStringLiteral("Устройство не определено"));
    QVERIFY(!Widget(Control::Panel2)->isVisible());
    QVERIFY(!Widget(Control::GroupBox4)->isVisible());
    QVERIFY(Log().contains("Откл."));
    QVERIFY(static_cast<Chart*>(Widget(Control::Chart1))->points().empty());
    QVERIFY(Widget(Control::Label10)->isVisible());
  }

  void aPortThatCannotBeOpenedIsReportedAndTheNextArrivalOpens() {
    front_->Start();
    source_->Inject(SensorTty("add", "/dev/np72-no-such-port"));
    QCOMPARE(Text(Control::Label10), QStringLiteral("Ошибка открытия порта"));
    // Whole inside its group box: the port's name goes to the log, where nothing cuts it.
    QVERIFY(Widget(Control::Label10)->geometry().right() < Widget(Control::GroupBox6)->width());
    QVERIFY(Log().contains(QStringLiteral("Ошибка открытия порта /dev/np72-no-such-port")));
    QVERIFY(!Widget(Control::Panel2)->isVisible());
    // The failed open sent nothing to the simulator.
    QCOMPARE(sim_->Frames().size(), std::size_t{0});

    // The failed port is removed first, then the real one arrives.
    source_->Inject(SensorTty("remove", "/dev/np72-no-such-port"));
    source_->Inject(SensorTty("add", sim_->SlavePath()));
    QCOMPARE(Text(Control::Label10), QStringLiteral("Устройство активно"));
    QTRY_COMPARE_WITH_TIMEOUT(sim_->Count(ShortCommand(6)), 1, kTimeoutMs);
  }

  // np72ctl's own port code holds the sensor, with its lock and its exclusive mark.
  void aPortNp72ctlHoldsIsReportedAndTheNextArrivalOpens() {
    front_->Start();
    linux_host::TtyPort np72ctl;
    // The port is held before the add, so the window's open meets np72ctl's lock.
    QCOMPARE(np72ctl.Open(sim_->SlavePath().toStdString()).failure, PortOpenFailure::None);
    source_->Inject(SensorTty("add", sim_->SlavePath()));
    QCOMPARE(Text(Control::Label10), QStringLiteral("Ошибка открытия порта"));
    QVERIFY(Log().contains("Ошибка открытия порта " + sim_->SlavePath()));
    QVERIFY(!Widget(Control::Panel2)->isVisible());

    // Released before the new add; the remove then add is the next arrival that must open.
    np72ctl.Close();
    source_->Inject(SensorTty("remove", sim_->SlavePath()));
    source_->Inject(SensorTty("add", sim_->SlavePath()));
    QCOMPARE(Text(Control::Label10), QStringLiteral("Устройство активно"));
    QTRY_COMPARE_WITH_TIMEOUT(sim_->Count(ShortCommand(6)), 1, kTimeoutMs);
  }

  void aVanishedPortClosesTheLinkOnce() {
    StartAndPlugIn();
    QTRY_VERIFY_WITH_TIMEOUT(!Polls().empty(), kTimeoutMs);
    // The simulator takes the pty away under the open link.
    sim_->Command("vanish");
    QTRY_COMPARE_WITH_TIMEOUT(Text(Control::Label10), QStringLiteral("Устройство не определено"), kTimeoutMs);
    // The errors that follow a lost tty reach the form no more.
    QTest::qWait(300);
    // Only one disconnection is logged for the lost tty.
    QCOMPARE(Log().count("Откл."), 1);
    QVERIFY(!Widget(Control::Panel2)->isVisible());
    QVERIFY(dialogs_->errors.empty());
  }

  void aSensorPresentAtStartIsOpenedOnce() {
    // Present before Start, so the sensor is found by the enumeration at start, not by an event.
    source_->SetPresent({SensorTty("add", sim_->SlavePath())});
    front_->Start();
    QCOMPARE(Text(Control::Label10), QStringLiteral("Устройство активно"));
    QCOMPARE(Log(), (QStringList{"Подкл.", "NP72:  " + sim_->SlavePath()}));
    // The monitor, started before the enumeration, reports the same tty again.
    source_->Inject(SensorTty("add", sim_->SlavePath()));
    QCOMPARE(Log().count("NP72:  " + sim_->SlavePath()), 1);
    QTRY_COMPARE_WITH_TIMEOUT(sim_->Count(ShortCommand(6)), 1, kTimeoutMs);
  }

  void aFlashDriveBesideAWorkingSensorChangesNothing() {
    StartAndPlugIn();
    QTRY_VERIFY_WITH_TIMEOUT(!Polls().empty(), kTimeoutMs);
    source_->Inject(FlashDrive("add"));
    source_->Inject(FlashDrive("remove"));
    // One "Подкл." for the sensor and one for the flash drive; the drive's removal logs no
    // "Откл.".
    QCOMPARE(Log().count("Подкл."), 2);
    QVERIFY(!Log().contains("Откл."));
    QCOMPARE(Text(Control::Label10), QStringLiteral("Устройство активно"));
    const std::size_t polls = Polls().size();
    // Polling goes on after the drive has come and gone.
    QTRY_VERIFY_WITH_TIMEOUT(Polls().size() > polls, kTimeoutMs);
  }

  void screenshotOfTheActiveWindow() {
    StartAndPlugIn();
    Click(Control::Button3);
    // Six polls and the version shown, so the picture holds live values.
    QTRY_VERIFY_WITH_TIMEOUT(Polls().size() >= 6, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!Text(Control::Panel3).isEmpty(), kTimeoutMs);
    // Saved beside the test binary, and its path printed.
    const QString path = QCoreApplication::applicationDirPath() + "/qt-active-window.png";
    QVERIFY(front_->window().grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
  }

 private:
  // The window must be exposed before the sensor's add is injected.
  void StartAndPlugIn() {
    front_->Start();
    QVERIFY(QTest::qWaitForWindowExposed(&front_->window()));
    source_->Inject(SensorTty("add", sim_->SlavePath()));
  }

  QWidget* Widget(Control control) { return front_->window().widget(control); }

  QString Text(Control control) { return TextOf(Widget(control)); }

  // Empties a control so that the answer's arrival shows.
  void ClearShown(Control control) {
    QWidget* widget = Widget(control);
    if (auto* label = qobject_cast<QLabel*>(widget)) label->clear();
    if (auto* panel = qobject_cast<Panel*>(widget)) panel->setText({});
    if (auto* masked = qobject_cast<MaskedEdit*>(widget)) masked->clear();
  }

  std::vector<int> ChartReadings() {
    std::vector<int> readings;
    for (const Chart::Point& point : static_cast<Chart*>(Widget(Control::Chart1))->points()) readings.push_back(point.y);
    return readings;
  }

  QStringList Log() {
    const QString text = static_cast<QPlainTextEdit*>(Widget(Control::LogMemo))->toPlainText();
    // An empty text gives an empty list, where split would give one empty line.
    return text.isEmpty() ? QStringList{} : text.split('\n');
  }

  // The times at which the simulator received each poll frame.
  std::vector<qint64> Polls() {
    std::vector<qint64> times;
    for (const SimPty::Received& received : sim_->Frames()) {
      if (received.frame == ShortCommand(2)) times.push_back(received.atMs);
    }
    return times;
  }

  // Hidden buttons cannot be clicked by the operator; the binding still holds.
  void Click(Control button) {
    auto* widget = static_cast<QAbstractButton*>(Widget(button));
    if (widget->isVisible()) {
      QTest::mouseClick(widget, Qt::LeftButton);
    } else {
      // click() still emits the button's signals when the button is hidden, which a mouse click
      // would not reach.
      widget->click();
    }
  }

  // Select all, delete and Home leave the field empty with the cursor at position 0, so every
  // digit typed goes in from the start.
  void Type(Control field, const QString& digits) {
    QWidget* widget = Widget(field);
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    QTest::keyClick(widget, Qt::Key_Home);
    QTest::keyClicks(widget, digits);
  }

  // cleanup resets only some of these; source_, guard_ and dialogs_ live on until the next init
  // replaces them.
  std::unique_ptr<SimPty> sim_;
  std::unique_ptr<FakeDeviceSource> source_;
  std::unique_ptr<Hotplug> hotplug_;
  std::unique_ptr<QtSerialDevice> serial_;
  std::unique_ptr<LockFileInstanceGuard> guard_;
  std::unique_ptr<RecordingDialogs> dialogs_;
  std::unique_ptr<FrontEnd> front_;
};

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
