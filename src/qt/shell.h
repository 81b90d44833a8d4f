// The small host services: message boxes, the quit request, the decimal
// separator, the timers' ticks and the clock.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/shell.h"
#include "platform/tick_source.h"

namespace np72::qt {

class QtDialogs final : public Dialogs {
 public:
  void ShowMessage(std::string_view text) override;
  void ShowError(std::string_view text) override;
};

class QtApplication final : public Application {
 public:
  void Terminate() override;
  // A second start has asked to quit before its window was ever shown.
  bool Terminated() const { return terminated_; }

 private:
  bool terminated_ = false;
};

class QtLocale final : public Locale {
 public:
  std::string DecimalSeparator() const override;
};

class QtTickSource final : public TickSource {
 public:
  explicit QtTickSource(std::function<void()> onTick);
  void Start(int interval_ms) override;
  void Stop() override;

 private:
  QTimer timer_;
};

class QtClock final : public Clock {
 public:
  QtClock() { elapsed_.start(); }
  std::int64_t NowMs() override { return elapsed_.elapsed(); }

 private:
  QElapsedTimer elapsed_;
};

}  // namespace np72::qt
