// What the command line asked for, after parsing.
#pragma once

#include <optional>
#include <string>

namespace np72::ctl {

struct Options {
  std::string command;
  // Which sensor: by USB serial or by port; neither takes the one plugged in.
  std::string serial;
  std::string port;
  int timeout_ms = 1000;
  int retries = 2;
  bool json = false;

  // read: 0 readings means until interrupted.
  int count = 0;
  int interval_ms = 500;
  bool csv = false;

  // set: the values as typed, checked before anything is sent.
  std::optional<std::string> pressure_setting;
  std::optional<std::string> threshold1;
  std::optional<std::string> threshold2;
  std::optional<std::string> threshold3;

  // save, load
  std::string file;
  bool dry_run = false;
  bool force = false;
};

}  // namespace np72::ctl
