/*
 * Parses a typed value with std::from_chars into 64 bits. It narrows to int16 only after the range
 * check, and any failure throws a Usage error that quotes the option and the text.
 */
#include "ctl/value_parse.h"

#include <charconv>
#include <limits>
#include <string>

#include "ctl/ctl_error.h"

namespace np72::ctl {

std::int16_t ParseSigned16(std::string_view text, std::string_view where) {
  const std::string quoted = std::string(where) + ": '" + std::string(text) + "' ";
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts no leading '+' or space, and trailing text such as "12a" leaves end short,
  // so these are refused as not a whole number. "40000" parses but fails the range check.
  if (text.empty() || end != text.data() + text.size() || error == std::errc::invalid_argument) {
    throw CtlError(ExitCode::Usage, quoted + "is not a whole number");
  }
  if (error == std::errc::result_out_of_range || value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    throw CtlError(ExitCode::Usage, quoted + "is outside the sensor's range -32768 to 32767");
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace np72::ctl
