/*
 * Turns script text into checked commands before a game exists. Each line is repaired, trimmed and
 * split after its name; the name, with its sub-command where there is one, selects a table row,
 * the row's forms are tried against the line's shape, and the chosen form's kinds check the
 * arguments. Shape comes before kinds, so later steps can index arguments by their place in the
 * form. The first bad line ends the reading with its file, line number and reason.
 */
#include "app/run/play_script.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/run/play_commands.hpp"
#include "app/run/story_value_json.hpp"
#include "engine/scene_file/json_reader.hpp"
#include "engine/text/utf8.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen::app {

namespace {

using Kind = PlayArg::Kind;

// Works only for a form's last argument: Fit looks at form.back(), so one of these kinds placed
// earlier would take a single word.
bool TakesRest(const PlayArg& a) {
  return a.kind == Kind::Json || a.kind == Kind::Value || a.kind == Kind::Text || a.kind == Kind::AnyText;
}

// Compares whole entries, case included: in "on|off" the words "on" and "off" match, "o" and
// "on|off" do not. For the last entry bar is npos, and substr cuts the huge length down to what is
// left.
bool IsOption(std::string_view word, std::string_view options) {
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = options.find('|', start);
    if (options.substr(start, bar - start) == word) return true;
    if (bar == std::string_view::npos) return false;
    start = bar + 1;
  }
}

// Splits off `count` space-separated words; what remains (trimmed at the front) is the rest
void SplitWords(std::string_view line, int count, std::vector<std::string>* words, std::string* rest) {
  // With count 1, "fail no network" gives the word "fail" and the rest "no network". A short line
  // yields fewer words than count, which callers notice by the size.
  std::size_t i = 0;
  auto skip = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  for (int n = 0; n < count; ++n) {
    skip();
    if (i >= line.size()) break;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    words->emplace_back(line.substr(start, i - start));
  }
  skip();
  *rest = std::string(line.substr(i));
}

// The words and rest of a line read as `form`; empty when the line does not have its shape
std::optional<std::vector<std::string>> Fit(const PlayForm& form, std::string_view line) {
  // A fit returns exactly one entry per form argument, which LiteralsMatch and ReadCommand rely on
  // when they index. A missing AnyText still counts, as an empty string, while a missing Text,
  // Json or Value means no fit.
  const bool rest = !form.empty() && TakesRest(form.back());
  const int words = static_cast<int>(form.size()) - (rest ? 1 : 0);
  std::vector<std::string> args;
  std::string remainder;
  SplitWords(line, words, &args, &remainder);
  if (static_cast<int>(args.size()) != words) return std::nullopt;
  if (rest) {
    if (remainder.empty() && form.back().kind != Kind::AnyText) return std::nullopt;
    args.push_back(std::move(remainder));
  } else if (!remainder.empty()) {
    return std::nullopt;
  }
  return args;
}

bool LiteralsMatch(const PlayForm& form, const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (form[i].kind == Kind::Literal && !IsOption(args[i], form[i].options)) return false;
  }
  return true;
}

std::string Found(const std::string& word) { return ", found \"" + word + "\""; }

// Checks one argument against its kind; false with a reason
bool CheckArgument(const PlayArg& arg, const std::string& word, std::string* reason) {
  double number = 0;
  long long whole = 0;
  switch (arg.kind) {
    case Kind::Word:
    case Kind::Text:
    case Kind::AnyText:
      return true;
    case Kind::OneOf:
    case Kind::Literal:
      if (IsOption(word, arg.options)) return true;
      *reason = "expected " + std::string(arg.options) + Found(word);
      return false;
    case Kind::Number:
    case Kind::Seconds:
    case Kind::Limit:
      if (!ParseNumber(word, &number)) {
        *reason = "expected a number" + Found(word);
        return false;
      }
      if (arg.kind == Kind::Seconds && number < 0) {
        *reason = "expected seconds >= 0";
        return false;
      }
      if (arg.kind == Kind::Limit && !(number > 0)) {
        *reason = "expected seconds > 0";
        return false;
      }
      return true;
    case Kind::Count:
      if (ParseInt(word, &whole) && whole >= 0) return true;
      *reason = "expected a whole number >= 0" + Found(word);
      return false;
    case Kind::Int:
      if (ParseInt(word, &whole)) return true;
      *reason = "expected a whole number" + Found(word);
      return false;
    case Kind::Pointer:
      if (word.empty() || word[0] == '/') return true;
      *reason = "expected a JSON pointer starting with '/'" + Found(word);
      return false;
    case Kind::Variable:
      if (IsVariableName(word)) return true;
      *reason = "\"" + word + "\" is no variable name";
      return false;
    case Kind::Json:
    case Kind::Value: {
      // The plain syntax check comes first, so broken JSON gets the short message and the bounded
      // reader's own error is kept for JSON that is valid but out of bounds.
      if (!nlohmann::json::accept(word)) {
        *reason = "expected JSON" + Found(word);
        return false;
      }
      // Bounded like every reader of outside input: depth, keys given twice
      tv::JsonRead read = tv::ReadJson(tv::text::RepairUtf8(word));
      if (!read.ok()) {
        *reason = "expected JSON within bounds: " + read.error;
        return false;
      }
      if (arg.kind == Kind::Json || IsStoryValueJson(read.value)) return true;
      *reason = "expected a whole number, true, false or a text, found " + word;
      return false;
    }
  }
  return false;
}

// An argument with options shows them in place of its name, so under "pref" a Literal "int"
// followed by a Word "NAME" reads "pref int NAME".
std::string Usage(const PlayCommandEntry& command) {
  std::string usage;
  for (const PlayForm& form : command.forms) {
    usage += usage.empty() ? "" : " or ";
    usage += command.name;
    for (const PlayArg& arg : form) {
      usage += ' ';
      usage += arg.options.empty() ? arg.name : arg.options;
    }
  }
  return usage;
}

// Why a line fits none of a command's forms
std::string ShapeError(const PlayCommandEntry& command, std::string_view line) {
  const PlayForm& only = command.forms.front();
  if (command.forms.size() == 1 && (only.empty() || !TakesRest(only.back()))) {
    std::vector<std::string> words;
    std::string rest;
    // Counts words for the message: a form of one argument and the line "3 4" give "expected 1
    // argument, found 2". Anything past 64 words counts as one more.
    SplitWords(line, 64, &words, &rest);
    std::size_t n = only.size();
    return "expected " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", found " +
           std::to_string(words.size() + (rest.empty() ? 0 : 1));
  }
  return "expected " + Usage(command);
}

// Finds the command of a line and reads its arguments; false with a reason when malformed
bool ReadCommand(std::string_view afterName, ScriptCommand& cmd, std::string* reason) {
  std::vector<std::string> sub;
  if (HasPlaySubCommands(cmd.name)) {
    std::string rest;
    SplitWords(afterName, 1, &sub, &rest);
    if (sub.empty()) {
      *reason = "expected an " + cmd.name + " sub-command";
      return false;
    }
    // Only blanks come before the sub-command, so find lands on the word itself and not on a later
    // repeat.
    afterName = afterName.substr(afterName.find(sub[0]) + sub[0].size());
  }
  const std::string name = sub.empty() ? cmd.name : cmd.name + " " + sub[0];
  cmd.command = FindPlayCommand(name);
  if (!cmd.command) {
    *reason = sub.empty() ? "unknown command \"" + cmd.name + "\"" : "unknown " + cmd.name + " sub-command \"" + sub[0] + "\"";
    return false;
  }
  // The first form with the line's shape whose fixed words match; else the first with its shape
  const PlayForm* chosen = nullptr;
  std::vector<std::string> args;
  for (const PlayForm& form : cmd.command->forms) {
    auto fitted = Fit(form, afterName);
    // The first form of the right shape is kept even if its fixed words differ, so a command with
    // one form gets as far as CheckArgument, whose message names the word found. A later form
    // replaces it only when its literals match: with "int" and "text" forms of equal shape, a line
    // starting with "text" moves on to the second.
    if (!fitted || (chosen && !LiteralsMatch(form, *fitted))) continue;
    chosen = &form;
    args = std::move(*fitted);
    if (LiteralsMatch(form, args)) break;
  }
  // Of several forms, one whose fixed words do not match names none of them
  if (!chosen || (cmd.command->forms.size() > 1 && !LiteralsMatch(*chosen, args))) {
    *reason = ShapeError(*cmd.command, afterName);
    return false;
  }
  for (std::size_t i = 0; i < chosen->size(); ++i) {
    if (!CheckArgument((*chosen)[i], args[i], reason)) return false;
  }
  // The sub-command goes in front of the checked arguments: for "ads init ok" the handler sees
  // args[0] = "init" and args[1] = "ok".
  cmd.args = std::move(sub);
  cmd.args.insert(cmd.args.end(), std::make_move_iterator(args.begin()), std::make_move_iterator(args.end()));
  return true;
}

}  // namespace

// Writes *value only on success. "12x" fails because strtod must consume the whole word, "1e999"
// overflows to infinity and fails isfinite, and "0x10" parses but is stopped by the character
// check.
bool ParseNumber(const std::string& word, double* value) {
  if (word.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || !std::isfinite(v)) return false;
  // strtod also takes hex and "inf"; play scripts use plain decimal
  for (char ch : word) {
    if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+' || ch == 'e' || ch == 'E')) return false;
  }
  *value = v;
  return true;
}

// from_chars takes no leading '+', so that is skipped by hand. A number too large for long long
// fails through ec. For "12x" the value is already 12 when false comes back, so use *value only
// after true.
bool ParseInt(const std::string& word, long long* value) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, *value);
  return ec == std::errc() && ptr == last && first != last;
}

bool ParsePlayScript(std::string_view text, const std::string& fileName, PlayScript* out, std::string* error) {
  out->fileName = fileName;
  std::error_code ec;
  out->folder = tv::PathUtf8(tv::AbsolutePath(tv::Utf8Path(fileName), ec).parent_path());
  out->commands.clear();
  int lineNo = 0;
  bool started = false;
  std::size_t pos = 0;
  // After the last line pos moves past the size and the loop ends. An empty text is one blank line
  // and gives a script with no commands.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string line = tv::text::RepairUtf8(raw);
    // A view into line, which lives for this turn only; the ScriptCommand keeps strings of its
    // own.
    std::string_view trimmed = tv::text::TrimUnicodeView(line);
    if (trimmed.empty() || trimmed[0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    ScriptCommand cmd;
    cmd.line = lineNo;
    std::size_t sp = trimmed.find_first_of(" \t");
    cmd.name = std::string(trimmed.substr(0, sp));
    std::string_view after = sp == std::string_view::npos ? std::string_view{} : trimmed.substr(sp);
    std::string reason;
    bool ok = ReadCommand(after, cmd, &reason);
    // Here started still describes the lines before this one; it is updated only after the command
    // has been accepted.
    if (ok && cmd.command->when == PlayWhen::SetUp && started) {
      reason = "\"" + cmd.name + "\" is a set-up command and must come before start";
      ok = false;
    }
    if (!ok) {
      *error = fileName + ":" + std::to_string(lineNo) + ": " + reason;
      return false;
    }
    // `start` ends the set-up; so does any command that plays
    started = started || cmd.command->when == PlayWhen::Play || cmd.name == "start";
    out->commands.push_back(std::move(cmd));
    if (end == text.size()) break;
  }
  return true;
}

}  // namespace tovalen::app
