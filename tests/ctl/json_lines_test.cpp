// Every JSON line np72ctl prints fits the keys and types its document gives,
// and every line kind the document gives is printed by some command.
#include "json_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ctl_fixture.h"

namespace np72::testing {
namespace {

using nlohmann::json;

// Each test reads the schema afresh from the document at NP72_CTL_DOCUMENT, so a change to the
// document's tables is felt by every test without rebuilding the expected keys.
class JsonLines : public CtlTest {
 protected:
  const JsonLineSchema schema = JsonLineSchema::FromDocument(NP72_CTL_DOCUMENT);
};

TEST_F(JsonLines, OfEveryCommandAndErrorFitTheDocument) {
  // One file in the temporary folder serves save and both loads, so the loads read what save has
  // just written.
  const std::string file = (std::filesystem::path(::testing::TempDir()) / "np72ctl-json-lines.json").string();
  // The order matters: save comes before the two loads of its file. The last three runs pass a
  // non-numeric threshold, an unknown command and a negative count, and their lines are checked
  // against the document like the rest.
  const std::vector<std::vector<std::string>> runs = {{"list"},
                                                      {"info"},
                                                      {"read", "--count", "2"},
                                                      {"settings"},
                                                      {"set", "--threshold1", "3"},
                                                      {"defaults"},
                                                      {"save", file},
                                                      {"load", file},
                                                      {"load", "--dry-run", file},
                                                      {"zero"},
                                                      {"set-zero"},
                                                      {"calibrate"},
                                                      {"short-zero"},
                                                      {"version"},
                                                      {"set", "--threshold1", "x"},
                                                      {"frobnicate"},
                                                      {"read", "--count", "-1"}};
  std::set<std::string> kinds;
  for (std::vector<std::string> args : runs) {
    // args is a copy, so inserting the global --json option leaves runs unchanged.
    args.insert(args.begin(), "--json");
    const CtlRun run = Run(args);
    // Even the failing runs must leave standard error empty: with --json every line, errors
    // included, is a JSON line on standard output.
    EXPECT_EQ(run.err, "") << ::testing::PrintToString(args);
    const auto lines = run.JsonLines();
    EXPECT_FALSE(lines.empty()) << ::testing::PrintToString(args);
    for (const json& line : lines) {
      EXPECT_EQ(schema.Check(line), "") << ::testing::PrintToString(args);
      // A result line counts under the document's name for it, so a version result is "result of
      // version"; any other line counts under its type alone, as "error" or "reading".
      kinds.insert(line["type"] == "result" ? "result of " + line["command"].get<std::string>()
                                            : line["type"].get<std::string>());
    }
  }
  std::filesystem::remove(file);
  for (const std::string& kind : schema.Kinds()) EXPECT_TRUE(kinds.count(kind)) << "never printed: " << kind;
  // Together with the loop above, this makes the printed kinds and the documented kinds the same
  // set: an undocumented kind would make kinds larger.
  EXPECT_EQ(kinds.size(), schema.Kinds().size());
}

// Each variant changes one thing in a line that fits, and each must then fail.
TEST_F(JsonLines, ThatDifferFromTheDocumentAreCaught) {
  const json good = {{"type", "result"}, {"command", "version"}, {"firmware_version", "1.5"}, {"crc32", "0x1"}};
  EXPECT_EQ(schema.Check(good), "");
  json extra = good;
  extra["spare"] = 1;
  EXPECT_NE(schema.Check(extra), "");
  json missing = good;
  missing.erase("crc32");
  EXPECT_NE(schema.Check(missing), "");
  json retyped = good;
  retyped["firmware_version"] = 1.5;
  EXPECT_NE(schema.Check(retyped), "");
  // A real settings result has a named object inside it. A text threshold there shows that the
  // check goes into the nested object.
  json nested = Run({"--json", "settings"}).Last();
  nested["settings"]["threshold1"] = "0";
  EXPECT_NE(schema.Check(nested), "");
  // A result of an undocumented command has no kind to fit.
  EXPECT_NE(schema.Check(json{{"type", "result"}, {"command", "frobnicate"}}), "");
}

}  // namespace
}  // namespace np72::testing
