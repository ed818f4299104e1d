/*
 * Turns the text of a play script into a list of named commands whose arguments have been checked.
 * ParsePlayScript walks the lines and cuts off the first word as the name; ReadArguments picks the
 * argument shape from that name, splits the remainder with SplitWords and tests the pieces through
 * Checker. Arguments stay strings, so code that runs a command converts them again with
 * ParseNumber or ParseInt. Parsing stops at the first malformed line with one "file:line: reason"
 * message.
 */
#include "app/play_script.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/text/utf8.hpp"

namespace tovalen::app {

namespace {

// How a command's arguments are shaped: `words` leading words, then optionally the rest
// of the line as one TEXT/JSON argument
struct Shape {
  int minWords;
  int maxWords;
  bool rest;  // last argument is the rest of the line (required)
};

bool IsOnOff(const std::string& w) { return w == "on" || w == "off"; }

// PhaseOf in play_commands.cpp maps these same words to touch phases and turns an unknown one into
// Canceled, so the two spellings must stay in step.
bool IsPhase(const std::string& w) {
  return w == "began" || w == "moved" || w == "stationary" || w == "ended" || w == "cancelled";
}

// Splits off `count` space-separated words; what remains (trimmed at the front) is the rest
void SplitWords(std::string_view line, int count, std::vector<std::string>* words, std::string* rest) {
  // Words are appended to the vector, which is not cleared first, and a line that runs out early
  // simply yields fewer. With count 1, "KEY  two words" gives the word "KEY" and the rest "two
  // words". Quotes have no special meaning.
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
  // Drops the blanks between the last word and the rest; blanks inside the rest are kept as
  // written.
  skip();
  *rest = std::string(line.substr(i));
}

// Tests on single arguments of one command. Each returns true or stores the reason and returns
// false, so checks chained with && stop at the first failure and report that one. They index
// cmd.args directly, so the number of arguments must be tested before them.
struct Checker {
  const ScriptCommand& cmd;
  std::string* reason;

  bool Fail(std::string why) {
    *reason = std::move(why);
    return false;
  }
  bool Number(std::size_t i) {
    double v;
    if (ParseNumber(cmd.args[i], &v)) return true;
    return Fail("expected a number, found \"" + cmd.args[i] + "\"");
  }
  bool NonNegativeInt(std::size_t i) {
    long long v;
    if (ParseInt(cmd.args[i], &v) && v >= 0) return true;
    return Fail("expected a whole number >= 0, found \"" + cmd.args[i] + "\"");
  }
  bool Int(std::size_t i) {
    long long v;
    if (ParseInt(cmd.args[i], &v)) return true;
    return Fail("expected a whole number, found \"" + cmd.args[i] + "\"");
  }
  bool Json(std::size_t i) {
    if (nlohmann::json::accept(cmd.args[i])) return true;
    return Fail("expected JSON, found \"" + cmd.args[i] + "\"");
  }
  bool OneOf(std::size_t i, std::initializer_list<const char*> options) {
    for (const char* o : options) {
      if (cmd.args[i] == o) return true;
    }
    std::string list;
    for (const char* o : options) list += (list.empty() ? "" : "|") + std::string(o);
    return Fail("expected " + list + ", found \"" + cmd.args[i] + "\"");
  }
  bool Pointer(std::size_t i) {
    const std::string& p = cmd.args[i];
    // An empty JSON pointer is valid too: it names the whole document.
    if (p.empty() || p[0] == '/') return true;
    return Fail("expected a JSON pointer starting with '/', found \"" + p + "\"");
  }
};

// Reads one command line into cmd (name already set); false with a reason when malformed
bool ReadArguments(std::string_view afterName, ScriptCommand& cmd, std::string* reason) {
  const std::string& n = cmd.name;
  // The checker refers to cmd rather than copying it, so it sees the arguments the lambdas below
  // add later.
  Checker c{cmd, reason};
  auto words = [&](int count) {
    std::string rest;
    SplitWords(afterName, count, &cmd.args, &rest);
    // Leftover text becomes one extra argument, so a line with too many words gets a wrong count
    // instead of losing its tail unnoticed.
    if (!rest.empty()) cmd.args.push_back(rest);
  };
  auto wordsThenRest = [&](int count) -> bool {
    std::string rest;
    SplitWords(afterName, count, &cmd.args, &rest);
    // Both a missing word and an empty rest are errors here; commands that allow an empty last
    // text call SplitWords themselves.
    if (static_cast<int>(cmd.args.size()) < count || rest.empty()) {
      return c.Fail("expected " + std::to_string(count + 1) + " arguments");
    }
    cmd.args.push_back(rest);
    return true;
  };
  auto exactly = [&](std::size_t count) -> bool {
    // 64 is far above any count asked for, so surplus words show up in the size and in the
    // message.
    words(64);
    if (cmd.args.size() == count) return true;
    return c.Fail("expected " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", found " +
                  std::to_string(cmd.args.size()));
  };

  if (n == "game" || n == "scene" || n == "script" || n == "prefs" || n == "screenshot") return wordsThenRest(0);
  if (n == "size" || n == "screen") return exactly(2) && c.NonNegativeInt(0) && c.NonNegativeInt(1);
  if (n == "safearea") return exactly(4) && c.Number(0) && c.Number(1) && c.Number(2) && c.Number(3);
  if (n == "mobile" || n == "preview") {
    if (!exactly(1)) return false;
    return IsOnOff(cmd.args[0]) || c.Fail("expected on|off, found \"" + cmd.args[0] + "\"");
  }
  if (n == "pref") {
    std::string rest;
    SplitWords(afterName, 2, &cmd.args, &rest);
    if (cmd.args.size() < 2) return c.Fail("expected pref int KEY N or pref text KEY TEXT");
    // Pushed even when empty, so args[2] exists for both forms: "pref int KEY" then fails as not a
    // whole number, while "pref text KEY" stores an empty text.
    cmd.args.push_back(rest);
    if (cmd.args[0] == "int") return c.Int(2);
    if (cmd.args[0] == "text") return true;  // an empty text is allowed
    return c.Fail("expected int|text, found \"" + cmd.args[0] + "\"");
  }
  if (n == "set" || n == "set-ads") return wordsThenRest(1) && c.Json(1);
  if (n == "start" || n == "touch-frame" || n == "end-frame") return exactly(0);
  if (n == "frames") return exactly(1) && c.NonNegativeInt(0);
  if (n == "wait") {
    if (!exactly(1) || !c.Number(0)) return false;
    double v;
    // Cannot fail, since c.Number(0) has just accepted the same word; it is repeated to get the
    // value for the sign test.
    ParseNumber(cmd.args[0], &v);
    return v >= 0 || c.Fail("expected seconds >= 0");
  }
  if (n == "key") return exactly(2) && c.OneOf(0, {"down", "up", "press"});
  if (n == "mouse") return exactly(3) && c.OneOf(0, {"down", "up", "move"}) && c.Number(1) && c.Number(2);
  if (n == "wheel") return exactly(3) && c.Number(0) && c.Number(1) && c.Number(2);
  if (n == "click") {
    words(64);
    // The number of words decides the form: two must be coordinates, while a single one is taken
    // as a name even if it looks like a number.
    if (cmd.args.size() == 2) return c.Number(0) && c.Number(1);
    if (cmd.args.size() == 1) return true;
    return c.Fail("expected click X Y or click NAME");
  }
  if (n == "touch") {
    words(64);
    if (cmd.args.size() != 3 && cmd.args.size() != 4) return c.Fail("expected touch PHASE X Y [FINGER]");
    if (!IsPhase(cmd.args[0])) {
      return c.Fail("expected began|moved|stationary|ended|cancelled, found \"" + cmd.args[0] + "\"");
    }
    return c.Number(1) && c.Number(2) && (cmd.args.size() == 3 || c.NonNegativeInt(3));
  }
  if (n == "tap" || n == "press") return exactly(1);
  if (n == "type") {
    std::string rest;
    SplitWords(afterName, 1, &cmd.args, &rest);
    if (cmd.args.empty()) return c.Fail("expected type NAME TEXT");
    // Pushed even when empty, so args[1] is present and "type NAME" alone means an empty text.
    cmd.args.push_back(rest);
    return true;
  }
  if (n == "activate") return exactly(2) && (IsOnOff(cmd.args[1]) || c.Fail("expected on|off, found \"" + cmd.args[1] + "\""));
  if (n == "ads") {
    words(1);
    if (cmd.args.empty()) return c.Fail("expected an ads sub-command");
    const std::string sub = cmd.args[0];
    // The first split only served to learn the sub-command; each branch below splits afterName
    // again and fills the arguments itself.
    cmd.args.clear();
    if (sub == "scripted" || sub == "simulated" || sub == "none" || sub == "close" || sub == "click") {
      cmd.args.push_back(sub);
      std::string rest;
      SplitWords(afterName, 1, &cmd.args, &rest);
      // The split above added the sub-command a second time while finding out whether anything
      // follows it; this cuts the list back to the one word.
      cmd.args.resize(1);
      return rest.empty() || c.Fail("ads " + sub + " takes no arguments");
    }
    std::vector<std::string> w;
    std::string rest;
    SplitWords(afterName, 2, &w, &rest);
    cmd.args = w;
    if (w.size() < 2) return c.Fail("expected ads " + sub + " with an argument");
    if (sub == "init" || sub == "load") {
      // The optional message always takes the third place, empty when absent: "ads init fail no
      // network" gives init, fail, "no network".
      cmd.args.push_back(rest);
      return c.OneOf(1, {"ok", "fail"});
    }
    if (!rest.empty()) return c.Fail("ads " + sub + " takes one argument");
    if (sub == "mode-init" || sub == "mode-load") return c.OneOf(1, {"sync-ok", "sync-fail", "defer"});
    if (sub == "show") return c.OneOf(1, {"accept", "refuse"});
    if (sub == "valid") return c.OneOf(1, {"true", "false"});
    return c.Fail("unknown ads sub-command \"" + sub + "\"");
  }
  if (n == "dump") {
    words(64);
    if (cmd.args.size() > 1) return c.Fail("expected dump [POINTER]");
    return cmd.args.empty() || c.Pointer(0);
  }
  // The pointer is a single word and so cannot contain a blank; the JSON takes the rest of the
  // line and may.
  if (n == "expect" || n == "expect-contains") return wordsThenRest(1) && c.Pointer(0) && c.Json(1);
  if (n == "expect-log") return wordsThenRest(0);
  if (n == "mark") return exactly(2) && c.Pointer(1);
  // The order is pointer, mark name, expected difference, which is how RunExpectDelta reads them.
  if (n == "expect-delta") return wordsThenRest(2) && c.Pointer(0) && c.Json(2);
  return c.Fail("unknown command \"" + n + "\"");
}

}  // namespace

bool ParseNumber(const std::string& word, double* value) {
  if (word.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  // The whole word must be consumed, so "12px" is refused, and the finite test also stops values
  // that overflow, such as 1e999. The result is written only once all the tests have passed.
  if (end != word.c_str() + word.size() || !std::isfinite(v)) return false;
  // strtod also takes hex and "inf"; play scripts use plain decimal
  for (char ch : word) {
    if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+' || ch == 'e' || ch == 'E')) return false;
  }
  *value = v;
  return true;
}

// Requires the whole word to be one decimal integer in range. from_chars does not accept a leading
// '+', so one is skipped by hand. On "12x" it has already stored 12 when the result turns out
// false, so use the value only after a true return.
bool ParseInt(const std::string& word, long long* value) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, *value);
  return ec == std::errc() && ptr == last && first != last;
}

bool ParsePlayScript(std::string_view text, const std::string& fileName, PlayScript* out, std::string* error) {
  out->fileName = fileName;
  // Made absolute against the current directory at parse time, so a later change of directory does
  // not alter it.
  out->folder = std::filesystem::absolute(std::filesystem::path(fileName)).parent_path().string();
  out->commands.clear();
  int lineNo = 0;
  std::size_t pos = 0;
  // The <= lets an empty text, or the empty piece after a final newline, pass through once as a
  // blank line; the breaks on end == text.size() finish the loop there.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string line = tv::text::RepairUtf8(raw);
    // A view into line, so line must stay alive until the name and arguments have been copied into
    // cmd.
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
    // On failure, out still holds the commands read before the bad line.
    if (!ReadArguments(after, cmd, &reason)) {
      *error = fileName + ":" + std::to_string(lineNo) + ": " + reason;
      return false;
    }
    out->commands.push_back(std::move(cmd));
    if (end == text.size()) break;
  }
  return true;
}

}  // namespace tovalen::app
