/*
 * Implements the story's variables: it parses values, assignments and conditions from script text,
 * applies and evaluates them, and fills variables and the player's name into shown text. Parsing
 * and running are separate steps: ParseSet and ParseCondition report errors in their results, and
 * ApplySet and Condition::Holds later work on the parsed records without reporting any. One rule,
 * NameLength, decides what a variable name is for assignments, conditions and {NAME} placeholders
 * alike. The functions keep no state between calls; the variables are passed in by the caller.
 */
#include "game/story/story_variables.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/text/rich_text.hpp"
#include "engine/text/utf8.hpp"

namespace tovalen {
namespace {

// Three bytes each in UTF-8, so lengths below come from size() and are never taken as one
// character.
constexpr std::string_view OpenQuote = "\xE2\x80\x9C";   // “
constexpr std::string_view CloseQuote = "\xE2\x80\x9D";  // ”

// Non-ASCII characters that are punctuation or symbols rather than letters
bool IsPunctuationOrSymbol(char32_t c) {
  // The full-width block is listed in pieces so that its digits (U+FF10 to U+FF19) and letters
  // (U+FF21 to U+FF3A, U+FF41 to U+FF5A) stay usable in names. U+D7 and U+F7 are the
  // multiplication and division signs, which sit among the Latin letters. U+FFFD is the
  // replacement character for undecodable text.
  return (c >= 0x80 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x2BFF) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF0F) ||
         (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) ||
         c == 0xFFFD;
}

// ASCII follows the usual identifier rule: letters and underscore anywhere, digits not first.
// Beyond ASCII, what is neither white space nor in the table above counts as a letter, so 林 may
// begin a name.
bool IsNameChar(char32_t c, bool first) {
  if (c < 0x80) {
    if (c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return !first && c >= '0' && c <= '9';
  }
  return !tv::text::IsUnicodeWhiteSpace(c) && !IsPunctuationOrSymbol(c);
}

// Byte length of the variable name at the start of s (0: none)
std::size_t NameLength(std::string_view s) {
  // Steps by whole characters but counts bytes, so the result can go straight into substr. "gold2
  // >= 5" gives 5, "2gold" gives 0, and a name of two Chinese characters gives 6.
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t next = i;
    char32_t c = tv::text::DecodeNext(s, next);
    if (!IsNameChar(c, i == 0)) break;
    i = next;
  }
  return i;
}

// from_chars accepts a leading minus but not a plus, hence the plus is removed first. The whole
// text must be used up: "12a" is refused, and so is 9223372036854775808, which is one past the
// largest value.
std::optional<std::int64_t> ParseWholeNumber(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The starting value for += and -=: unset and text count as 0, true as 1, false as 0.
std::int64_t AsNumber(const StoryValue* v) {
  if (!v) return 0;
  if (auto* n = std::get_if<std::int64_t>(v)) return *n;
  if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
  return 0;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  // A sum overflows only when both operands have the same sign, so the sign of b tells which end
  // was passed. The largest value plus 1 stays the largest value.
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Both sides have the same type by the time this is called. Truth values order false before true,
// and texts order by their bytes, not by any language's alphabet.
template <class T>
bool Compare(const T& a, CompareOperator op, const T& b) {
  switch (op) {
    case CompareOperator::Equal: return a == b;
    case CompareOperator::NotEqual: return a != b;
    case CompareOperator::Less: return a < b;
    case CompareOperator::LessOrEqual: return a <= b;
    case CompareOperator::Greater: return a > b;
    case CompareOperator::GreaterOrEqual: return a >= b;
  }
  return false;
}

// Recursive-descent reader of conditions:
//   or   := and ("or" and)*
//   and  := unary ("and" unary)*
//   unary:= "not" unary | "(" or ")" | NAME [OP VALUE]
class ConditionReader {
 public:
  // Only a view is kept, so the text must outlive the reader. ParseCondition meets this by
  // finishing the read within one expression.
  explicit ConditionReader(std::string_view text) : text_(text) {}

  // Reads the whole text as one condition; anything left over is an error. The result has either a
  // condition or an error with its column, and it owns a copy of the text.
  ParsedCondition Read() {
    ParsedCondition result;
    result.text.assign(text_);
    Condition c;
    SkipSpace();
    if (AtEnd()) {
      Fail("a condition is missing");
    } else if (ReadOr(c, 0)) {
      SkipSpace();
      if (!AtEnd()) Fail("unexpected text after the condition");
    }
    if (error_.empty()) {
      result.condition = std::make_shared<const Condition>(std::move(c));
    } else {
      result.error = error_;
      // Columns are 1-based and count UTF-16 units, while errorAt_ counts bytes. For "好感 >" the
      // missing value is noticed at byte 8; the four characters before it give column 5.
      result.column = tv::text::Utf16Length(text_.substr(0, errorAt_)) + 1;
    }
    return result;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }

  void SkipSpace() {
    while (!AtEnd()) {
      // pos_ takes over the decoded position only when the character is white space, so the first
      // other character is left unread.
      std::size_t next = pos_;
      if (!tv::text::IsUnicodeWhiteSpace(tv::text::DecodeNext(text_, next))) break;
      pos_ = next;
    }
  }

  bool Fail(std::string message) {
    // The first failure wins, because its position is the most exact; callers higher up cannot
    // overwrite it. Returning false lets a reading method report and leave in one statement.
    if (error_.empty()) {
      error_ = std::move(message);
      errorAt_ = pos_;
    }
    return false;
  }

  // A keyword ("and", "or", "not") as a whole word, in any ASCII letter case
  bool TakeWord(std::string_view word) {
    // The space stays skipped even when the word is not found, so the caller goes on at a visible
    // character.
    SkipSpace();
    std::string_view rest = text_.substr(pos_);
    if (!tv::text::StartsWithIgnoreCase(rest, word)) return false;
    // Keeps a name that merely begins with a keyword whole: for "order" the name length is 5, not
    // the 2 of "or", so it is not taken as the keyword.
    if (NameLength(rest) != word.size()) return false;
    pos_ += word.size();
    return true;
  }

  // The loosest level: each term is a complete "and" chain, so "a or b and c" becomes Or(a, And(b,
  // c)). A chain is stored flat, with all its terms as operands of one node.
  bool ReadOr(Condition& out, int depth) {
    Condition first;
    if (!ReadAnd(first, depth)) return false;
    std::vector<Condition> terms;
    terms.push_back(std::move(first));
    while (TakeWord("or")) {
      Condition next;
      if (!ReadAnd(next, depth)) return false;
      terms.push_back(std::move(next));
    }
    Collapse(Condition::Kind::Or, std::move(terms), out);
    return true;
  }

  bool ReadAnd(Condition& out, int depth) {
    Condition first;
    if (!ReadUnary(first, depth)) return false;
    std::vector<Condition> terms;
    terms.push_back(std::move(first));
    while (TakeWord("and")) {
      Condition next;
      if (!ReadUnary(next, depth)) return false;
      terms.push_back(std::move(next));
    }
    Collapse(Condition::Kind::And, std::move(terms), out);
    return true;
  }

  // A single term is passed up without a wrapper, so a plain "gold" ends as a Truthy node. And and
  // Or nodes therefore have at least two operands.
  static void Collapse(Condition::Kind kind, std::vector<Condition> terms, Condition& out) {
    if (terms.size() == 1) {
      out = std::move(terms.front());
      return;
    }
    out.kind = kind;
    out.operands = std::move(terms);
  }

  bool ReadUnary(Condition& out, int depth) {
    // Each "not" and each "(" adds one level; chains of "and" and "or" add none. The limit bounds
    // the recursion here and also in Holds and ForEachRead, which descend the same tree.
    if (depth >= MaxConditionDepth) return Fail("the condition is nested too deeply");
    SkipSpace();
    if (TakeWord("not")) {
      // "not" takes only the next unary: "not a and b" is And(Not(a), b), but "not gold == 5"
      // negates the whole comparison. The node gets exactly one operand, which Holds relies on.
      Condition inner;
      if (!ReadUnary(inner, depth + 1)) return false;
      out.kind = Condition::Kind::Not;
      out.operands.push_back(std::move(inner));
      return true;
    }
    if (!AtEnd() && text_[pos_] == '(') {
      ++pos_;
      // Parentheses leave no node of their own: the inner condition is written directly into out.
      if (!ReadOr(out, depth + 1)) return false;
      SkipSpace();
      if (AtEnd() || text_[pos_] != ')') return Fail("a closing ')' is missing");
      ++pos_;
      return true;
    }
    return ReadComparison(out);
  }

  bool ReadComparison(Condition& out) {
    std::size_t n = NameLength(text_.substr(pos_));
    if (n == 0) return Fail(AtEnd() ? "a variable name is missing" : "a variable name was expected");
    // A bare name is a complete condition, so the node begins as Truthy and turns into Compare
    // only when an operator follows.
    out.kind = Condition::Kind::Truthy;
    out.name.assign(text_.substr(pos_, n));
    pos_ += n;
    SkipSpace();
    // The two-character symbols must come first. With "<" tried before "<=", the text "gold <= 5"
    // would match "<" and then fail on the value "= 5".
    static constexpr std::pair<std::string_view, CompareOperator> Operators[] = {
        {"==", CompareOperator::Equal},        {"!=", CompareOperator::NotEqual},
        {"<=", CompareOperator::LessOrEqual},  {">=", CompareOperator::GreaterOrEqual},
        {"<", CompareOperator::Less},          {">", CompareOperator::Greater},
    };
    for (const auto& [symbol, op] : Operators) {
      if (text_.substr(pos_, symbol.size()) != symbol) continue;
      pos_ += symbol.size();
      SkipSpace();
      std::optional<StoryValue> value = ReadValue();
      if (!value) return Fail("a value (a whole number, true, false or a quoted text) was expected");
      out.kind = Condition::Kind::Compare;
      out.op = op;
      out.value = std::move(*value);
      return true;
    }
    // Catches "gold = 5" with a message that lists the valid operators; otherwise it would end as
    // unexpected text after the condition.
    if (!AtEnd() && (text_[pos_] == '=' || text_[pos_] == '!')) return Fail("unknown comparison (use == != < <= > >=)");
    return true;
  }

  // Finds where the value ends and leaves its meaning to ParseStoryValue. pos_ moves only on
  // success, so an error points at the start of the value: in "gold > abc" that is column 8.
  // Quoted text ends at the first closing quote, and there is no escape for one inside.
  std::optional<StoryValue> ReadValue() {
    std::string_view rest = text_.substr(pos_);
    std::size_t len = 0;
    if (rest.starts_with('"')) {
      std::size_t close = rest.find('"', 1);
      if (close == std::string_view::npos) return std::nullopt;
      len = close + 1;
    } else if (rest.starts_with(OpenQuote)) {
      std::size_t close = rest.find(CloseQuote, OpenQuote.size());
      if (close == std::string_view::npos) return std::nullopt;
      len = close + CloseQuote.size();
    } else {
      // An unquoted value ends at ASCII white space or ')'
      while (len < rest.size() && rest[len] != ')' && rest[len] != ' ' && rest[len] != '\t') ++len;
    }
    std::optional<StoryValue> value = ParseStoryValue(rest.substr(0, len));
    if (value) pos_ += len;
    return value;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
  std::size_t errorAt_ = 0;
};

}  // namespace

// Relies on StoryValueKind listing the kinds in the same order as the alternatives of StoryValue;
// reordering either one alone gives wrong kinds.
StoryValueKind KindOf(const StoryValue& v) { return static_cast<StoryValueKind>(v.index()); }

const char* KindName(StoryValueKind kind) {
  switch (kind) {
    case StoryValueKind::Number: return "number";
    case StoryValueKind::Truth: return "true/false";
    case StoryValueKind::Text: return "text";
  }
  return "";
}

// The name must reach the end of the text, so surrounding spaces make it invalid.
bool IsVariableName(std::string_view name) { return !name.empty() && NameLength(name) == name.size(); }

std::optional<StoryValue> ParseStoryValue(std::string_view text) {
  std::string_view s = tv::text::TrimUnicodeView(text);
  std::optional<StoryValue> result;
  // Quotes are tested first, so "5" in quotes is text and a bare 5 is a number. The size check
  // stops a lone quote from serving as both its own opening and closing mark. Unquoted words other
  // than true and false give no value.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
    result.emplace(std::in_place_type<std::string>, s.substr(1, s.size() - 2));
  } else if (s.size() >= OpenQuote.size() + CloseQuote.size() && s.starts_with(OpenQuote) && s.ends_with(CloseQuote)) {
    result.emplace(std::in_place_type<std::string>, s.substr(OpenQuote.size(), s.size() - OpenQuote.size() - CloseQuote.size()));
  } else if (tv::text::EqualsIgnoreCase(s, "true") || tv::text::EqualsIgnoreCase(s, "false")) {
    result.emplace(std::in_place_type<bool>, tv::text::EqualsIgnoreCase(s, "true"));
  } else if (auto n = ParseWholeNumber(s)) {
    result.emplace(std::in_place_type<std::int64_t>, *n);
  }
  return result;
}

// Text comes out without quotes, so the text 5 and the number 5 look the same and the kind cannot
// be read back.
std::string FormatStoryValue(const StoryValue& v) {
  if (auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  return std::get<std::string>(v);
}

// Text is judged by being empty or not, so even the text "false" or "0" counts as true.
bool IsTruthy(const StoryValue& v) {
  if (auto* n = std::get_if<std::int64_t>(&v)) return *n != 0;
  if (auto* b = std::get_if<bool>(&v)) return *b;
  return !std::get<std::string>(v).empty();
}

// The pointer leads into the map itself; do not keep it across a change to the variables.
const StoryValue* FindVariable(const StoryVariables& vars, std::string_view name) {
  auto it = vars.find(name);
  return it == vars.end() ? nullptr : &it->second;
}

// Reads NAME followed by =, += or -=. "gold -= 5" gives the name gold, the operator Subtract and
// the value 5. On failure only the error is filled in.
ParsedSet ParseSet(std::string_view argument) {
  ParsedSet result;
  std::string_view s = tv::text::TrimUnicodeView(argument);
  std::size_t n = NameLength(s);
  if (n == 0) {
    result.error = "a variable name was expected";
    return result;
  }
  StorySet set;
  set.name.assign(s.substr(0, n));
  std::string_view rest = tv::text::TrimUnicodeView(s.substr(n));
  if (rest.starts_with("+=") || rest.starts_with("-=")) {
    set.op = rest.front() == '+' ? SetOperator::Add : SetOperator::Subtract;
    // Add and Subtract always carry a whole number, never text or a truth value; ApplySet depends
    // on it.
    std::optional<std::int64_t> amount = ParseWholeNumber(tv::text::TrimUnicodeView(rest.substr(2)));
    if (!amount) {
      result.error = "a whole number was expected after " + std::string(rest.substr(0, 2));
      return result;
    }
    // "==" is kept out so that a comparison written by mistake is answered with the list of
    // assignment operators.
    set.value = *amount;
  } else if (rest.starts_with('=') && !rest.starts_with("==")) {
    std::optional<StoryValue> value = ParseStoryValue(rest.substr(1));
    if (!value) {
      result.error = "a value (a whole number, true, false or a quoted text) was expected after =";
      return result;
    }
    set.value = std::move(*value);
  } else {
    result.error = "expected =, += or -= after the variable name";
    return result;
  }
  result.set = std::move(set);
  return result;
}

void ApplySet(const StorySet& set, StoryVariables& vars) {
  if (set.op == SetOperator::Assign) {
    // A plain assignment may also change the variable's kind.
    vars.insert_or_assign(set.name, set.value);
    return;
  }
  // Throws if the value is not a number, which ParseSet rules out for += and -=.
  std::int64_t amount = std::get<std::int64_t>(set.value);
  if (set.op == SetOperator::Subtract) {
    // The smallest 64-bit value has no positive counterpart, and negating it would overflow, so
    // the largest value stands in for it.
    amount = amount == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -amount;
  }
  // The result is a number whatever was there before: true += 2 gives 3, and adding 5 to a text
  // gives 5.
  std::int64_t current = AsNumber(FindVariable(vars, set.name));
  vars.insert_or_assign(set.name, StoryValue{SaturatingAdd(current, amount)});
}

bool Condition::Holds(const StoryVariables& vars) const {
  switch (kind) {
    case Kind::Truthy: {
      const StoryValue* v = FindVariable(vars, name);
      // An unset variable is false here, so "not seen" holds until seen is set to something
      // truthy.
      return v && IsTruthy(*v);
    }
    case Kind::Not: return !operands.front().Holds(vars);
    case Kind::And:
      for (const Condition& c : operands)
        if (!c.Holds(vars)) return false;
      return true;
    case Kind::Or:
      for (const Condition& c : operands)
        if (c.Holds(vars)) return true;
      return false;
    case Kind::Compare: {
      // An unset variable reads as the compared value's kind's zero; values of different
      // kinds are never equal and have no order
      const StoryValue* v = FindVariable(vars, name);
      if (auto* n = std::get_if<std::int64_t>(&value)) {
        // With gold holding the text "5", gold == 5 and gold < 9 both fail while gold != 5 holds.
        if (v && KindOf(*v) != StoryValueKind::Number) return op == CompareOperator::NotEqual;
        // An unset gold counts as 0, so gold < 5 holds before the script ever sets it.
        return Compare(v ? std::get<std::int64_t>(*v) : 0, op, *n);
      }
      if (auto* b = std::get_if<bool>(&value)) {
        if (v && KindOf(*v) != StoryValueKind::Truth) return op == CompareOperator::NotEqual;
        return Compare(v ? std::get<bool>(*v) : false, op, *b);
      }
      if (v && KindOf(*v) != StoryValueKind::Text) return op == CompareOperator::NotEqual;
      return Compare(v ? std::get<std::string>(*v) : std::string(), op, std::get<std::string>(value));
    }
  }
  return false;
}

// Visits the names from left to right without evaluating, so terms that Holds would skip are
// reported too, and a name used twice comes twice. The value pointer is null for a bare name and
// otherwise points into this condition.
void Condition::ForEachRead(const std::function<void(std::string_view, const StoryValue*)>& visit) const {
  switch (kind) {
    case Kind::Truthy: visit(name, nullptr); return;
    case Kind::Compare: visit(name, &value); return;
    case Kind::Not:
    case Kind::And:
    case Kind::Or:
      for (const Condition& c : operands) c.ForEachRead(visit);
      return;
  }
}

ParsedCondition ParseCondition(std::string_view text) { return ConditionReader(text).Read(); }

// Copies the text in one pass, stopping only at bytes that may start a placeholder. Values go to
// the output and are not scanned, so a player named {gold} is shown with those very characters.
FilledText FillText(std::string_view text, const TextFill& fill) {
  FilledText out;
  std::string& o = out.text;
  o.reserve(std::min(text.size(), MaxShownTextBytes));
  auto insert = [&](std::string_view value) {
    if (fill.richText && value.find('<') != std::string_view::npos) {
      o += tv::EscapeRichText(value);
    } else {
      o += value;
    }
  };
  const std::string_view token = fill.nameToken;
  std::string stops = fill.variables ? "{}" : "";
  // Only the token's first byte is a stop. Many Chinese and Japanese characters can share that
  // byte, so a stop is just a candidate, and a false one is copied as a single byte at the end of
  // the loop.
  if (!token.empty()) stops += token.front();
  std::size_t i = 0;
  while (i < text.size() && o.size() <= MaxShownTextBytes) {
    const std::size_t next = stops.empty() ? std::string_view::npos : text.find_first_of(stops, i);
    // Limits one piece to a byte more than the maximum, so a huge text is not copied in full, yet
    // the output still grows past the limit and shows that it was cut.
    const std::size_t copied = std::min(next == std::string_view::npos ? text.size() : next, i + MaxShownTextBytes + 1);
    o.append(text.substr(i, copied - i));
    i = copied;
    if (i >= text.size() || i != next) continue;
    // The player's name and the values are inserted as text: nothing in them is read again
    if (!token.empty() && text.substr(i).starts_with(token)) {
      insert(fill.playerName);
      i += token.size();
      continue;
    }
    const char c = text[i];
    if (fill.variables && (c == '{' || c == '}')) {
      // A doubled brace stands for one: {{gold}} is shown as {gold} and reads no variable.
      if (i + 1 < text.size() && text[i + 1] == c) {
        o += c;
        i += 2;
        continue;
      }
      if (c == '{') {
        std::string_view rest = text.substr(i + 1);
        std::size_t n = NameLength(rest);
        // The size check must come before rest[n], as the name may run to the end of the text. An
        // unclosed "{gold" fails here and is shown as written.
        if (n > 0 && n < rest.size() && rest[n] == '}') {
          // An unset variable inserts nothing, but its placeholder is still consumed: n + 2 covers
          // the name and both braces.
          if (const StoryValue* v = FindVariable(*fill.variables, rest.substr(0, n))) insert(FormatStoryValue(*v));
          i += n + 2;
          continue;
        }
      }
    }
    o += c;
    ++i;
  }
  if (o.size() > MaxShownTextBytes || i < text.size()) {
    // Cut on a character boundary
    std::size_t cut = std::min(o.size(), MaxShownTextBytes);
    while (cut > 0 && (static_cast<unsigned char>(o[cut]) & 0xC0) == 0x80) --cut;
    // If the limit falls after two bytes of a three-byte character, the loop steps back over both
    // and the character is dropped whole.
    o.resize(cut);
    out.cut = true;
  }
  return out;
}

// Fills variables only and passes on the text without the cut flag, so a result shortened to
// MaxShownTextBytes cannot be told from a full one.
std::string InterpolateVariables(std::string_view text, const StoryVariables& vars) {
  TextFill fill;
  fill.variables = &vars;
  return FillText(text, fill).text;
}

// Follows the brace rules of FillText, and the two must change together, or the names reported
// would differ from those filled in. Names come in text order with repeats, as views into the
// text; the player-name token plays no part.
void ForEachInterpolatedName(std::string_view text, const std::function<void(std::string_view)>& visit) {
  std::size_t i = 0;
  while ((i = text.find_first_of("{}", i)) != std::string_view::npos) {
    if (i + 1 < text.size() && text[i + 1] == text[i]) {
      i += 2;
      continue;
    }
    if (text[i] == '{') {
      std::string_view rest = text.substr(i + 1);
      std::size_t n = NameLength(rest);
      if (n > 0 && n < rest.size() && rest[n] == '}') {
        visit(rest.substr(0, n));
        i += n + 2;
        continue;
      }
    }
    ++i;
  }
}

}  // namespace tovalen
