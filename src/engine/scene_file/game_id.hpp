// The game's identity: the scene's optional top-level "gameId", a stable name that keys
// where the game keeps its preference store, however its folder is spelled or named.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::scene::GameIdResult id = tv::scene::ReadGameId(sceneJson);
//   if (!id.error.empty()) return Fail(file + ": /gameId: " + id.error);
//
// An id is 1 to 64 characters of ASCII letters, digits, '.', '-' and '_', beginning with
// a letter or digit, so it is always one safe path segment ("." and ".." are no ids).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tv::scene {

constexpr std::size_t MaxGameIdLength = 64;

bool IsValidGameId(std::string_view id);

struct GameIdResult {
  std::string id;     // empty when the scene has none
  std::string error;  // "expected ..., found ..." (at "/gameId") when present but malformed
};
// Only reads the key; a scene that is no object has no id
GameIdResult ReadGameId(const nlohmann::json& scene);

}  // namespace tv::scene
