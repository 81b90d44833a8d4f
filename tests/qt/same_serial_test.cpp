// Two units that report the same USB serial number (the firmware gives every
// unit one fixed serial) plugged in at once: each keeps its own tty, and the
// one whose tty went is the one whose link ends.
#include <QtTest>

#include "fake_device_source.h"
#include "fake_platform.h"
#include "qt/front_end.h"
#include "qt/hotplug.h"

using namespace np72;
using namespace np72::qt;

namespace {

constexpr const char* kFirstSyspath = "/sys/devices/pci0000:00/usb1/1-2/1-2:1.0/tty/ttyACM0";
constexpr const char* kSecondSyspath = "/sys/devices/pci0000:00/usb1/1-3/1-3:1.0/tty/ttyACM1";

UdevRecord FirstUnit(const char* action) {
  return SensorTty(action, QStringLiteral("/dev/ttyACM0"), kFirstSyspath);
}
// Another unit, the same serial as the first.
UdevRecord SecondUnit(const char* action) {
  return SensorTty(action, QStringLiteral("/dev/ttyACM1"), kSecondSyspath);
}

}  // namespace

class SameSerialTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void theLinkFollowsTheUnitThatStays_data() {
    QTest::addColumn<bool>("unplugOpenUnit");
    QTest::addColumn<QStringList>("opened");
    // The idle unit goes: the open one keeps its link.
    QTest::newRow("idle unit unplugged") << false << QStringList{"/dev/ttyACM0"};
    // The open unit goes: the one still plugged in is opened in its place.
    QTest::newRow("open unit unplugged") << true << QStringList{"/dev/ttyACM0", "/dev/ttyACM1"};
  }
  void theLinkFollowsTheUnitThatStays() {
    QFETCH(bool, unplugOpenUnit);
    QFETCH(QStringList, opened);
    testing::FakePlatform fakes;
    FakeDeviceSource source;
    Hotplug hotplug(source);
    FrontEnd front_end(Host{fakes.serial, hotplug, hotplug, fakes.guard, fakes.dialogs});
    hotplug.SetReceiver([&](const DeviceChange& event) { front_end.DeviceChanged(event); });
    front_end.Start();

    source.Inject(FirstUnit("add"));
    source.Inject(SecondUnit("add"));
    QCOMPARE(fakes.serial.opened, std::vector<std::string>{"/dev/ttyACM0"});

    source.Inject(unplugOpenUnit ? FirstUnit("remove") : SecondUnit("remove"));

    std::vector<std::string> expected;
    for (const QString& node : opened) expected.push_back(node.toStdString());
    QCOMPARE(fakes.serial.opened, expected);
    QVERIFY(front_end.form().ComPort1.Connected());
    QVERIFY(front_end.form().Timer1.Enabled());
  }
};

QTEST_MAIN(SameSerialTest)
#include "same_serial_test.moc"
