// A refused digit's beep reaches the X server as its bell, which the desktop
// sounds or flashes: watched from another connection on the same display.
#include <QtTest>

#include "qt/widgets/masked_edit.h"

// After Qt's headers: Xlib's macros (None, Bool, KeyPress) would break them.
#include <X11/XKBlib.h>

using np72::qt::MaskedEdit;

class BellTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    display_ = XOpenDisplay(nullptr);
    QVERIFY(display_ != nullptr);
    int opcode = 0;
    int error_base = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    QVERIFY(XkbQueryExtension(display_, &opcode, &xkb_event_, &error_base, &major, &minor));
    QVERIFY(XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask));
    XSync(display_, False);
  }
  void cleanupTestCase() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  void onlyARefusedDigitRingsTheBell() {
    MaskedEdit edit(nullptr);
    edit.setText("1234");
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    int rung = 0;
    edit.setSelection(4, 4);
    QTest::keyClicks(&edit, "7");  // no position left
    QTRY_COMPARE((rung += Bells(), rung), 1);
    edit.setSelection(0, 0);
    QTest::keyClicks(&edit, "5a");  // a digit that goes in, a letter
    edit.setSelection(4, 4);
    QTest::keyClicks(&edit, "8");
    QTRY_COMPARE((rung += Bells(), rung), 2);
    QTest::qWait(200);
    QCOMPARE(rung + Bells(), 2);
    QCOMPARE(edit.text(), QStringLiteral("5234"));
  }

 private:
  // The bells rung since the last look.
  int Bells() {
    XSync(display_, False);
    int bells = 0;
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == xkb_event_ && reinterpret_cast<XkbEvent&>(event).any.xkb_type == XkbBellNotify) ++bells;
    }
    return bells;
  }

  Display* display_ = nullptr;
  int xkb_event_ = 0;
};

QTEST_MAIN(BellTest)
#include "bell_test.moc"
