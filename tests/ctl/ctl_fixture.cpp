/*
 * Runs np72ctl in process against the fixture's fake host and captures exit code, stdout and
 * stderr in a CtlRun. Tests can then parse stdout line by line as JSON and check the last line,
 * which is the result or the error.
 */
#include "ctl_fixture.h"

#include <sstream>

#include "ctl/run.h"

namespace np72::testing {

std::vector<nlohmann::json> CtlRun::JsonLines() const {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    try {
      lines.push_back(nlohmann::json::parse(line));
    } catch (const nlohmann::json::parse_error& error) {
      // The test is marked failed, but the loop goes on, so the remaining lines are still
      // returned.
      ADD_FAILURE() << "not a JSON line: " << line << " (" << error.what() << ")";
    }
  }
  return lines;
}

nlohmann::json CtlRun::Last() const {
  const auto lines = JsonLines();
  // Empty output gives a null value, which equals no expected object.
  return lines.empty() ? nlohmann::json() : lines.back();
}

CtlRun CtlTest::Run(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  CtlRun run;
  run.code = RunNp72ctl(args, host, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace np72::testing
