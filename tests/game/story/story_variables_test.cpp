/*
 * Checks the small language that story scripts use to change, test and print variables. Set
 * statements and conditions take the same two steps: the text is parsed into a result holding
 * either a parsed object or an error, and the parsed object is then run against a StoryVariables
 * map. The parser is not given the variables, so an error depends on the text alone. The tests are
 * largely tables of input and expected outcome, and a failing row prints its input so that it can
 * be found.
 */
#include "game/story/story_variables.hpp"

#include <gtest/gtest.h>

namespace tovalen {
namespace {

// Puts the whole map on one line, so that one comparison also catches a variable that was added,
// lost or given another kind. The order is the map's own, not that of insertion: 好感度 is inserted
// first below but printed last.
std::string Show(const StoryVariables& vars) {
  std::string out;
  for (const auto& [name, value] : vars) {
    if (!out.empty()) out += " ";
    out += name + "=" + FormatStoryValue(value) + ":" + KindName(KindOf(value));
  }
  return out;
}

TEST(StoryVariables, SetStatementsApplyInOrder) {
  struct Case {
    const char* argument;
    const char* after;  // the variables after applying it to {好感度=1, flag=true, name="林"}
  };
  // A missing variable counts as 0, so 新的_1 -= 4 creates it with -4. A text counts as 0 too: name
  // += 1 drops 林 and leaves the number 1.
  const Case cases[] = {
      {"好感度 = 5", "flag=true:true/false name=林:text 好感度=5:number"},
      {"好感度 += 2", "flag=true:true/false name=林:text 好感度=3:number"},
      {"好感度 -= -2", "flag=true:true/false name=林:text 好感度=3:number"},
      {"新的_1 -= 4", "flag=true:true/false name=林:text 好感度=1:number 新的_1=-4:number"},
      {"flag += 1", "flag=2:number name=林:text 好感度=1:number"},  // true counts as 1
      {"name += 1", "flag=true:true/false name=1:number 好感度=1:number"},
      {"flag = FALSE", "flag=false:true/false name=林:text 好感度=1:number"},
      {"name = \"小 林\"", "flag=true:true/false name=小 林:text 好感度=1:number"},
      {"name = \xE2\x80\x9C小林\xE2\x80\x9D", "flag=true:true/false name=小林:text 好感度=1:number"},
      {"name=\"\"", "flag=true:true/false name=:text 好感度=1:number"},
      {"好感度 = 9223372036854775807", "flag=true:true/false name=林:text 好感度=9223372036854775807:number"},
  };
  for (const Case& c : cases) {
    // Built anew for each row, so that no row sees what an earlier one changed.
    StoryVariables vars{{"好感度", std::int64_t{1}}, {"flag", true}, {"name", std::string("林")}};
    ParsedSet parsed = ParseSet(c.argument);
    // Fatal, because the next step dereferences parsed.set.
    ASSERT_TRUE(parsed.set) << c.argument << ": " << parsed.error;
    ApplySet(*parsed.set, vars);
    EXPECT_EQ(Show(vars), c.after) << c.argument;
  }
}

TEST(StoryVariables, AdditionSaturates) {
  // Starts at the largest 64-bit signed value, so any positive addition must stay there instead of
  // wrapping to a negative number.
  StoryVariables vars{{"n", std::int64_t{9223372036854775807}}};
  ApplySet(*ParseSet("n += 5").set, vars);
  EXPECT_EQ(FormatStoryValue(vars["n"]), "9223372036854775807");
  // m is unset and starts from 0. Subtracting the smallest value would give 9223372036854775808,
  // one above the maximum, so the result is clamped. Negating the operand first and then adding
  // would already overflow.
  ApplySet(*ParseSet("m -= -9223372036854775808").set, vars);
  EXPECT_EQ(FormatStoryValue(vars["m"]), "9223372036854775807");
}

TEST(StoryVariables, MalformedSetStatementsSayWhy) {
  // The message depends on the operator: += takes only a whole number, while = also takes true,
  // false or a quoted text. A literal too large for 64 bits is refused here and not clamped,
  // unlike a sum that grows too large.
  const std::pair<const char*, const char*> cases[] = {
      {"", "a variable name was expected"},
      {"1x = 2", "a variable name was expected"},
      {"x", "expected =, += or -= after the variable name"},
      {"x == 1", "expected =, += or -= after the variable name"},
      {"x += many", "a whole number was expected after +="},
      {"x += 1.5", "a whole number was expected after +="},
      {"x = \"open", "a value (a whole number, true, false or a quoted text) was expected after ="},
      {"x = yes", "a value (a whole number, true, false or a quoted text) was expected after ="},
      {"x = 99999999999999999999", "a value (a whole number, true, false or a quoted text) was expected after ="},
  };
  for (const auto& [argument, error] : cases) {
    ParsedSet parsed = ParseSet(argument);
    EXPECT_FALSE(parsed.set) << argument;
    EXPECT_EQ(parsed.error, error) << argument;
  }
}

TEST(StoryVariables, ConditionsHoldAsWritten) {
  const StoryVariables vars{{"好感度", std::int64_t{3}}, {"secret", true}, {"name", std::string("林")},
                            {"zero", std::int64_t{0}}, {"empty", std::string()}};
  // A bare name holds when its value is true, a number other than 0 or a text that is not empty;
  // an unset name does not hold.
  const std::pair<const char*, bool> cases[] = {
      {"secret", true},
      {"not secret", false},
      {"unset", false},
      {"not unset", true},
      {"zero", false},
      {"empty", false},
      {"name", true},
      {"好感度 >= 3", true},
      {"好感度 > 3", false},
      {"好感度<4", true},
      {"好感度 <= 2", false},
      {"好感度 == 3", true},
      {"好感度 != 3", false},
      {"unset == 0", true},           // unset reads as the compared kind's zero
      {"unset == false", true},
      {"unset == \"\"", true},
      {"name == \"林\"", true},
      {"name == \xE2\x80\x9C林\xE2\x80\x9D", true},
      {"name < \"z\"", false},       // byte order: 林 sorts after z
      {"好感度 == true", false},      // different kinds are never equal
      {"好感度 != \"3\"", true},
      {"secret and 好感度 > 5", false},
      {"secret or 好感度 > 5", true},
      {"zero or zero and secret", false},
      {"secret or zero and unset", true},  // and binds tighter
      {"(secret or zero) and unset", false},
      {"not (zero or unset)", true},
      {"not not secret", true},
      {"NOT secret AND 好感度 == 3", false},
      {"nothing", false},  // a name that starts with a keyword
      {"  secret  ", true},
  };
  for (const auto& [text, holds] : cases) {
    ParsedCondition parsed = ParseCondition(text);
    ASSERT_TRUE(parsed.condition) << text << ": " << parsed.error << " at " << parsed.column;
    EXPECT_EQ(parsed.condition->Holds(vars), holds) << text;
  }
}

TEST(StoryVariables, MalformedConditionsNameTheColumn) {
  struct Case {
    const char* text;
    const char* error;
    // Counted from 1 in characters, not bytes: in "好感度 = 3" three characters and a space come
    // before the sign, so it is at 5. When something is missing at the end, the column is one past
    // the text, as 11 for the ten characters of "secret and".
    int column;
  };
  const Case cases[] = {
      {"", "a condition is missing", 1},
      {"secret and", "a variable name is missing", 11},
      {"(secret", "a closing ')' is missing", 8},
      {"secret)", "unexpected text after the condition", 7},
      {"好感度 = 3", "unknown comparison (use == != < <= > >=)", 5},
      {"好感度 >= many", "a value (a whole number, true, false or a quoted text) was expected", 8},
      {"好感度 >= \"open", "a value (a whole number, true, false or a quoted text) was expected", 8},
      {"a b", "unexpected text after the condition", 3},
      {"3 > a", "a variable name was expected", 1},
  };
  for (const Case& c : cases) {
    ParsedCondition parsed = ParseCondition(c.text);
    EXPECT_FALSE(parsed.condition) << c.text;
    EXPECT_EQ(parsed.error, c.error) << c.text;
    EXPECT_EQ(parsed.column, c.column) << c.text;
  }
  // One parenthesis more than the limit allows. The text is otherwise well formed, so that depth
  // is the only possible reason for the error.
  std::string deep(MaxConditionDepth + 1, '(');
  deep += "a";
  deep.append(MaxConditionDepth + 1, ')');
  EXPECT_EQ(ParseCondition(deep).error, "the condition is nested too deeply");
  std::string deepNot;
  // A chain of not nests without any parenthesis. It has to be refused as well, since a parser
  // that recursed once per word could exhaust the call stack here.
  for (int i = 0; i < 100000; ++i) deepNot += "not ";
  EXPECT_FALSE(ParseCondition(deepNot + "a").condition);
}

TEST(StoryVariables, ConditionsListWhatTheyRead) {
  std::string reads;
  // The callback gets the value a name is compared with, or null for a bare name. Names come in
  // the order written, including those under not, and nothing is evaluated, so no variables are
  // needed.
  ParseCondition("a and (not b or c == 2)").condition->ForEachRead([&](std::string_view name, const StoryValue* v) {
    reads += name;
    if (v) {
      reads += '=';
      reads += FormatStoryValue(*v);
    }
    reads += ' ';
  });
  EXPECT_EQ(reads, "a b c=2 ");
}

TEST(StoryVariables, TextsShowValues) {
  const StoryVariables vars{{"好感度", std::int64_t{3}}, {"flag", false}, {"name", std::string("林")}};
  // Only braces around a valid name are replaced; anything else stays as typed, down to the spaces
  // in "{ 好感度 }". Doubled braces stand for one literal brace and are read from the left: in
  // "{{{好感度}}}" the first two give "{", the next opens the name, and after its closing brace the
  // last two give "}".
  const std::pair<const char*, const char*> cases[] = {
      {"没有括号", "没有括号"},
      {"好感度：{好感度}", "好感度：3"},
      {"{name}和{name}", "林和林"},
      {"{flag}", "false"},
      {"{unset}!", "!"},
      {"{{好感度}}", "{好感度}"},
      {"{{{好感度}}}", "{3}"},
      {"{ 好感度 }", "{ 好感度 }"},
      {"{好感度", "{好感度"},
      {"}", "}"},
      {"{}", "{}"},
      {"{1x}", "{1x}"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(InterpolateVariables(text, vars), shown) << text;

  std::string names;
  // Follows the same rules as the replacement: the doubled braces around b and the unclosed c name
  // no variable, so only a is reported.
  ForEachInterpolatedName("{a}{{b}}{c", [&](std::string_view n) { names += std::string(n) + " "; });
  EXPECT_EQ(names, "a ");
}

TEST(StoryVariables, Names) {
  // Letters outside ASCII are allowed, and digits anywhere but in first place.
  for (const char* good : {"a", "_", "好感度", "persist_ending_1", "x9", "Ölwert"}) EXPECT_TRUE(IsVariableName(good)) << good;
  // Being outside ASCII is not enough: the full-width ！ is refused like ASCII punctuation.
  for (const char* bad : {"", "9x", "a b", "a-b", "好感度！", "a.b", "\xE3\x80\x80"}) EXPECT_FALSE(IsVariableName(bad)) << bad;
}

}  // namespace
}  // namespace tovalen
