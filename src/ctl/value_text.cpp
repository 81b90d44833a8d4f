/*
 * Formats sensor values without the locale, using to_chars and to_string. The six settings are
 * keyed and labelled from the kSettingNames table through ShownValue, so the JSON, the text lines
 * and the settings file all agree. FlagsJson turns each kFlagNames mask into a true or false under
 * its name.
 */
#include "ctl/value_text.h"

#include <array>
#include <charconv>

#include "ctl/setting_names.h"

namespace np72::ctl {

int WholeMv(std::int16_t tenths) {
  return tenths / 10;
}

std::string Fixed(double value, int decimals) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
  return std::string(text.data(), end.ptr);
}

std::string Crc32Text(std::uint32_t crc32) {
  std::array<char, 8> digits{};
  std::string text = "0x00000000";
  // to_chars writes only the significant hex digits, at most eight for 32 bits. These are
  // right-aligned into the zero-filled template and upper-cased, so 0x1a becomes "0x0000001A".
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), crc32, 16).ptr;
  const auto count = static_cast<std::size_t>(end - digits.data());
  for (std::size_t i = 0; i < count; ++i) {
    const char digit = digits[i];
    text[text.size() - count + i] = digit >= 'a' ? static_cast<char>(digit - 'a' + 'A') : digit;
  }
  return text;
}

std::string VersionText(const Firmware& firmware) {
  return std::to_string(firmware.major) + "." + std::to_string(firmware.minor);
}

Json SettingsJson(const SensorSettings& settings) {
  Json json;
  for (const SettingName& name : kSettingNames) json[name.key] = ShownValue(settings, name.setting);
  return json;
}

std::string SettingText(const SensorSettings& settings, const SettingName& name) {
  return std::string(name.label) + ": " + std::to_string(ShownValue(settings, name.setting)) + "\n";
}

std::string SettingsText(const SensorSettings& settings) {
  std::string text;
  for (const SettingName& name : kSettingNames) text += SettingText(settings, name);
  return text;
}

Json WritableJson(const WritableSettings& values) {
  Json json;
  for (const SettingName& name : kSettingNames) {
    // The zero voltages only satisfy ShownValue's signature. The two voltage keys are skipped, so
    // just the four writable keys appear.
    if (IsWritable(name.setting)) json[name.key] = ShownValue(SensorSettings{0, 0, values}, name.setting);
  }
  return json;
}

Json FlagsJson(std::uint8_t flags) {
  Json json;
  for (const FlagName& flag : kFlagNames) json[flag.name] = (flags & flag.mask) != 0;
  return json;
}

}  // namespace np72::ctl
