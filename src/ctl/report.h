// Where np72ctl's lines go: text for people, or one JSON object a line.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "ctl/exit_code.h"

namespace np72::ctl {

using Json = nlohmann::ordered_json;

// {"type": "result", "command": <command>}, for the command's own keys to follow.
Json ResultObject(std::string_view command);

class Report {
 public:
  Report(std::ostream& out, std::ostream& err, bool json) : out_(out), err_(err), json_(json) {}
  bool JsonLines() const { return json_; }

  // A result or a reading: the object under --json, else the text (which
  // ends with its own line break). Each line is whole on the stream before
  // the call returns, so an interrupted run leaves no half line. Output that
  // cannot be written ends the run (CtlError, ExitCode::Other).
  void Line(const ctl::Json& object, std::string_view text);
  // A line for people only, such as a CSV row; nothing under --json.
  void Text(std::string_view text);
  // A failure: a JSON error line on the output under --json, else (or when
  // the output cannot be written) a message on the error stream.
  void Error(ExitCode code, std::string_view message);

 private:
  void Flush();

  std::ostream& out_;
  std::ostream& err_;
  bool json_;
};

}  // namespace np72::ctl
