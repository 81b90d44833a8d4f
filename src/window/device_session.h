// The state that lives for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "protocol/frames.h"
#include "protocol/response_receiver.h"

namespace np72 {

// The last 200 voltage readings behind the chart, in whole mV.
struct VoltageHistory {
  static constexpr int kSlots = 200;
  std::array<std::int32_t, kSlots + 1> readings{};  // numbered 1 to 200; [0] unused
  std::int32_t writePosition = 1;
};

// A settings value as the sensor reported it, and its field's text then.
// While nobody has changed the field, a settings write sends the value
// itself: a value of more than four characters is shown cut.
struct ReportedSetting {
  bool valid = false;
  std::int16_t value = 0;
  std::string shown;
};

struct DeviceSession {
  ShortFrame ShortSendBuffer{};
  LongFrame LongSendBuffer{};
  bool SkipNextPoll = false;
  // Holds ShortReceiveBuffer, LongReceiveBuffer and an unfinished frame.
  ResponseReceiver Receiver;
  std::int16_t IdentCount = 0;
  std::int16_t TickCount = 0;
  std::uint16_t PrevDevCode = 0;
  std::uint16_t CurDevCode = 0;
  // The device instance (USB\VID_0483&PID_5740\<serial>) whose arrival opened
  // the port; empty while no sensor is open.
  std::string OpenedDevice;
  // That sensor went, but closing its port failed: the port is still open.
  bool OpenedDeviceGone = false;
  // The sensor whose port could not be opened: Label10 shows the port error
  // until the sensor goes or a port opens.
  std::string UnopenedDevice;
  VoltageHistory History;
  // In the order MaskEdit4, MaskEdit3, MaskEdit2, MaskEdit1.
  std::array<ReportedSetting, 4> Reported{};
};

}  // namespace np72
