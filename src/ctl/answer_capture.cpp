/*
 * Captures the first answer to an awaited command by pairing each frame's dump with the typed view
 * the receive path shows after it. The dump methods copy the raw frame into shown_ and record its
 * length. Each view method then calls Take, which checks that frame with Answers against the
 * awaited code. Only on the first match does Take create taken_ and stamp the code, and the view
 * then fills the part of Answer it carries. A view seen before any dump, after an answer was
 * taken, or with nothing awaited changes nothing.
 */
#include "ctl/answer_capture.h"

#include <algorithm>
#include <span>

#include "protocol/command_answers.h"

namespace np72::ctl {

void AnswerCapture::ShowShortDump(const ShortFrame& frame) {
  // A short frame overwrites only the first bytes of shown_; the bytes after it keep whatever an
  // earlier long frame left there, so shown_size_ is what bounds the span Take checks.
  std::copy(frame.begin(), frame.end(), shown_.begin());
  shown_size_ = frame.size();
}

void AnswerCapture::ShowLongDump(const LongFrame& frame) {
  shown_ = frame;
  shown_size_ = frame.size();
}

Answer* AnswerCapture::Take() {
  const std::span<const std::uint8_t> frame(shown_.data(), shown_size_);
  // Once taken_ holds a value, every later view is passed over, so the first matching answer is
  // the one kept.
  if (taken_ || !awaited_ || frame.empty() || !Answers(frame, *awaited_)) return nullptr;
  taken_.emplace();
  taken_->code = *awaited_;
  return &*taken_;
}

void AnswerCapture::ShowCurrentData(std::int16_t sensor_voltage, std::int16_t pressure, std::uint8_t status_flags) {
  if (Answer* answer = Take()) answer->reading = {sensor_voltage, pressure, status_flags};
}

void AnswerCapture::ShowShortZeroAdjust(std::int16_t zero_voltage, std::int16_t pressure_voltage) {
  if (Answer* answer = Take()) {
    answer->settings.zero_voltage = zero_voltage;
    answer->settings.pressure_voltage = pressure_voltage;
  }
}

void AnswerCapture::ShowSettings(std::int16_t zero_voltage, std::int16_t pressure_voltage,
                                 std::int16_t pressure_setting, std::int16_t threshold1, std::int16_t threshold2,
                                 std::int16_t threshold3) {
  if (Answer* answer = Take()) {
    answer->settings = {zero_voltage, pressure_voltage, {pressure_setting, threshold1, threshold2, threshold3}};
  }
}

void AnswerCapture::ShowVersion(std::uint16_t crc_low, std::uint16_t crc_high, std::int16_t version_major,
                                std::int16_t version_minor) {
  if (Answer* answer = Take()) {
    // The cast comes before the shift so the high half lands in bits 16 to 31; crc_high 0x1234 and
    // crc_low 0xABCD give 0x1234ABCD.
    answer->firmware = {version_major, version_minor, static_cast<std::uint32_t>(crc_high) << 16 | crc_low};
  }
}

}  // namespace np72::ctl
