// The front-end's start: the window appears for the first instance only.
#include "qt/front_end.h"

#include <QtTest>

#include "fake_platform.h"

using namespace np72;
using namespace np72::qt;

class FrontEndTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void onlyTheFirstInstanceShowsItsWindow_data() {
    QTest::addColumn<bool>("guardFree");
    QTest::newRow("first start") << true;
    QTest::newRow("second start") << false;
  }
  void onlyTheFirstInstanceShowsItsWindow() {
    QFETCH(bool, guardFree);
    testing::FakePlatform fakes;
    fakes.guard.free = guardFree;
    FrontEnd front_end(Host{fakes.serial, fakes.notifications, fakes.lookup, fakes.guard, fakes.dialogs});
    front_end.Start();
    QCOMPARE(front_end.window().isVisible(), guardFree);
    // Nor is its native window ever made: nothing reaches the desktop.
    QCOMPARE(front_end.window().testAttribute(Qt::WA_WState_Created), guardFree);
    QCOMPARE(fakes.dialogs.messages.empty(), guardFree);
  }
};

QTEST_MAIN(FrontEndTest)
#include "front_end_test.moc"
