// np72-sim-tty: the simulated NP72 on a serial port of its own, such as the
// tty of a USB CDC ACM gadget, for tests on a real host driver.
//
//   np72-sim-tty PATH
//
// Logs the traffic as np72-sim-pty does, each line stamped with the time of
// CLOCK_MONOTONIC, and takes the same commands on standard input. "stall"
// only stops reading the port: the host's end fills as the sensor's buffers
// do. A hang-up (a USB pull-out) reopens the port for the next plug-in.
#include <cstdio>

#include "sensor_server.h"
#include "sim/sensor_model.h"
#include "stop_signal.h"
#include "tty_line.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
    return 2;
  }
  auto line = np72::sim::TtyLine::Open(argv[1]);
  if (!line) {
    std::perror("np72-sim-tty: open");
    return 1;
  }
  np72::sim::InstallStopSignals();
  np72::sim::SensorModel model;
  np72::sim::SensorServer server(*line, model, stdout, true);
  return server.Run(np72::sim::g_stop);
}
