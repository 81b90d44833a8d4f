/*
 * Parses one console line into a Command, where the first word chooses the kind and the trimmed
 * rest is its argument. vanish, stall, resume and quit only match when nothing follows them, and
 * the other words need an argument that parses completely, otherwise the line is Unknown. Numbers
 * go through std::from_chars, so a leading plus, inner spaces or trailing text are refused.
 */
#include "console_command.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace np72::sim::console {

namespace {

// Spaces, tabs and carriage returns are cut from both ends; a line of nothing but these gives an
// empty view.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

template <class T>
std::optional<T> NumberIn(std::string_view text, int base = 10) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be the number: "12x" and "" both fail, and so does a value outside T's
  // range.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  // Each pass trims again, so runs of spaces or tabs between words count as one separator.
  while (!(text = Trimmed(text)).empty()) {
    const auto space = text.find_first_of(" \t");
    words.push_back(text.substr(0, space));
    if (space == std::string_view::npos) break;
    text.remove_prefix(space);
  }
  return words;
}

std::optional<Settings> SettingsIn(std::string_view text) {
  const std::vector<std::string_view> words = Words(text);
  // Exactly six signed 16-bit numbers are needed, in order; "1 2 3 4 5 x" or a seventh word gives
  // no settings.
  if (words.size() != 6) return std::nullopt;
  std::int16_t values[6];
  for (std::size_t i = 0; i < 6; ++i) {
    const auto value = NumberIn<std::int16_t>(words[i]);
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  return Settings{values[0], values[1], values[2], values[3], values[4], values[5]};
}

std::optional<FirmwareVersion> VersionIn(std::string_view text) {
  const std::vector<std::string_view> words = Words(text);
  if (words.size() != 3) return std::nullopt;
  const auto major = NumberIn<std::int16_t>(words[0]);
  const auto minor = NumberIn<std::int16_t>(words[1]);
  // The checksum word is read as hexadecimal with no prefix, so "1A2B" parses but "0x1A2B" does
  // not.
  const auto crc = NumberIn<std::uint32_t>(words[2], 16);
  if (!major || !minor || !crc) return std::nullopt;
  return FirmwareVersion{*major, *minor, *crc};
}

}  // namespace

Command Parse(std::string_view line) {
  line = Trimmed(line);
  if (line.empty()) return Blank{};
  // Only a space separates the command word, so "fault\tsplit" stays one word with no argument and
  // ends as Unknown.
  const auto space = line.find(' ');
  const std::string_view word = line.substr(0, space);
  const std::string_view argument =
      space == std::string_view::npos ? std::string_view() : Trimmed(line.substr(space));
  if (argument.empty()) {
    if (word == "vanish") return Vanish{};
    if (word == "stall") return Stall{};
    if (word == "resume") return Resume{};
    if (word == "quit") return Quit{};
    return Unknown{};
  }
  if (word == "fault") {
    if (const auto fault = FaultNamed(argument)) return SetFault{*fault};
  } else if (word == "ident") {
    // Identifiers from 0 to 255 are accepted; 256 makes the line Unknown.
    if (const auto id = NumberIn<std::size_t>(argument); id && *id <= 0xFF) {
      return SendIdent{static_cast<std::uint8_t>(*id)};
    }
  } else if (word == "garbage") {
    if (const auto count = NumberIn<std::size_t>(argument)) return SendGarbage{*count};
  } else if (word == "cut") {
    if (const auto after = NumberIn<std::size_t>(argument)) return CutAnswers{*after};
  } else if (word == "delay") {
    // A negative delay such as -5 parses as an int but is refused here.
    if (const auto ms = NumberIn<int>(argument); ms && *ms >= 0) return DelayAnswers{*ms};
  } else if (word == "settings") {
    if (const auto settings = SettingsIn(argument)) return StoreSettings{*settings};
  } else if (word == "version") {
    if (const auto version = VersionIn(argument)) return SetVersion{*version};
  }
  return Unknown{};
}

}  // namespace np72::sim::console
