// A failure that ends a command, with the exit code that reports it.
#pragma once

#include <stdexcept>
#include <string>

#include "ctl/exit_code.h"

namespace np72::ctl {

class CtlError : public std::runtime_error {
 public:
  CtlError(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ExitCode Code() const { return code_; }

 private:
  ExitCode code_;
};

// The user asked to stop (Ctrl+C, SIGTERM) while np72ctl waited.
class Interrupted : public CtlError {
 public:
  explicit Interrupted(const std::string& message) : CtlError(ExitCode::Other, message) {}
};

}  // namespace np72::ctl
