// The commands of np72ctl. Each reports its results through `report` and
// ends by returning, or by throwing a CtlError that carries its exit code.
#pragma once

#include "ctl/options.h"
#include "ctl/report.h"
#include "platform/ctl_host.h"

namespace np72::ctl {

void List(const Options& options, CtlHost& host, Report& report);
void Info(const Options& options, CtlHost& host, Report& report);
void Settings(const Options& options, CtlHost& host, Report& report);
void Version(const Options& options, CtlHost& host, Report& report);
void Read(const Options& options, CtlHost& host, Report& report);
void Set(const Options& options, CtlHost& host, Report& report);
void Defaults(const Options& options, CtlHost& host, Report& report);
void Save(const Options& options, CtlHost& host, Report& report);
void Load(const Options& options, CtlHost& host, Report& report);
// zero, set-zero and calibrate: the sensor answers with its settings.
void ZeroAdjust(const Options& options, CtlHost& host, Report& report);
void SetZero(const Options& options, CtlHost& host, Report& report);
void Calibrate(const Options& options, CtlHost& host, Report& report);
void ShortZeroAdjust(const Options& options, CtlHost& host, Report& report);

}  // namespace np72::ctl
