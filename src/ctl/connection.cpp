/*
 * Picks which plugged-in sensor a command talks to and opens its port. ChooseSensor tries --port
 * first, then --serial, and otherwise takes the single sensor the host lists. Found turns the
 * host's list into the text appended to the Usage errors. Connection chooses the sensor in its
 * initializer list, builds the session from the timeout and retry options, and opens the chosen
 * port in its body.
 */
#include "ctl/connection.h"

#include <algorithm>

#include "ctl/ctl_error.h"

namespace np72::ctl {

namespace {

std::string Found(const std::vector<PluggedSensor>& sensors) {
  if (sensors.empty()) return "no sensor is plugged in";
  std::string text = "found:";
  for (const PluggedSensor& sensor : sensors) text += " " + sensor.serial + " on " + sensor.port + ";";
  // Drops the last semicolon, so two sensors give "found: S1 on A; S2 on B".
  text.pop_back();
  return text;
}

}  // namespace

PluggedSensor ChooseSensor(const Options& options, CtlHost& host) {
  const std::vector<PluggedSensor> sensors = host.Sensors();
  if (!options.port.empty()) {
    const auto it = std::find_if(sensors.begin(), sensors.end(),
                                 [&](const PluggedSensor& sensor) { return sensor.port == options.port; });
    // A port the host does not list still yields a sensor, with an empty serial, so opening the
    // port is what reports it missing.
    return it != sensors.end() ? *it : PluggedSensor{options.port, ""};
  }
  if (!options.serial.empty()) {
    const auto named = [&](const PluggedSensor& sensor) { return sensor.serial == options.serial; };
    const auto it = std::find_if(sensors.begin(), sensors.end(), named);
    if (it == sensors.end()) {
      throw CtlError(ExitCode::Usage, "no sensor with serial " + options.serial + " is plugged in; " + Found(sensors));
    }
    // Units whose firmware gives them all one serial: the serial chooses none.
    if (std::count_if(sensors.begin(), sensors.end(), named) > 1) {
      throw CtlError(ExitCode::Usage,
                     "several sensors have serial " + options.serial + ", choose one with --port; " + Found(sensors));
    }
    return *it;
  }
  // With nothing chosen, zero sensors and two or more are both errors; only the several-sensors
  // case lists what was found.
  if (sensors.size() != 1) {
    throw CtlError(ExitCode::Usage, sensors.empty() ? "no sensor is plugged in"
                                                    : "several sensors are plugged in, choose one with --serial or "
                                                      "--port; " +
                                                          Found(sensors));
  }
  return sensors.front();
}

// sensor is declared before session, so ChooseSensor runs, and may throw, before any session
// exists; the port is opened only once both members are built.
Connection::Connection(const Options& options, CtlHost& host)
    : sensor(ChooseSensor(options, host)), session(host, {options.timeout_ms, options.retries}) {
  session.Open(sensor.port);
}

}  // namespace np72::ctl
