// Takes the answer to one command out of whatever the receive path decodes,
// and passes over every other frame: an IdentFrame, a late answer to an
// earlier command, an answer of another kind.
#pragma once

#include <optional>

#include "ctl/sensor_values.h"
#include "protocol/frames.h"
#include "protocol/response_outputs.h"

namespace np72::ctl {

class AnswerCapture final : public ResponseOutputs {
 public:
  // Awaits nothing: every frame is passed over.
  AnswerCapture() = default;
  explicit AnswerCapture(CommandCode awaited) : awaited_(awaited) {}

  // The first answer to the awaited command, once it has come.
  const std::optional<Answer>& Taken() const { return taken_; }

  void ShowCount(int) override {}
  // The receive path shows a frame's dump before its view: the dump tells
  // which command the view's values answer.
  void ShowShortDump(const ShortFrame& frame) override;
  void ShowLongDump(const LongFrame& frame) override;
  void ShowIdent(std::uint8_t) override {}
  void ShowCurrentData(std::int16_t sensor_voltage, std::int16_t pressure, std::uint8_t status_flags) override;
  void ShowShortZeroAdjust(std::int16_t zero_voltage, std::int16_t pressure_voltage) override;
  void ShowSettings(std::int16_t zero_voltage, std::int16_t pressure_voltage, std::int16_t pressure_setting,
                    std::int16_t threshold1, std::int16_t threshold2, std::int16_t threshold3) override;
  void ShowVersion(std::uint16_t crc_low, std::uint16_t crc_high, std::int16_t version_major,
                   std::int16_t version_minor) override;

 private:
  // A fresh answer when the frame just shown answers the awaited command and
  // none was taken yet; else nothing.
  Answer* Take();

  std::optional<CommandCode> awaited_;
  std::optional<Answer> taken_;
  LongFrame shown_{};  // the frame whose view comes next; a short one in its first 8 bytes
  std::size_t shown_size_ = 0;
};

}  // namespace np72::ctl
