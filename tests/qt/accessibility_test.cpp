// The window in its active look read through AT-SPI, as a screen reader reads
// it: every control that shows is there, at its place, with its text. Runs
// under with_accessibility_bus.sh.
#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <memory>

#include "app/error_box.h"
#include "control_text.h"
#include "fake_platform.h"
#include "qt/front_end.h"
#include "qt/widgets/chart.h"
#include "qt/widgets/indicator.h"
#include "sim/simulated_port_lookup.h"
#include "sim/simulated_serial_device.h"

using namespace np72;
using namespace np72::qt;

namespace {

constexpr int kTimeoutMs = 10000;

// The indicator's colours in the words a screen reader should say.
QString IndicatorWords(const QColor& brush) {
  if (brush == QColor(255, 0, 0)) return QStringLiteral("красный");
  if (brush == QColor(0, 128, 0)) return QStringLiteral("зелёный");
  return brush.isValid() ? QString() : QStringLiteral("погашен");
}

// A field is named by the label on its row, else by its group box.
QString FieldName(Control field) {
  switch (field) {
    case Control::Edit12: return QStringLiteral("U нуля, мв");
    case Control::Edit11: return QStringLiteral("U давления, мв");
    case Control::MaskEdit4: return QStringLiteral("Давление");
    case Control::MaskEdit3: return QStringLiteral("Порог1");
    case Control::MaskEdit2: return QStringLiteral("Порог2");
    case Control::MaskEdit1: return QStringLiteral("Порог3");
    case Control::Edit13: return QStringLiteral("Текущие данные");
    case Control::Edit2: return QStringLiteral("Давление, кПа");
    default: return {};
  }
}

QJsonArray ScreenExtents(const QWidget* widget) {
  const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
  return {corner.x(), corner.y(), widget->width(), widget->height()};
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    // Qt joins the accessibility bus once it has asked the session bus for it.
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bus: run under with_accessibility_bus.sh",
                              kTimeoutMs);
    serial_ = std::make_unique<sim::SimulatedSerialDevice>(
        model_, std::string(sim::kSimulatedPortName), [this](std::function<void()> closure) {
          QMetaObject::invokeMethod(
              qApp, [this, closure = std::move(closure)] { RunGuarded(dialogs_, closure); }, Qt::QueuedConnection);
        });
    notifications_.present = {std::string(sim::kSimulatedInterfaceName)};
    front_ = std::make_unique<FrontEnd>(Host{*serial_, notifications_, lookup_, guard_, dialogs_});
    front_->Start();
    QVERIFY(QTest::qWaitForWindowExposed(&front_->window()));
  }
  void cleanupTestCase() {
    if (!front_) return;
    front_->window().close();
    QCOMPARE(dialogs_.errors, std::vector<std::string>{});
    front_.reset();
  }

  void everyTextOfTheActiveLookIsReadable() {
    // The active look with live values, the settings and the version; then
    // the poll stops, so that nothing changes while the reader reads.
    QTRY_VERIFY_WITH_TIMEOUT(!TextOf(Widget(Control::Edit13)).isEmpty(), kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!TextOf(Widget(Control::Edit12)).isEmpty(), kTimeoutMs);
    front_->form().Click(Control::Button3);
    QTRY_VERIFY_WITH_TIMEOUT(!TextOf(Widget(Control::Panel3)).isEmpty(), kTimeoutMs);
    front_->form().Click(Control::Button8);
    QTest::qWait(1000);

    const QJsonArray objects = ReadThroughAtSpi();
    QVERIFY(!objects.isEmpty());
    const QJsonObject window = objects.first().toObject();
    QCOMPARE(window.value("role").toString(), QStringLiteral("frame"));
    QCOMPARE(window.value("name").toString(), QStringLiteral("НП72"));
    int checked = 0;
    for (const ControlRow& row : ControlTable()) {
      QWidget* widget = Widget(row.id);
      if (!widget->isVisible()) continue;
      const QString name = QString::fromLatin1(ControlName(row.id));
      const QJsonObject object = At(objects, ScreenExtents(widget));
      QVERIFY2(!object.isEmpty(), qPrintable(name + " is not on the accessibility bus at its place"));
      const QString read = object.value("name").toString();
      switch (row.kind) {
        case ControlKind::Button:
          QCOMPARE(read, TextOf(widget));
          QVERIFY2(object.value("actions").toArray().contains(QStringLiteral("Press")), qPrintable(name));
          break;
        case ControlKind::ReadOnlyEdit:
        case ControlKind::MaskedField:
          QCOMPARE(object.value("text").toString(), TextOf(widget));
          QCOMPARE(read, FieldName(row.id));
          break;
        case ControlKind::Image:
          QVERIFY(!read.isEmpty());
          QCOMPARE(read, IndicatorWords(static_cast<Indicator*>(widget)->brush()));
          break;
        case ControlKind::Chart: QCOMPARE(read, QString::fromUtf8(kChart1.title)); break;
        case ControlKind::Panel:
          // A panel that holds controls is a pane without text of its own.
          if (widget->findChild<QWidget*>() != nullptr) break;
          QVERIFY2(!TextOf(widget).isEmpty(), qPrintable(name));
          QCOMPARE(read, TextOf(widget));
          break;
        default: QCOMPARE(read, TextOf(widget));
      }
      ++checked;
    }
    // The connection group, the data panel with all it holds and the version group.
    QCOMPARE(checked, 37);
  }

 private:
  QWidget* Widget(Control control) { return front_->window().widget(control); }

  QJsonArray ReadThroughAtSpi() {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(NP72_READ_ACCESSIBLE), QString::number(QCoreApplication::applicationPid())});
    // The reader asks this process over the bus: the loop must go on meanwhile.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 60000); }();
    const QByteArray errors = reader.readAllStandardError();
    if (reader.exitCode() != 0) qWarning("%s", errors.constData());
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
  }

  static QJsonObject At(const QJsonArray& objects, const QJsonArray& extents) {
    for (const QJsonValue& object : objects) {
      if (object.toObject().value("extents").toArray() == extents) return object.toObject();
    }
    return {};
  }

  sim::SensorModel model_;
  std::unique_ptr<sim::SimulatedSerialDevice> serial_;
  sim::SimulatedPortLookup lookup_;
  testing::FakeNotifications notifications_;
  testing::FakeGuard guard_;
  testing::FakeDialogs dialogs_;
  std::unique_ptr<FrontEnd> front_;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
