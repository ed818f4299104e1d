// The options of `tovalen play`: one table (name, value, help line, what it sets) that both
// the parser and the usage text read, so an option is added in one row.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   PlayRequest request;
//   if (std::optional<int> status = ReadPlayOptions(args, &request, stdout, stderr)) return *status;
//
// Reading stops at the first refused option with its error; `--help` prints the usage and stops.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "app/commands.hpp"
#include "app/session/game_session.hpp"
#include "engine/backend/sdl/window/sdl_game.hpp"

namespace tovalen::app {

// What the options set: the game, the window, and where the window starts
struct PlayRequest {
  PlayRequest();
  GameOptions options;
  tv::SdlOptions sdl;
  std::optional<std::string> startNode;
  std::optional<int> startLine;  // 1 = the node's first line
  bool watch = false;
  bool reportLineFrames = false;
  std::string scriptFile;  // --script's file, as given
};

struct PlayOption {
  const char* name;         // "--game"
  const char* valueName;    // in the usage text ("DIR"); nullptr: a switch without a value
  const char* valueNeeded;  // what "needs ..." says when the value is missing
  const char* help;         // the usage line's text
  // Sets the request from the value (empty for a switch); the error message when it is refused
  std::string (*set)(PlayRequest& request, const std::string& value);
  std::string (*helpEnd)() = nullptr;  // appended to the help text (names known only at run time)
};

std::span<const PlayOption> PlayOptions();

// "usage: tovalen [play] [options]" and one line per option
std::string PlayUsage();

// Reads the arguments into `request`. Empty: go on and play; else the exit status, after
// the usage on `out` (--help) or an error on `err`
std::optional<int> ReadPlayOptions(const Args& args, PlayRequest* request, FILE* out, FILE* err);

}  // namespace tovalen::app
