// `tovalen lint`: what the parser silently reads differently from what was probably
// meant, what the story graph loses, and (with a game) ids that show nothing.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   StoryAnalysis a = AnalyzeScript(text);
//   std::vector<LintFinding> findings = LintScript(a, "story.txt");
//   int status = LintExitStatus(findings);       // 0 clean, 1 warnings
//
// Findings carry a stable code (documented in docs/author-tools.md) and an English
// message. Information findings (the story's end points, a start node that falls back)
// never make a script unclean.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/author/story_analysis.hpp"
#include "app/session/game_script.hpp"
#include "app/session/game_session.hpp"

namespace tovalen::app {

enum class LintSeverity { Info, Warning };

struct LintFinding {
  std::string file;
  std::size_t line = 0;  // 0: the file as a whole
  LintSeverity severity = LintSeverity::Warning;
  std::string code;
  std::string message;
};

// Findings from the script alone: line readings, dropped commands, nodes and the graph
std::vector<LintFinding> LintScript(const StoryAnalysis& analysis, const std::string& file);

// A game folder loaded as `tovalen play` loads it, with the script it plays
struct LintedGame {
  GameSession session;
  GameScript script;
  std::string sceneFile;
  bool publish = false;  // about to publish: every placeholder is a warning
};
// False with an error when the game cannot be loaded. `sceneText`: the scene
// description as an editor holds it, instead of the file's
bool LoadGameForLint(const std::string& gameDir, LintedGame& game, std::string* error,
                     const std::optional<std::string>& sceneText = std::nullopt);

// Findings that need the game: screens that show nothing, portraits, backgrounds, audio
// clips, ad placements and publishing values, through the game's own registries and
// resolution. `analysis` is rebuilt from the game's start node.
void LintWithGame(const std::string& scriptText, const std::string& scriptFile, LintedGame& game,
                  StoryAnalysis& analysis, std::vector<LintFinding>& findings);

// The script's findings first, then other files by name; by line within a file;
// findings of one line keep their order
void SortFindings(std::vector<LintFinding>& findings, const std::string& scriptFile);
int LintExitStatus(const std::vector<LintFinding>& findings);
std::string FormatFinding(const LintFinding& f);
nlohmann::json FindingsToJson(const std::vector<LintFinding>& findings);

}  // namespace tovalen::app
