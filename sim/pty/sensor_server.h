// Serves the sensor model on a serial line, steered from standard input.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "sensor_line.h"
#include "sim/sensor_model.h"

namespace np72::sim {

class SensorServer {
 public:
  // Logs to `log` a line "rx <hex>" for every command frame taken,
  // "tx <hex>" for every delivery written and "stalled <n>" with the filler
  // bytes of a stall; with `stamped`, each line begins with the time it was
  // logged, in seconds of CLOCK_MONOTONIC, and a space, and a read with bytes
  // that begin no command logs "skipped <n>", n counting all such bytes so
  // far, before the frames it completes: a test that sends filler between
  // frames knows which frames came after it.
  SensorServer(SensorLine& line, SensorModel& model, std::FILE* log, bool stamped = false);

  // Serves until "quit", the end of standard input, `stop` turning non-zero,
  // or the sensor vanishing (which disconnects the line). Returns the exit code.
  int Run(const volatile std::sig_atomic_t& stop);

 private:
  void ReadConsole();
  void Obey(std::string_view line);
  // False when the line has hung up.
  bool ReadLine();
  void Send(const Deliveries& deliveries);
  // Answers to commands: at once, or held back by the delay.
  void Answer(Deliveries deliveries);
  void SendDueAnswers();
  // How long the next poll may wait: until the next held answer is due.
  int PollMs() const;
  void Log(std::string_view direction, std::span<const std::uint8_t> bytes);

  void Stamp();

  SensorLine& line_;
  SensorModel& model_;
  std::FILE* log_;
  bool stamped_;
  std::string console_line_;
  bool done_ = false;
  // The sensor takes no bytes from the host: the line is not read.
  bool stalled_ = false;
  std::chrono::milliseconds delay_{0};
  struct Late {
    std::chrono::steady_clock::time_point due;
    Deliveries deliveries;
  };
  std::deque<Late> late_;
};

}  // namespace np72::sim
