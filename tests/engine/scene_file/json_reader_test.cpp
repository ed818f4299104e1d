/*
 * Runs JSON texts through ReadJson and compares the whole outcome: the ok flag, the value and the
 * exact error text. A failed read must give a null value and name the place, as a JSON pointer for
 * repeated keys and excess depth, as line and column for syntax errors. Reads at the limit must
 * still succeed, so the bound is tested from both sides.
 */
#include "engine/scene_file/json_reader.hpp"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(JsonReader, DepthAndRepeatedKeysAreErrorsWithTheirPointer) {
  struct Case {
    const char* label;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"a key given twice", R"({"a": 1, "b": 2, "a": 3})", "(top level): the key \"a\" is given twice"},
      {"deep inside arrays and objects",
       R"({"elements": [{"name": "x"}, {"settings": {"p": 1, "p": 2}}]})",
       "/elements/1/settings: the key \"p\" is given twice"},
      {"the same key spelt with an escape", R"({"k": 1, "\u006b": 2})", "(top level): the key \"k\" is given twice"},
      {"pointer escapes", R"({"a/b": {"c~": [0, {"d": 1, "d": 1}]}})", "/a~1b/c~0/1: the key \"d\" is given twice"},
      {"one level too deep", std::string(5, '[') + std::string(5, ']'), "/0/0/0/0: nested deeper than 4 levels"},
      {"syntax", "{\n  \"a\": tru}", "parse error at line 2, column 11: syntax error while parsing value - invalid literal; last read: '\"a\": tru}'"},
  };
  for (const Case& c : cases) {
    // With a limit of 4, the case of five brackets fails at its fifth array, whose pointer
    // /0/0/0/0 has one step fewer than its level.
    JsonRead r = ReadJson(c.text, 4);
    EXPECT_FALSE(r.ok()) << c.label;
    EXPECT_TRUE(r.value.is_null()) << c.label;
    EXPECT_EQ(r.error, c.error) << c.label;
  }
  // At the bound, and equal keys in different objects, are fine
  JsonRead r = ReadJson(R"([[[{"a": 1}, {"a": 2}]]])", 4);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.value[0][0][1]["a"], 2);
}

TEST(JsonReader, HostileNestingStopsAtTheBound) {
  // 10^6 levels: the reader stops at the bound instead of building (or recursing) further
  const std::string text = std::string(1000000, '[') + std::string(1000000, ']');
  // No limit is passed, so the 256 in the expected message is ReadJson's default.
  JsonRead r = ReadJson(text);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find(": nested deeper than 256 levels"), std::string::npos);
}

}  // namespace
}  // namespace tv
