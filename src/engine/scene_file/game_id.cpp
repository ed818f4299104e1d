/*
 * Checks the scene's optional game id and turns a malformed one into a message instead of
 * throwing.
 */
#include "engine/scene_file/game_id.hpp"

#include <nlohmann/json.hpp>

namespace tv::scene {

namespace {

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

bool IsValidGameId(std::string_view id) {
  // The empty test comes first, so id[0] exists. "my-game.2" passes, while ".." fails on its first
  // character.
  if (id.empty() || id.size() > MaxGameIdLength || !IsAsciiAlnum(id[0])) return false;
  for (char c : id) {
    if (!IsAsciiAlnum(c) && c != '.' && c != '-' && c != '_') return false;
  }
  return true;
}

GameIdResult ReadGameId(const nlohmann::json& scene) {
  GameIdResult result;
  // Both fields stay empty when there is no id, so callers test error first.
  if (!scene.is_object()) return result;
  auto it = scene.find("gameId");
  if (it == scene.end()) return result;
  if (it->is_string() && IsValidGameId(it->get_ref<const std::string&>())) {
    result.id = it->get<std::string>();
    return result;
  }
  // The value is shown as JSON, cut so a hostile value cannot flood the message
  std::string found = it->dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  // The dump escapes non-ASCII characters, so a byte cut splits none; 77 bytes plus "..." make 80.
  if (found.size() > 80) found = found.substr(0, 77) + "...";
  result.error = "expected a game id (1 to " + std::to_string(MaxGameIdLength) +
                 " letters, digits, '.', '-' or '_', beginning with a letter or digit), found " + found;
  return result;
}

}  // namespace tv::scene
