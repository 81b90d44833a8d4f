/*
 * Turns a SettingsRecord into versioned JSON and back. Writing builds the text and puts it in a
 * temporary file, which is then renamed over the target. Reading loads the bytes and parses them
 * while RepeatFinder watches for keys given twice. It then checks the format and version before
 * any other field, so a file of another version is refused for its version, not for fields it may
 * lack. FileChecker puts the file's name into every refusal, and each refusal throws, so parsing
 * stops at the first fault. Voltages are kept in the file as whole mV and multiplied back into
 * tenths.
 */
#include "ctl/settings_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include "ctl/ctl_error.h"
#include "ctl/report.h"
#include "ctl/setting_names.h"
#include "ctl/value_text.h"

namespace np72::ctl {

namespace {

// The top-level fields. ExactFields requires these and no others.
constexpr std::array<const char*, 7> kFields{"format",           "version", "saved_at", "usb_serial",
                                             "firmware_version", "crc32",   "settings"};
// Whole mV whose tenths fit the sensor's signed 16-bit field.
constexpr int kMaxVoltageMv = std::numeric_limits<std::int16_t>::max() / 10;

class FileChecker {
 public:
  explicit FileChecker(std::string_view where) : where_(where) {}

  // It never returns, so a caller may refuse inside any branch and go on as if the check passed.
  [[noreturn]] void Refuse(const std::string& why) const {
    throw CtlError(ExitCode::SettingsFile, std::string(where_) + ": " + why);
  }

  // Every field of `names` is there, and nothing else.
  void ExactFields(const Json& object, std::string_view prefix, const std::vector<std::string>& names) const {
    // Missing fields are looked for before unknown ones. The prefix gives nested fields their full
    // path, for example "settings.threshold1".
    if (!object.is_object()) Refuse(Quoted(prefix.empty() ? "the file" : prefix) + " is not a JSON object");
    for (const std::string& name : names) {
      if (!object.contains(name)) Refuse("the field " + Quoted(Path(prefix, name)) + " is missing");
    }
    for (const auto& [name, value] : object.items()) {
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        Refuse("unknown field " + Quoted(Path(prefix, name)));
      }
    }
  }

  std::string Text(const Json& object, const std::string& name) const {
    const Json& value = object.at(name);
    if (!value.is_string()) Refuse(Quoted(name) + " must be a text");
    return value.get<std::string>();
  }

  // A whole number in [low, high].
  int Integer(const Json& value, const std::string& path, int low, int high) const {
    if (!value.is_number_integer()) Refuse(Quoted(path) + " must be a whole number, not " + value.dump());
    // The range is checked before get<int>, so no out-of-range number gets narrowed. For example,
    // 40000 for a threshold is refused as "outside -32768 to 32767".
    const bool in_range = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                              : value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
    if (!in_range) {
      Refuse(Quoted(path) + " is " + value.dump() + ", outside " + std::to_string(low) + " to " + std::to_string(high));
    }
    return value.get<int>();
  }

 private:
  static std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    return quoted + '"';
  }
  static std::string Path(std::string_view prefix, std::string_view name) {
    return prefix.empty() ? std::string(name) : std::string(prefix) + "." + std::string(name);
  }

  std::string_view where_;
};

// Requires a dot with digits on each side, and either part may start with '-'. "1.5" and "-1.0"
// pass. "1." fails, and "1.5.2" fails because "5.2" is not all digits.
bool IsVersionText(std::string_view text) {
  const auto dot = text.find('.');
  const auto digits = [](std::string_view part) {
    if (!part.empty() && part.front() == '-') part.remove_prefix(1);
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return dot != std::string_view::npos && digits(text.substr(0, dot)) && digits(text.substr(dot + 1));
}

// Only "0x" followed by eight upper-case hex digits passes, which is the form Crc32Text writes.
// "0x8000000a" is refused.
bool IsCrc32Text(std::string_view text) {
  return text.size() == 10 && text.substr(0, 2) == "0x" && std::all_of(text.begin() + 2, text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
         });
}

// The path of the first field that an object of the file gives twice, which
// the parser would otherwise take silently, keeping the last; empty when none
// is. Which of the two values was meant cannot be told.
class RepeatFinder {
 public:
  // Keeps a stack of open objects, each with its path and the keys seen in it. Returning true
  // keeps every value, so the parsed document is unchanged.
  bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        // A nested object's path is its parent's path plus the key read just before it, for
        // example "settings".
        objects_.push_back({objects_.empty() ? std::string() : Path(objects_.back().path, key_), {}});
        break;
      case Json::parse_event_t::object_end:
        objects_.pop_back();
        break;
      case Json::parse_event_t::key:
        key_ = parsed.get<std::string>();
        // Only the first repeat is kept, so the refusal names the earliest one.
        if (!objects_.back().keys.insert(key_).second && repeated_.empty()) {
          repeated_ = Path(objects_.back().path, key_);
        }
        break;
      default:
        break;
    }
    return true;
  }
  const std::string& Repeated() const { return repeated_; }

 private:
  struct Object {
    std::string path;
    std::set<std::string> keys;
  };
  static std::string Path(const std::string& prefix, const std::string& name) {
    return prefix.empty() ? name : prefix + "." + name;
  }

  std::vector<Object> objects_;
  std::string key_;
  std::string repeated_;
};

// The core's texts are UTF-8, whatever the host's code page.
std::filesystem::path FilePath(const std::string& path) {
  return std::u8string(path.begin(), path.end());
}

// Without the library's "[json.exception.parse_error.101] " prefix.
std::string WithoutPrefix(const std::string& message) {
  const auto end = message.find("] ");
  return end == std::string::npos ? message : message.substr(end + 2);
}

}  // namespace

std::string SettingsFileText(const SettingsRecord& record) {
  Json file;
  file["format"] = kSettingsFormat;
  file["version"] = kSettingsFormatVersion;
  file["saved_at"] = record.saved_at;
  file["usb_serial"] = record.usb_serial;
  file["firmware_version"] = record.firmware_version;
  file["crc32"] = record.crc32;
  file["settings"] = SettingsJson(record.settings);
  // Indented by two spaces and ended with a newline, so the file is easy to read and diff.
  return file.dump(2) + "\n";
}

SettingsRecord ParseSettingsFile(std::string_view text, std::string_view where) {
  const FileChecker check(where);
  Json file;
  RepeatFinder repeats;
  try {
    // The callback sees every event as parsing runs. Its findings are used only after the parse
    // succeeds.
    file = Json::parse(text, std::ref(repeats));
  } catch (const Json::parse_error& error) {
    check.Refuse("not a settings file: " + WithoutPrefix(error.what()));
  }
  // Repeats are refused before any other check, even the format, because the parser kept the last
  // value and that may not be the one meant.
  if (!repeats.Repeated().empty()) check.Refuse("the field \"" + repeats.Repeated() + "\" is given more than once");
  if (!file.is_object()) check.Refuse("not a settings file: no JSON object");
  // The format and its version first: another version's fields may differ.
  if (!file.contains("format") || file["format"] != std::string(kSettingsFormat)) {
    check.Refuse("not a settings file: \"format\" must be \"" + std::string(kSettingsFormat) + "\"");
  }
  if (!file.contains("version")) check.Refuse("the field \"version\" is missing");
  const int version = check.Integer(file["version"], "version", 1, std::numeric_limits<int>::max());
  if (version != kSettingsFormatVersion) {
    check.Refuse("settings format version " + std::to_string(version) + " is unknown to this np72ctl, which reads " +
                 std::to_string(kSettingsFormatVersion));
  }
  // Only once the version is known are the top-level fields required to match exactly.
  check.ExactFields(file, "", {kFields.begin(), kFields.end()});

  SettingsRecord record;
  record.saved_at = check.Text(file, "saved_at");
  record.usb_serial = check.Text(file, "usb_serial");
  record.firmware_version = check.Text(file, "firmware_version");
  if (!IsVersionText(record.firmware_version)) check.Refuse("\"firmware_version\" must look like 1.5");
  record.crc32 = check.Text(file, "crc32");
  if (!IsCrc32Text(record.crc32)) check.Refuse("\"crc32\" must look like 0x80000001");

  const Json& settings = file["settings"];
  std::vector<std::string> keys;
  for (const SettingName& name : kSettingNames) keys.emplace_back(name.key);
  check.ExactFields(settings, "settings", keys);
  // The walk over kSettingNames sets each of the six fields once: the four through WritableField,
  // the two voltages directly.
  for (const SettingName& name : kSettingNames) {
    const std::string path = std::string("settings.") + name.key;
    if (IsWritable(name.setting)) {
      WritableField(record.settings.writable, name.setting) =
          static_cast<std::int16_t>(check.Integer(settings[name.key], path, std::numeric_limits<std::int16_t>::min(),
                                                  std::numeric_limits<std::int16_t>::max()));
    } else {
      // Bounding the input to ±3276 (32767 / 10) keeps the product within ±32760, so the cast to
      // int16 cannot wrap. For example, 1500 mV is stored as 15000 tenths.
      const auto tenths =
          static_cast<std::int16_t>(check.Integer(settings[name.key], path, -kMaxVoltageMv, kMaxVoltageMv) * 10);
      (name.setting == Setting::ZeroVoltage ? record.settings.zero_voltage : record.settings.pressure_voltage) = tenths;
    }
  }
  return record;
}

SettingsRecord ReadSettingsFile(const std::string& path) {
  std::error_code ignored;
  // Checked first so that a missing file gets its own message. A failing check counts as absent.
  if (!std::filesystem::exists(FilePath(path), ignored))
    throw CtlError(ExitCode::SettingsFile, path + ": no such file");
  std::ifstream in(FilePath(path), std::ios::binary);
  if (!in) throw CtlError(ExitCode::SettingsFile, path + ": cannot be read");
  std::ostringstream text;
  // The bytes are copied unchanged in binary mode. Only bad() counts as a read failure here; an
  // empty file reaches the parser and is refused there.
  text << in.rdbuf();
  if (in.bad()) throw CtlError(ExitCode::SettingsFile, path + ": cannot be read");
  return ParseSettingsFile(text.str(), path);
}

void WriteSettingsFile(const std::string& path, const SettingsRecord& record) {
  const std::filesystem::path target = FilePath(path);
  std::filesystem::path temporary = target;
  // The text is written beside the target as "<path>.partial" and then renamed over it, so a
  // failed write leaves the old file in place.
  temporary += ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << SettingsFileText(record);
    // Closing before the check catches a failure of the final flush, not just of the insertion.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw CtlError(ExitCode::Other, path + ": cannot be written");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    // Reuses `error` for the clean-up removal; the removal's own failure does not change the
    // message.
    std::filesystem::remove(temporary, error);
    throw CtlError(ExitCode::Other, path + ": cannot be written");
  }
}

}  // namespace np72::ctl
