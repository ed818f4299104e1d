/*
 * Lists what keeps a loaded scene from showing its screens, going from the canvas to the two roots
 * and then to the parts inside them.
 */
#include "app/scene_check.hpp"

#include "engine/core/element.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app {

namespace {

// Searches depth first through the levels below root; the name of root itself is not tested.
bool HasDescendant(const tv::Element& root, const std::string& name) {
  for (const tv::Element* child : root.children()) {
    if (child->name() == name || HasDescendant(*child, name)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> ScreensShowingNothing(const TovalenRovuvuDE& story) {
  std::vector<std::string> problems;
  if (!story.canvas) {
    problems.push_back("the scene has no active Canvas: no screen is drawn and the window stays empty");
    // Ends the list here, so a missing canvas is not followed by complaints about the roots.
    return problems;
  }
  if (!story.menuRoot && !story.gameRoot) {
    problems.push_back(
        "the scene has neither a main menu root (\"MainMenuRoot\") nor a game root (\"GameRoot\"): after the "
        "privacy panel the window stays empty");
    return problems;
  }
  // At least one root exists from here on, and each is judged separately: a menu without
  // "Button_Start" and a missing game root give two entries.
  if (!story.menuRoot) {
    problems.push_back("the scene has no main menu root (\"MainMenuRoot\"): the menu screen is empty and nothing "
                       "starts the story");
  } else if (!HasDescendant(*story.menuRoot, "Button_Start")) {
    problems.push_back("the main menu (\"MainMenuRoot\") has no \"Button_Start\": nothing starts a new game");
  }
  if (!story.gameRoot) {
    problems.push_back("the scene has no game root (\"GameRoot\"): the story's lines have no screen to show on");
  } else if (!story.bodyText) {
    problems.push_back("the game root has no \"DialogueText\" label: the story's lines are not shown");
  }
  return problems;
}

}  // namespace tovalen::app
