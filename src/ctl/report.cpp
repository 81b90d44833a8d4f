#include "ctl/report.h"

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
  out_.flush();
}

void Report::Text(std::string_view text) {
  if (json_) return;
  out_ << text;
  out_.flush();
}

void Report::Error(ExitCode code, std::string_view message) {
  if (json_) {
    Line(Json{{"type", "error"}, {"code", static_cast<int>(code)}, {"message", message}}, "");
  } else {
    err_ << "np72ctl: " << message << '\n';
    err_.flush();
  }
}

}  // namespace np72::ctl
