// udev's tty records turned into the host's device-change events, and what
// the host says is plugged in at the moment the core asks.
#include "qt/hotplug.h"

#include <QtTest>
#include <algorithm>
#include <memory>

#include "fake_device_source.h"

using namespace np72;
using namespace np72::qt;

namespace {

UdevRecord SecondSensor(const char* action) {
  UdevRecord record = SecondSensorTty(action);
  record.properties["ID_SERIAL_SHORT"] = "NP72000456";
  return record;
}

// The tty as the enumeration finds it while udev is still completing its
// record: the kernel's own properties only.
UdevRecord Incomplete(const UdevRecord& full) {
  UdevRecord record = full;
  record.properties = {{"SUBSYSTEM", "tty"}, {"DEVNAME", full.devnode}};
  return record;
}

}  // namespace

class HotplugTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    source_ = std::make_unique<FakeDeviceSource>();
    hotplug_ = std::make_unique<Hotplug>(*source_);
    events_.clear();
    hotplug_->SetReceiver([this](const DeviceChange& event) { events_.push_back(event); });
  }

  void aSensorPresentAtStartIsReportedOnce() {
    source_->SetPresent({SensorTty("add", QStringLiteral("/dev/ttyACM0")), FlashDrive("add")});
    hotplug_->Subscribe(0);
    const std::vector<std::string> present = hotplug_->PresentInterfaces();
    QVERIFY(std::count_if(present.begin(), present.end(), NamesSensor) == 1);
    QCOMPARE(hotplug_->PortName(FirstName()), std::string("/dev/ttyACM0"));
    // The monitor, started before the enumeration, reports it again.
    source_->Inject(SensorTty("add", QStringLiteral("/dev/ttyACM0")));
    QVERIFY(events_.empty());
  }

  void aSensorFoundWithoutItsPropertiesIsCompletedByItsAdd() {
    const UdevRecord full = SensorTty("add", QStringLiteral("/dev/ttyACM0"));
    source_->SetPresent({Incomplete(full)});
    hotplug_->Subscribe(0);
    const std::vector<std::string> at_start = hotplug_->PresentInterfaces();
    QVERIFY(std::none_of(at_start.begin(), at_start.end(), NamesSensor));
    source_->Inject(full);
    QCOMPARE(Codes(), (std::vector<std::uint32_t>{kDevNodesChanged, kDeviceArrival}));
    QCOMPARE(events_.back().interfaceName, FirstName());
    QCOMPARE(hotplug_->PortName(FirstName()), std::string("/dev/ttyACM0"));
    QCOMPARE(hotplug_->PresentInterfaces(), std::vector<std::string>{FirstName()});
  }

  // When the removal reaches the core, the removed sensor is no longer
  // present, and one added after the start is.
  void whatIsPresentWhenARemovalIsDelivered() {
    source_->SetPresent({SensorTty("add", QStringLiteral("/dev/ttyACM0"))});
    std::vector<std::string> present_at_removal{"not asked"};
    hotplug_->SetReceiver([&](const DeviceChange& event) {
      if (event.eventType == kDeviceRemoveComplete) present_at_removal = hotplug_->PresentInterfaces();
    });
    hotplug_->Subscribe(0);
    source_->Inject(SecondSensor("add"));
    source_->Inject(FlashDrive("add"));
    source_->Inject(SensorTty("remove", QStringLiteral("/dev/ttyACM0")));
    const std::string second = InterfaceNameOf(SecondSensor("add"));
    QCOMPARE(std::count(present_at_removal.begin(), present_at_removal.end(), second), 1);
    QCOMPARE(std::count(present_at_removal.begin(), present_at_removal.end(), FirstName()), 0);
    QCOMPARE(hotplug_->PortName(second), std::string("/dev/ttyACM1"));
  }

 private:
  static std::string FirstName() {
    return InterfaceNameOf(SensorTty("add", QStringLiteral("/dev/ttyACM0")));
  }
  std::vector<std::uint32_t> Codes() {
    std::vector<std::uint32_t> codes;
    for (const DeviceChange& event : events_) codes.push_back(event.eventType);
    return codes;
  }

  std::unique_ptr<FakeDeviceSource> source_;
  std::unique_ptr<Hotplug> hotplug_;
  std::vector<DeviceChange> events_;
};

QTEST_MAIN(HotplugTest)
#include "hotplug_test.moc"
