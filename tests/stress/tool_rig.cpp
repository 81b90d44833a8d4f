/*
 * Drives the Qt front end with its real serial device against a simulator on a pty, with a hotplug
 * fed by injected device events. Arrivals reach the front end through the hotplug receiver set in
 * the constructor. StartSensor must come before PlugIn, sensor() or Polls, since those use sim_.
 */
#include "tool_rig.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "control_text.h"
#include "sim/hex_text.h"
#include "sim/host_commands.h"

namespace np72::stress {

namespace {

// The static counter makes every call unique: the second rig in process 1234 gets the base name
// followed by ".1234.2". So rigs in one process, or in parallel processes, take different guards.
std::string OwnGuardName() {
  static int rigs = 0;
  return qt::GuardName("np72-stress") + "." + std::to_string(getpid()) + "." + std::to_string(++rigs);
}

}  // namespace

// front_ is built only in the body, once every member it gets references to exists. The receiver
// is set after it, so events find a front end.
ToolRig::ToolRig() : guard_(OwnGuardName()) {
  front_ = std::make_unique<qt::FrontEnd>(qt::Host{serial_, hotplug_, hotplug_, guard_, dialogs_});
  hotplug_.SetReceiver([this](const DeviceChange& event) { front_->DeviceChanged(event); });
}

// The window and front end go before the simulator, so the tool's port closes before its pty
// disappears.
ToolRig::~ToolRig() {
  front_->window().close();
  front_.reset();
  sim_.reset();
}

bool ToolRig::StartSensor() {
  sim_ = std::make_unique<SimPty>();
  return sim_->Start(QStringLiteral(NP72_SIM_PTY));
}

void ToolRig::StopSensor() { sim_.reset(); }

void ToolRig::ShowWindow() {
  front_->Start();
  QVERIFY(QTest::qWaitForWindowExposed(&front_->window()));
}

void ToolRig::PlugIn() {
  // Remembered so that Unplug removes the same node.
  plugged_ = sim_->SlavePath();
  source_.Inject(SensorTty("add", plugged_));
}

void ToolRig::Unplug() { source_.Inject(SensorTty("remove", plugged_)); }

QString ToolRig::Text(Control control) { return TextOf(front_->window().widget(control)); }

void ToolRig::ClearShown(Control control) {
  // Assumes the control is a QLineEdit.
  static_cast<QLineEdit*>(front_->window().widget(control))->clear();
}

bool ToolRig::StartWithLiveValues() {
  if (!StartSensor()) return false;
  ShowWindow();
  PlugIn();
  // Stops at the first failed step. The active look is checked right after the injected arrival,
  // without waiting, and then the first reading has up to kTimeoutMs to show.
  return ActiveLook() && QTest::qWaitFor([this] { return !Text(Control::Edit13).isEmpty(); }, kTimeoutMs);
}

bool ToolRig::ActiveLook() {
  return Text(Control::Label10) == QStringLiteral("Устройство активно") &&
         front_->window().widget(Control::Panel2)->isVisible() &&
         front_->window().widget(Control::GroupBox4)->isVisible();
}

bool ToolRig::WaitingLook() {
  return Text(Control::Label10) == QStringLiteral("Устройство не определено") &&
         !front_->window().widget(Control::Panel2)->isVisible() &&
         !front_->window().widget(Control::GroupBox4)->isVisible();
}

QStringList ToolRig::Log() {
  const QString text = Text(Control::LogMemo);
  // Empty text gives an empty list rather than one empty line.
  return text.isEmpty() ? QStringList{} : text.split('\n');
}

void ToolRig::ClearLog() { Click(Control::Button11); }

void ToolRig::Click(Control button) { static_cast<QAbstractButton*>(front_->window().widget(button))->click(); }

int ToolRig::Polls() {
  // Polls are counted as received frames whose hex text equals a poll command's.
  static const QString poll = QString::fromStdString(sim::HexText(sim::ShortCommand(CmdPollCurrent)));
  return sim_->Count(poll);
}

}  // namespace np72::stress
