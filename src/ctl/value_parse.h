// Numbers typed on the command line, checked before anything is sent.
#pragma once

#include <cstdint>
#include <string_view>

namespace np72::ctl {

// A decimal integer in the sensor's signed 16-bit range, with an optional
// '-'. Throws CtlError (Usage) naming `where` (the option) and the text.
std::int16_t ParseSigned16(std::string_view text, std::string_view where);

}  // namespace np72::ctl
