// Story variables: values, the @SET statement, conditions and {NAME} in texts.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   StoryVariables vars;
//   ApplySet(*ParseSet("好感度 += 2").set, vars);        // 好感度 = 2
//   ParsedCondition c = ParseCondition("好感度 >= 2 and not secret");
//   bool go = c.condition && c.condition->Holds(vars);     // true
//   InterpolateVariables("好感度：{好感度}", vars);         // "好感度：2"
//
// A variable holds a whole number, a truth value or a text; one that was never set reads
// as 0, false or "" as its use needs. Conditions are parsed once, when the script is
// parsed, into a small tree; a condition that does not parse keeps its error (with the
// 1-based column in UTF-16 units of the condition text) for the author tools, and holds
// for nobody at run time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tovalen {

using StoryValue = std::variant<std::int64_t, bool, std::string>;
// Name -> value, sorted by name (saves and snapshots list them in a stable order)
using StoryVariables = std::map<std::string, StoryValue, std::less<>>;

enum class StoryValueKind : std::uint8_t { Number, Truth, Text };
StoryValueKind KindOf(const StoryValue& v);
const char* KindName(StoryValueKind kind);

// Variables whose name starts with this live across playthroughs on the device
constexpr std::string_view PersistentVariablePrefix = "persist_";
inline bool IsPersistentVariable(std::string_view name) { return name.starts_with(PersistentVariablePrefix); }

// Letters of any script, digits and '_', not starting with a digit
bool IsVariableName(std::string_view name);
// A whole number, true / false, or a text in ASCII ("...") or full-width (“...”) quotes
std::optional<StoryValue> ParseStoryValue(std::string_view text);
// How a value is shown in a text: numbers in decimal, truth values as true / false
std::string FormatStoryValue(const StoryValue& v);
bool IsTruthy(const StoryValue& v);
// The value of a variable, or nullptr when it was never set
const StoryValue* FindVariable(const StoryVariables& vars, std::string_view name);

// ---- @SET NAME = VALUE / += N / -= N ----

enum class SetOperator : std::uint8_t { Assign, Add, Subtract };

struct StorySet {
  std::string name;
  SetOperator op = SetOperator::Assign;
  StoryValue value = std::int64_t{0};  // a number for += and -=

  friend bool operator==(const StorySet&, const StorySet&) = default;
};

struct ParsedSet {
  std::optional<StorySet> set;
  std::string error;  // why it did not parse, when `set` is empty
};

ParsedSet ParseSet(std::string_view argument);
// += and -= on a variable that holds no number count from 0 (true counts as 1); the sum
// saturates at the limits of a 64-bit number
void ApplySet(const StorySet& set, StoryVariables& vars);

// ---- Conditions ----

enum class CompareOperator : std::uint8_t { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

class Condition {
 public:
  enum class Kind : std::uint8_t { Truthy, Not, Compare, And, Or };

  bool Holds(const StoryVariables& vars) const;
  // Every variable the condition reads, with the value it is compared with (if any)
  void ForEachRead(const std::function<void(std::string_view name, const StoryValue* compared)>& visit) const;

  Kind kind = Kind::Truthy;
  std::string name;                      // Truthy, Compare
  CompareOperator op = CompareOperator::Equal;  // Compare
  StoryValue value = std::int64_t{0};   // Compare
  std::vector<Condition> operands;      // Not (one), And, Or (two or more)
};

struct ParsedCondition {
  std::shared_ptr<const Condition> condition;  // null when the text did not parse
  std::string text;                            // the condition as written
  std::string error;
  int column = 0;  // 1-based, of the error

  // A condition that did not parse holds for nobody
  bool Holds(const StoryVariables& vars) const { return condition && condition->Holds(vars); }
  // The tree follows from the text
  friend bool operator==(const ParsedCondition& a, const ParsedCondition& b) { return a.text == b.text; }
};

// Deepest nesting of parentheses and `not` a condition may have
constexpr int MaxConditionDepth = 64;

ParsedCondition ParseCondition(std::string_view text);

// ---- {NAME} in texts ----

// Longest text a line shows once its {NAME} values and the player's name are filled in:
// a line of many references to a long text would otherwise grow without bound
constexpr std::size_t MaxShownTextBytes = 64 * 1024;

struct TextFill {
  const StoryVariables* variables = nullptr;  // fills {NAME}; null leaves braces as written
  std::string_view nameToken;                 // replaced by playerName; empty: none
  std::string_view playerName;
  bool richText = true;  // inserted texts are escaped so markup in them shows as written
};

struct FilledText {
  std::string text;
  bool cut = false;  // it was cut at MaxShownTextBytes
};

// Replaces every {NAME} whose NAME is a variable name by the variable's value ("" for
// one never set) and every name token by the player's name, in one pass: what is inserted
// is never read again (a name "{x}" shows as written). {{ and }} stand for single braces;
// anything else stays as written. The result is at most MaxShownTextBytes long
FilledText FillText(std::string_view text, const TextFill& fill);
// FillText with the variables only
std::string InterpolateVariables(std::string_view text, const StoryVariables& vars);
// Every NAME a text refers to with {NAME}
void ForEachInterpolatedName(std::string_view text, const std::function<void(std::string_view)>& visit);

}  // namespace tovalen
