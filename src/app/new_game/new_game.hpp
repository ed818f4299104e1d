// `tovalen new DIR [--title TEXT]`: writes a complete small game that plays at once —
// a scene with every screen and panel, a three-node story, placeholder pictures and a
// sound made here, privacy texts with marked placeholders, advertising off.
//
//   std::string error;
//   if (!tovalen::app::WriteNewGame("mygame", {.title = "春日来信"}, &error)) ...exit 2...
//
// Nothing in it comes from the bundled demo. A folder that exists and is not empty is
// refused, so an author's work is never overwritten.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace tovalen::app {

struct NewGameOptions {
  std::string title = "我的故事";
  // The scene's gameId, which keys where the game keeps its saves; empty: WriteNewGame
  // makes one from the folder's name and a random part, once
  std::string gameId;
};

// "<ASCII letters and digits of the name, lower case, or game>-<8 random hex digits>"
std::string MakeNewGameId(const std::string& folderName);

bool WriteNewGame(const std::filesystem::path& dir, const NewGameOptions& options, std::string* error);
// A path as a POSIX shell reads it back (single-quoted when it holds anything special)
std::string ShellQuoted(const std::string& path);

// The parts, for the writer and for tests
nlohmann::ordered_json NewGameScene(const NewGameOptions& options);
std::string NewGameStory(const NewGameOptions& options);
std::string NewGamePrivacyPolicy(const NewGameOptions& options);
std::string NewGameSdkDisclosure();
std::string NewGameReadme(const NewGameOptions& options);

// Scene text for people: indented by two spaces, what fits in 100 columns on one line
std::string FormatSceneJson(const nlohmann::ordered_json& scene);

// Placeholder media, drawn and synthesised here (no files are copied)
bool WriteNewGamePictures(const std::filesystem::path& resources, std::string* error);
bool WriteNewGameSound(const std::filesystem::path& file, std::string* error);

}  // namespace tovalen::app
