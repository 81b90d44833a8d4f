// One reading as np72ctl prints it: a JSON line, a CSV row or a line for people.
#pragma once

#include <cstdint>
#include <string>

#include "ctl/report.h"
#include "ctl/sensor_values.h"

namespace np72::ctl {

struct ReadingLine {
  std::string time;         // local, ISO 8601 with milliseconds and the UTC offset
  std::int64_t elapsed_ms;  // since the first reading, on the monotonic clock
  Reading reading;
};

Json ReadingJson(const ReadingLine& line);
// time,elapsed_s,pressure_kpa,voltage_mv, then the five flags as 0 or 1.
std::string CsvHeader();
std::string CsvRow(const ReadingLine& line);
std::string ReadingText(const ReadingLine& line);

}  // namespace np72::ctl
