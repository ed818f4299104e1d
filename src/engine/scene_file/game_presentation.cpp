/*
 * Checks the scene's three optional presentation keys and copies the good ones into a result. They
 * are read in a fixed order, and the first malformed one stops the reading with its pointer and
 * message, so values accepted before it are still in the result.
 */
#include "engine/scene_file/game_presentation.hpp"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/assets/resource_path.hpp"

namespace tv::scene {

namespace {

std::string Found(const nlohmann::json& v) {
  // Escaping to ASCII means the cut cannot split a UTF-8 character, and bad bytes are replaced,
  // not thrown on. A dump of 100 characters keeps 77 and gains "...", 80 in all.
  std::string found = v.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  return found.size() > 80 ? found.substr(0, 77) + "..." : found;
}

bool IsHexColour(const std::string& s) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (std::size_t i = 1; i < 7; ++i) {
    char c = s[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// Control characters would end up in a window title bar and an HTML page
bool IsPlainText(const std::string& s) {
  // Unsigned, because as negative chars the bytes of UTF-8 letters would count as below 0x20 and
  // be refused.
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

PresentationResult ReadPresentation(const nlohmann::json& scene) {
  PresentationResult r;
  if (!scene.is_object()) return r;
  auto fail = [&r](const char* pointer, std::string error) {
    r.pointer = pointer;
    r.error = std::move(error);
    return r;
  };
  if (auto it = scene.find("gameTitle"); it != scene.end()) {
    // The string test comes first, as get_ref throws on other types.
    if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
        it->get_ref<const std::string&>().size() > MaxGameTitleLength || !IsPlainText(it->get<std::string>())) {
      return fail("/gameTitle", "expected the game's title (1 to " + std::to_string(MaxGameTitleLength) +
                                    " bytes of text without control characters), found " + Found(*it));
    }
    r.value.gameTitle = it->get<std::string>();
  }
  if (auto it = scene.find("icon"); it != scene.end()) {
    if (!it->is_string() || !IsConfinedId(it->get_ref<const std::string&>())) {
      return fail("/icon", "expected a picture id inside the resources folder (\"Icons/app\"), found " + Found(*it));
    }
    r.value.icon = it->get<std::string>();
  }
  if (auto it = scene.find("themeColor"); it != scene.end()) {
    if (!it->is_string() || !IsHexColour(it->get_ref<const std::string&>())) {
      return fail("/themeColor", "expected a colour \"#rrggbb\", found " + Found(*it));
    }
    std::string c = it->get<std::string>();
    // "#1A2B3C" is stored as "#1a2b3c".
    for (char& ch : c) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    r.value.themeColor = c;
  }
  return r;
}

}  // namespace tv::scene
