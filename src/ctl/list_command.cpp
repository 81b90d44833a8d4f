/*
 * Lists the sensors the host reports, one port and serial pair per line or as a sensors array,
 * without opening any port; an empty list is reported, not treated as an error.
 */
#include "ctl/commands.h"

namespace np72::ctl {

void List(const Options&, CtlHost& host, Report& report) {
  const std::vector<PluggedSensor> sensors = host.Sensors();
  Json found = Json::array();
  std::string text = sensors.empty() ? "no sensor plugged in\n" : "";
  for (const PluggedSensor& sensor : sensors) {
    found.push_back(Json{{"port", sensor.port}, {"serial", sensor.serial}});
    text += sensor.port + "  " + sensor.serial + "\n";
  }
  Json result = ResultObject("list");
  result["sensors"] = std::move(found);
  report.Line(result, text);
}

}  // namespace np72::ctl
