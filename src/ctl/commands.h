// The commands of np72ctl. Each reports its results through `report` and
// ends by returning, or by throwing a CtlError that carries its exit code.
#pragma once

#include "ctl/options.h"
#include "ctl/report.h"
#include "platform/ctl_host.h"

namespace np72::ctl {

void List(const Options& options, CtlHost& host, Report& report);

}  // namespace np72::ctl
