#include "ctl/report.h"

#include "ctl/ctl_error.h"

namespace np72::ctl {

Json ResultObject(std::string_view command) {
  return Json{{"type", "result"}, {"command", command}};
}

void Report::Line(const ctl::Json& object, std::string_view text) {
  if (json_) {
    out_ << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  } else {
    out_ << text;
  }
  Flush();
}

void Report::Text(std::string_view text) {
  if (json_) return;
  out_ << text;
  Flush();
}

void Report::Flush() {
  out_.flush();
  // A full disk or a closed file: the script would take the lost lines for a
  // run that had nothing to say.
  if (!out_) throw CtlError(ExitCode::Other, "cannot write the output");
}

void Report::Error(ExitCode code, std::string_view message) {
  // Where the output cannot be written, the error can still be read there.
  if (json_ && out_) {
    Line(Json{{"type", "error"}, {"code", static_cast<int>(code)}, {"message", message}}, "");
  } else {
    err_ << "np72ctl: " << message << '\n';
    err_.flush();
  }
}

}  // namespace np72::ctl
