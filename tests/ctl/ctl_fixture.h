// Runs np72ctl against the fake host and its simulated sensor.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fake_ctl_host.h"

namespace np72::testing {

struct CtlRun {
  int code = -1;
  std::string out;
  std::string err;
  // Every line of the output, each parsed as JSON (a test fails on one that is not).
  std::vector<nlohmann::json> JsonLines() const;
  // The last JSON line: the result or the error.
  nlohmann::json Last() const;
};

class CtlTest : public ::testing::Test {
 protected:
  CtlRun Run(const std::vector<std::string>& args);

  FakeCtlHost host;
};

}  // namespace np72::testing
