/*
 * Builds a JSON-line schema from a Markdown document and checks np72ctl's output lines against it.
 * FromDocument reads only the "## JSON lines" section. There, a "### " heading with
 * backtick-quoted names opens one or more field tables, and each table row adds a key, a type and,
 * optionally, the name of an object its value must match. Check picks the table by the line's
 * type, or by "result of <command>" for results. CheckObject then requires every documented key
 * with its type, recurses into named objects and refuses undocumented keys.
 */
#include "json_lines.h"

#include <fstream>
#include <regex>
#include <stdexcept>

namespace np72::testing {

namespace {

std::vector<std::string> Quoted(const std::string& text) {
  // Returns the backtick-quoted names in order: "`a` and `b`" gives a and b.
  static const std::regex kQuoted("`([^`]+)`");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kQuoted); it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

// An integer also passes as "number". kRow admits only these six words.
bool HasType(const nlohmann::json& value, const std::string& type) {
  if (type == "string") return value.is_string();
  if (type == "integer") return value.is_number_integer();
  if (type == "number") return value.is_number();
  if (type == "boolean") return value.is_boolean();
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  return false;
}

}  // namespace

JsonLineSchema JsonLineSchema::FromDocument(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Matches rows such as "| `key` | integer |" or "| `key` | object `name` |". Group 4 holds the
  // object name and is empty when there is none.
  static const std::regex kRow(R"(^\| `([^`]+)` \| (string|integer|number|boolean|object|array)( `([^`]+)`)? \|)");
  JsonLineSchema schema;
  bool in_section = false;
  std::vector<Fields*> tables;
  for (std::string line; std::getline(in, line);) {
    // Any level-2 heading ends the section unless it is exactly "## JSON lines", and it drops the
    // open tables.
    if (line.rfind("## ", 0) == 0) {
      in_section = line == "## JSON lines";
      tables.clear();
    } else if (in_section && line.rfind("### ", 0) == 0) {
      tables.clear();
      const std::vector<std::string> names = Quoted(line);
      // A heading with no quoted name leaves no table open, so its rows are ignored.
      if (names.empty()) continue;
      // "### Object `x`" defines object x, and a heading with one name defines a line kind. With
      // several names, the first is the type and each further name a command: "`result` `info`
      // `version`" opens tables for "result of info" and "result of version", and each following
      // row goes into both.
      if (line.rfind("### Object ", 0) == 0) {
        tables.push_back(&schema.objects_[names[0]]);
      } else if (names.size() == 1) {
        tables.push_back(&schema.lines_[names[0]]);
      } else {
        for (std::size_t i = 1; i < names.size(); ++i) tables.push_back(&schema.lines_[names[0] + " of " + names[i]]);
      }
    } else if (std::smatch row; !tables.empty() && std::regex_search(line, row, kRow)) {
      for (Fields* table : tables) table->push_back({row[1], row[2], row[4]});
    }
  }
  return schema;
}

std::vector<std::string> JsonLineSchema::Kinds() const {
  std::vector<std::string> kinds;
  for (const auto& [kind, fields] : lines_) kinds.push_back(kind);
  return kinds;
}

std::string JsonLineSchema::Check(const nlohmann::json& line) const {
  if (!line.is_object() || !line.contains("type") || !line["type"].is_string()) return "no \"type\": " + line.dump();
  std::string kind = line["type"];
  // A result line without "command" is looked up as "result of ?".
  if (kind == "result") kind += " of " + line.value("command", std::string("?"));
  const auto fields = lines_.find(kind);
  if (fields == lines_.end()) return "undocumented line kind \"" + kind + "\": " + line.dump();
  const std::string problem = CheckObject(line, fields->second, kind);
  // The whole line is appended once, here, while nested problems carry only their dotted path,
  // such as "result of info.settings.threshold1 is missing".
  return problem.empty() ? "" : problem + " in " + line.dump();
}

std::string JsonLineSchema::CheckObject(const nlohmann::json& value, const Fields& fields,
                                        const std::string& where) const {
  if (!value.is_object()) return where + " is not an object";
  for (const Field& field : fields) {
    const std::string path = where + "." + field.key;
    if (!value.contains(field.key)) return path + " is missing";
    const nlohmann::json& member = value[field.key];
    if (!HasType(member, field.type)) return path + " is not of type " + field.type;
    if (field.object.empty()) continue;
    const auto object = objects_.find(field.object);
    if (object == objects_.end()) return path + " names the undocumented object " + field.object;
    // A single object is wrapped in a one-element array, so one loop checks both a lone object and
    // an array of them.
    const auto elements = field.type == "array" ? member : nlohmann::json::array({member});
    for (const auto& element : elements) {
      if (std::string problem = CheckObject(element, object->second, path); !problem.empty()) return problem;
    }
  }
  // Second pass: every key present must be documented, so an extra field fails even when all
  // documented ones are right.
  for (const auto& [key, member] : value.items()) {
    const bool documented =
        std::any_of(fields.begin(), fields.end(), [&key = key](const Field& field) { return field.key == key; });
    if (!documented) return where + "." + key + " is not documented";
  }
  return "";
}

}  // namespace np72::testing
