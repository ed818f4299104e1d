// How the game presents itself outside its screen: the scene's optional top-level
// "gameTitle" (the window's and the page's title, the installed app's name), "icon" (a
// picture id in the resources folder: the window's icon, the page's and the app's) and
// "themeColor" ("#rrggbb": the page's and the installed app's colour).
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::scene::PresentationResult p = tv::scene::ReadPresentation(sceneJson);
//   if (!p.error.empty()) return Fail(file + ": " + p.pointer + ": " + p.error);
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace tv::scene {

constexpr std::size_t MaxGameTitleLength = 120;  // bytes of UTF-8

struct Presentation {
  std::string gameTitle;   // empty when the scene gives none
  std::string icon;        // a confined resource id; empty when none
  std::string themeColor;  // "#rrggbb" in lower case; empty when none
};

struct PresentationResult {
  Presentation value;
  std::string pointer;  // "/gameTitle", "/icon" or "/themeColor" with the error
  std::string error;    // "expected ..., found ..." when a field is malformed
};
// Only reads the three keys; a scene that is no object has none of them
PresentationResult ReadPresentation(const nlohmann::json& scene);

}  // namespace tv::scene
