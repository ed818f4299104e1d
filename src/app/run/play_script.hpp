// Reader of play scripts for `tovalen run`: one command per line, '#' comments,
// arguments separated by spaces, a TEXT or JSON argument taking the rest of the line.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tovalen::app::PlayScript script;
//   std::string error;
//   if (!tovalen::app::ParsePlayScript(text, "demo.play", &script, &error)) return 2;
//   for (const auto& cmd : script.commands) names.push_back(cmd.name);
//
// The reader checks every command against the command table (app/run/play_commands.hpp):
// its name, its arguments' shape and kinds (numbers, on|off, phases, JSON), and that
// set-up commands come before the game starts, so a bad script stops before anything
// runs. Element names and JSON pointers are checked when the command runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovalen::app {

struct PlayCommandEntry;

struct ScriptCommand {
  int line = 0;
  std::string name;               // "frames", "key", "ads", ...
  std::vector<std::string> args;  // words; for TEXT/JSON commands the last one is the rest;
                                  // a sub-command ("ads init") is the first
  const PlayCommandEntry* command = nullptr;  // its row in the command table
};

struct PlayScript {
  std::string fileName;
  std::string folder;  // relative paths in the script resolve against it
  std::vector<ScriptCommand> commands;
};

// Parses the whole script; on a bad line returns false with "file:line: reason"
bool ParsePlayScript(std::string_view text, const std::string& fileName, PlayScript* out, std::string* error);

// Numbers in play scripts: plain decimal, finite
bool ParseNumber(const std::string& word, double* value);
bool ParseInt(const std::string& word, long long* value);

}  // namespace tovalen::app
