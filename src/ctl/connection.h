// The sensor a command talks to: chosen by --serial or --port, else the only
// one plugged in, and its port opened.
#pragma once

#include <string>

#include "ctl/options.h"
#include "ctl/sensor_session.h"
#include "platform/ctl_host.h"

namespace np72::ctl {

// Throws CtlError (Usage) when none fits or several do and none was chosen,
// naming what was found. A --port that the host does not list is taken as it
// is, with no serial known.
PluggedSensor ChooseSensor(const Options& options, CtlHost& host);

struct Connection {
  Connection(const Options& options, CtlHost& host);

  PluggedSensor sensor;
  SensorSession session;
};

}  // namespace np72::ctl
