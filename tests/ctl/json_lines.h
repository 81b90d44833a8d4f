// np72ctl's JSON lines as docs/np72ctl.md documents them: each line kind's
// keys and types, read from the document's tables, so that a line that does
// not fit the document fails a test.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace np72::testing {

class JsonLineSchema {
 public:
  // Reads the tables under "## JSON lines" of the document at `path`.
  static JsonLineSchema FromDocument(const std::string& path);

  // What is wrong with the line, or an empty text when it fits its kind.
  std::string Check(const nlohmann::json& line) const;

  // The line kinds documented: "error", "reading", "result of info" ...
  std::vector<std::string> Kinds() const;

 private:
  struct Field {
    std::string key;
    std::string type;    // string, integer, number, boolean, object, array
    std::string object;  // the named object of an object or array
  };
  using Fields = std::vector<Field>;

  std::string CheckObject(const nlohmann::json& value, const Fields& fields, const std::string& where) const;

  std::map<std::string, Fields> lines_;    // by kind
  std::map<std::string, Fields> objects_;  // by name
};

}  // namespace np72::testing
