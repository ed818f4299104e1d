// The play-script commands of `tovalen run`, one row each: the name, the argument lists
// it accepts, when it may appear and what it does. The reader checks a script against
// this table before anything runs, and the runner calls the row's handler, so adding a
// command is adding a row (and its line in the README).
//
//   const PlayCommandEntry* c = FindPlayCommand("frames");
//   c->forms[0][0].kind;      // PlayArg::Kind::Count
//   c->run(runner, cmd);      // cmd as the reader made it
//
// A command whose name has sub-commands ("ads init", "ads show") is one row per
// sub-command; the sub-command is the first argument.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovalen::app {

class PlayRunner;
struct ScriptCommand;

struct PlayArg {
  enum class Kind : std::uint8_t {
    Word,     // any word
    OneOf,    // one of the words in `options`, "a|b|c"
    Literal,  // the same, and it tells a command's forms apart ("pref int", "pref text")
    Number,   // plain decimal, finite
    Seconds,  // a number >= 0
    Limit,    // a number of seconds > 0
    Count,    // a whole number >= 0
    Int,      // a whole number
    Pointer,  // a JSON pointer: empty or starting with '/'
    Json,     // the rest of the line, JSON
    Variable, // a story variable's name
    Value,    // the rest of the line, a story value in JSON: a whole number, true, false or a text
    Text,     // the rest of the line, not empty
    AnyText,  // the rest of the line, may be empty
  };
  Kind kind;
  std::string_view name;     // in usage texts: "X", "NAME"
  std::string_view options;  // OneOf and Literal only
};

// When a command may appear
enum class PlayWhen : std::uint8_t {
  SetUp,  // before the game starts (before `start` or any command that plays)
  Play,   // starts the game first when it has not started
  Any,    // either; the handler tells them apart
};

using PlayForm = std::vector<PlayArg>;

struct PlayCommandEntry {
  std::string name;            // "frames", "ads init"
  std::vector<PlayForm> forms;  // the argument lists accepted; the first that fits is read
  PlayWhen when;
  void (*run)(PlayRunner& runner, const ScriptCommand& cmd);
};

std::span<const PlayCommandEntry> PlayCommands();

// The row for a command name ("ads init" for a sub-command); null when unknown
const PlayCommandEntry* FindPlayCommand(std::string_view name);

// Whether `name` is a command with sub-commands ("ads")
bool HasPlaySubCommands(std::string_view name);

}  // namespace tovalen::app
