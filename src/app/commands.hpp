// The sub-commands of the `tovalen` program. Each takes the arguments after its name
// and returns the process exit status.
//
//   tovalen [play] [--game DIR] ...     a window (default)
//   tovalen run PLAY_SCRIPT             headless, scripted, prints JSON
//   tovalen lint|map|parse SCRIPT ...   author tools
//   tovalen new DIR                     a new game folder
//   tovalen export web|linux GAME OUT   a game to publish
//   tovalen translate GAME LANG         a translation file (docs/translations.md)
//   tovalen lsp                         the language server for editors
//   tovalen schema                      the JSON Schema of scene files
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tovalen::app {

using Args = std::vector<std::string>;

int PlayCommand(const Args& args);
int RunCommand(const Args& args);
int LintCommand(const Args& args);
int MapCommand(const Args& args);
int ParseCommand(const Args& args);
int NewCommand(const Args& args);
int ExportCommand(const Args& args);
int TranslateCommand(const Args& args);
int LspCommand(const Args& args);
int SchemaCommand(const Args& args);
// The scene schema of the game's component types; `problems`: settings without help
nlohmann::json GameSceneSchema(std::vector<std::string>* problems);

// Entry point: picks the sub-command (play when none is given)
int Main(int argc, char** argv);

// The bundled demo game's folder: $TOVALEN_GAME, else content/ next to the executable's
// source tree or install prefix, or game/ beside bin/ in an exported folder
std::string DefaultGameDir();

}  // namespace tovalen::app
