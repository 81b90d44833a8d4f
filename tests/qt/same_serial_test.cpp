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

    source.Inject(SensorTty("add", QStringLiteral("/dev/ttyACM0")));
    source.Inject(SecondSensorTty("add"));
    QCOMPARE(fakes.serial.opened, std::vector<std::string>{"/dev/ttyACM0"});

    source.Inject(unplugOpenUnit ? SensorTty("remove", QStringLiteral("/dev/ttyACM0")) : SecondSensorTty("remove"));

    std::vector<std::string> expected;
    for (const QString& node : opened) expected.push_back(node.toStdString());
    QCOMPARE(fakes.serial.opened, expected);
    QVERIFY(front_end.form().ComPort1.Connected());
    QVERIFY(front_end.form().Timer1.Enabled());
  }
};

QTEST_MAIN(SameSerialTest)
#include "same_serial_test.moc"
