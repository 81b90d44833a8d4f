// A sensor that stops taking bytes, through the real Linux front-end: the
// tool's writes meanwhile are dropped once their time-out has passed, none
// reaches the sensor late, and the operator hears of the command the sensor
// did not take; the window stays responsive, input is still read, and the
// link is neither closed nor left behind.
#include <QtTest>
#include <memory>

#include "responsiveness.h"
#include "sim/hex_text.h"
#include "sim/host_commands.h"
#include "tool_rig.h"

using namespace np72;
using namespace np72::stress;

namespace {

// Longer than the time-out of any write (2.8 s), and twice as many polls as
// the queue may hold.
constexpr int kStallMs = 4000;
// Frames that follow the stall this closely came in one burst.
constexpr qint64 kBurstMs = 300;

QString Hex(std::uint8_t code) {
  return QString::fromStdString(sim::HexText(sim::ShortCommand(code)));
}

}  // namespace

class StalledWriterTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    rig_ = std::make_unique<ToolRig>();
    QVERIFY2(rig_->StartWithLiveValues(), "no live values from the simulated sensor");
  }
  void cleanup() { rig_.reset(); }

  void aStalledSensorGetsNoStaleCommand() {
    rig_->sensor().Command("stall");
    // The way to the sensor is full before the operator acts.
    QTRY_VERIFY_WITH_TIMEOUT(rig_->sensor().Stalled(), kTimeoutMs);
    const std::size_t before = rig_->sensor().Frames().size();
    rig_->Click(Control::Button5);  // set zero: too late is worse than never
    // The sensor still talks: what it sends is read while nothing can be written.
    const QString idents = rig_->Text(Control::Label8);
    rig_->sensor().Command("ident 7");
    QCOMPARE_LT(WorstZeroTimerWaitMs(kStallMs), kResponsiveMs);
    QVERIFY(rig_->Text(Control::Label8) != idents);
    QVERIFY(rig_->ActiveLook());  // a stall is no pull-out

    rig_->sensor().Command("resume");
    const int polls = rig_->Polls();
    QTRY_VERIFY_WITH_TIMEOUT(rig_->Polls() >= polls + 2, kTimeoutMs);  // polling goes on
    const auto& frames = rig_->sensor().Frames();
    QVERIFY(frames.size() > before);
    int burst = 0;
    for (std::size_t i = before; i < frames.size(); ++i) {
      QVERIFY2(frames[i].frame != Hex(CmdSetZero), "the set-zero of the stall arrived late");
      if (frames[i].atMs - frames[before].atMs < kBurstMs) ++burst;
    }
    // The one poll that waited, and perhaps the next: never the polls of the whole stall.
    QCOMPARE_LE(burst, 2);
    QVERIFY(rig_->ActiveLook());
    // The set-zero was not lost without a word: once in the log and the error box.
    QCOMPARE(rig_->Dialogs(), std::vector<std::string>{"Датчик не принял команду."});
    QCOMPARE(rig_->Log().count(QStringLiteral("Датчик не принял команду")), 1);
  }

 private:
  std::unique_ptr<ToolRig> rig_;
};

QTEST_MAIN(StalledWriterTest)
#include "stalled_writer_test.moc"
