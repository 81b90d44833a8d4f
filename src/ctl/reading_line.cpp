/*
 * Turns one ReadingLine into its three printed forms, sharing the conversions so JSON, CSV and
 * text agree. Pressure is taken in hundredths of a kPa and elapsed time in milliseconds. The flags
 * are walked in kFlagNames order, so the CSV header and every row keep the same columns.
 */
#include "ctl/reading_line.h"

#include "ctl/value_text.h"

namespace np72::ctl {

namespace {

double Kpa(const Reading& reading) {
  // Dividing by 100.0 keeps the fraction: pressure 10132 gives 101.32 kPa.
  return reading.pressure / 100.0;
}
double Seconds(std::int64_t ms) {
  // 1500 ms gives 1.5 s, printed as 1.500 in CSV and text.
  return static_cast<double>(ms) / 1000.0;
}

}  // namespace

Json ReadingJson(const ReadingLine& line) {
  return Json{{"type", "reading"},
              {"time", line.time},
              {"elapsed_s", Seconds(line.elapsed_ms)},
              {"pressure_kpa", Kpa(line.reading)},
              {"voltage_mv", WholeMv(line.reading.sensor_voltage)},
              {"flags", FlagsJson(line.reading.flags)}};
}

std::string CsvHeader() {
  std::string header = "time,elapsed_s,pressure_kpa,voltage_mv";
  for (const FlagName& flag : kFlagNames) header += std::string(",") + flag.name;
  return header + "\n";
}

std::string CsvRow(const ReadingLine& line) {
  std::string row = line.time + "," + Fixed(Seconds(line.elapsed_ms), 3) + "," + Fixed(Kpa(line.reading), 2) + "," +
                    std::to_string(WholeMv(line.reading.sensor_voltage));
  // Every flag gets a column, 1 when its mask bit is set, so rows stay as wide as the header.
  for (const FlagName& flag : kFlagNames) row += (line.reading.flags & flag.mask) != 0 ? ",1" : ",0";
  return row + "\n";
}

std::string ReadingText(const ReadingLine& line) {
  std::string text = line.time + "  " + Fixed(Seconds(line.elapsed_ms), 3) + " s  " + Fixed(Kpa(line.reading), 2) +
                     " kPa  " + std::to_string(WholeMv(line.reading.sensor_voltage)) + " mV";
  for (const FlagName& flag : kFlagNames) {
    // The text form names only the flags that are set.
    if ((line.reading.flags & flag.mask) != 0) text += std::string("  ") + flag.name;
  }
  return text + "\n";
}

}  // namespace np72::ctl
